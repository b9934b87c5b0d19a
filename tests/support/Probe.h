#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/ComponentRegistry.h"

namespace testing_support {

// Records every step the runtime gives it into a shared journal, as "label:step", and runs an
// optional hook on each step so tests can act from inside a frame.
class Probe : public engine::Behaviour {
public:
    using Hook = std::function<void(Probe&, const std::string& step)>;

    Probe(std::vector<std::string>* journal = nullptr, std::string label = "probe")
        : journal_(journal), label_(std::move(label)) {}

    void SetHook(Hook hook) { hook_ = std::move(hook); }
    const std::string& Label() const { return label_; }
    int Frames() const { return frames_; }

    void ReadFields(engine::FieldReader& fields) override {
        fields.Read("Label", label_);
        fields.Read("Number", Number);
        fields.Read("Speed", Speed);
        fields.Read("Flag", Flag);
        fields.Read("Target", Target);
        fields.Read("Targets", Targets);
        fields.Read("Offset", Offset);
    }

    void OnCreate() override { Note("create"); }
    void OnEnabled() override { Note("enable"); }
    void OnDisabled() override { Note("disable"); }
    void OnFirstFrame() override { Note("first"); }
    void OnFrame() override {
        ++frames_;
        Note("frame");
    }
    void OnLateFrame() override { Note("late"); }
    void OnPause(bool paused) override { Note(paused ? "pause" : "resume"); }
    void OnRemove() override { Note("remove"); }

    // Short-hands made public for tests.
    using engine::Behaviour::CancelScheduled;
    using engine::Behaviour::IsScheduled;
    using engine::Behaviour::Schedule;
    using engine::Behaviour::StartSequence;

    int Number = 0;
    float Speed = 1.5f;
    bool Flag = false;
    engine::ObjectRef Target;
    std::vector<engine::ObjectRef> Targets;
    engine::Vec3 Offset{0, 0, 0};

private:
    void Note(const std::string& step) {
        if (journal_)
            journal_->push_back(label_ + ":" + step);
        if (hook_)
            hook_(*this, step);
    }

    std::vector<std::string>* journal_;
    std::string label_;
    int frames_ = 0;
    Hook hook_;
};

// Registers Probe under the type name "Probe", writing into `journal`.
inline void RegisterProbe(std::vector<std::string>* journal) {
    engine::ComponentRegistry::Register("Probe", [journal] { return std::make_unique<Probe>(journal); });
}

}  // namespace testing_support
