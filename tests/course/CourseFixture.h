#pragma once

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/scene/SceneComponents.h"
#include "engine/scene/SoundEmitter.h"
#include "engine/scene/SoundSystem.h"
#include "race/PlayerFixture.h"
#include "support/Probe.h"

namespace testing_support {

// OpenAL's "null" output: sounds really play (and report so) on a machine without sound output.
// Set before the first device of the process opens, which is when OpenAL reads it.
inline const bool kNullSoundOutput = [] { return setenv("ALSOFT_DRIVERS", "null", 0) == 0; }();

// The player's world with the scene's components and a journal: effect templates carry a Probe
// with a label, so a test counts how often each was made ("label:create"). Test sounds loop, so a
// sound that was started still plays when the test looks.
class CourseWorld : public PlayerWorld {
protected:
    void SetUp() override {
        PlayerWorld::SetUp();
        engine::SoundSystem::SetDeviceOpener({});
        engine::RegisterSceneComponents();
        RegisterProbe(&journal_);
        StartRace();
        ASSERT_TRUE(SoundOutputWorks()) << "OpenAL's null output should stand in for a missing sound card";
    }
    // The sound of `object` is playing; StopSound makes it silent again so a new start shows.
    static bool Sounding(engine::SceneObject* object) {
        auto* sound = object->Get<engine::SoundEmitter>();
        return sound && sound->IsPlaying();
    }
    static void StopSound(engine::SceneObject* object) { object->Get<engine::SoundEmitter>()->Stop(); }
    // Whether sounds can be heard here at all; the sound checks mean nothing otherwise.
    bool SoundOutputWorks() { return !World().GetService<engine::SoundSystem>().Device().IsSilent(); }

    // A template of one object whose creation is noted in the journal under `label`.
    static void AddNoted(const std::string& path, const std::string& label) {
        engine::Resources::AddTemplateText(path, R"({"name": ")" + label +
                                                     R"(", "components": [ {"type": "Probe", "Label": ")" +
                                                     label + R"("} ]})");
    }
    int Made(const std::string& label) const {
        return static_cast<int>(std::count(journal_.begin(), journal_.end(), label + ":create"));
    }
    static engine::Contact With(engine::SceneObject* other) {
        return engine::Contact{other, nullptr, {}, {}};
    }
    int PhysicsSteps() { return engine::PhysicsWorld::Of(World()).StepCount(); }
    // Plays frames until `steps` more fixed physics steps have run.
    void PlaySteps(int steps) {
        const int until = PhysicsSteps() + steps;
        runner_->PlayUntil([&] { return PhysicsSteps() >= until; }, steps * 2 + 2);
    }

    std::vector<std::string> journal_;
};

}  // namespace testing_support
