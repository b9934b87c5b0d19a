#pragma once

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "engine/core/Runtime.h"

namespace engine {

class TriggerVolume2D;

// The 2D trigger areas of a runtime. In each fixed physics step it finds the pairs of areas that
// overlap and reports, to the components of both areas' objects, the pairs that began overlapping
// (OnTriggerEntered), go on (OnTriggerStaying) and ended (OnTriggerLeft). Two areas on the same
// object never pair. Obtain it with runtime.GetService<TriggerWorld2D>(); areas join it on their own.
class TriggerWorld2D : public Subsystem {
public:
    explicit TriggerWorld2D(Runtime& runtime) {}

    static TriggerWorld2D& Of(Runtime& runtime) { return runtime.GetService<TriggerWorld2D>(); }

    void Join(TriggerVolume2D& volume);
    void Leave(TriggerVolume2D& volume);
    size_t VolumeCount() const { return volumes_.size(); }

    // Subsystem.
    void FixedStep() override;
    void ComponentDestroying(Component& component) override;

private:
    enum class Phase { Entered, Staying, Left };
    using Key = std::pair<uint64_t, uint64_t>;  // serials, smaller first

    TriggerVolume2D* Live(uint64_t serial) const;
    bool StillOverlapping(uint64_t a, uint64_t b) const;
    void Deliver(Phase phase, uint64_t self, uint64_t other);

    std::map<uint64_t, TriggerVolume2D*> volumes_;
    std::map<Key, bool> pairs_;  // the pairs overlapping after the last step
    uint64_t nextSerial_ = 1;
};

// Makes the 2D trigger areas known to templates: "TriggerBox2D", "TriggerCircle2D".
void RegisterPhysics2DComponents();

}  // namespace engine
