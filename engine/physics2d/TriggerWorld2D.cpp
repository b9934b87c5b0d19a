/*
 * Keeps the joined areas by serial and, in each fixed step, compares the pairs that overlap now
 * with those of the step before to decide what to report. FixedStep first gathers all reports and
 * stores the new pairs, and only then runs handlers through Deliver. Handlers may therefore
 * disable or remove areas freely: Leave edits the stored pairs, while Deliver looks serials up
 * again and drops reports whose areas are no longer taking part.
 */
#include "engine/physics2d/TriggerWorld2D.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Contact.h"
#include "engine/core/SceneObject.h"
#include "engine/physics2d/TriggerVolume2D.h"

namespace engine {

void TriggerWorld2D::Join(TriggerVolume2D& volume) {
    // Joining twice keeps the first serial, so the area's current pairs survive.
    if (volume.Serial() != 0 && Live(volume.Serial()) == &volume)
        return;
    // Serials are not reused, so a report queued before an area left cannot match it after it
    // rejoins.
    volume.SetSerial(nextSerial_++);
    volumes_[volume.Serial()] = &volume;
}

void TriggerWorld2D::Leave(TriggerVolume2D& volume) {
    const uint64_t serial = volume.Serial();
    if (serial == 0)
        return;
    volumes_.erase(serial);
    // Dropping the pairs here is what keeps the next step from reporting them as Left.
    for (auto it = pairs_.begin(); it != pairs_.end();) {
        if (it->first.first == serial || it->first.second == serial)
            it = pairs_.erase(it);
        else
            ++it;
    }
    // Zero turns a second Leave, such as destruction after disabling, into a no-op.
    volume.SetSerial(0);
}

void TriggerWorld2D::ComponentDestroying(Component& component) {
    if (auto* volume = dynamic_cast<TriggerVolume2D*>(&component))
        Leave(*volume);
}

TriggerVolume2D* TriggerWorld2D::Live(uint64_t serial) const {
    auto it = volumes_.find(serial);
    return it == volumes_.end() ? nullptr : it->second;
}

bool TriggerWorld2D::StillOverlapping(uint64_t a, uint64_t b) const {
    // Handlers may switch areas off, hide or remove objects: such a pair gets nothing more.
    for (uint64_t serial : {a, b}) {
        const TriggerVolume2D* volume = Live(serial);
        if (!volume || !volume->IsActiveAndEnabled() || volume->Object()->IsRemovalPending())
            return false;
    }
    return true;
}

void TriggerWorld2D::FixedStep() {
    std::vector<TriggerVolume2D*> taking;
    // The map iterates in ascending serial order, so i < j below yields keys with the smaller
    // serial first, as pairs_ needs for lookups.
    for (const auto& [serial, volume] : volumes_) {
        if (volume->IsActiveAndEnabled() && !volume->Object()->IsRemovalPending())
            taking.push_back(volume);
    }
    std::map<Key, bool> overlapping;
    for (size_t i = 0; i < taking.size(); ++i) {
        for (size_t j = i + 1; j < taking.size(); ++j) {
            if (taking[i]->Object() == taking[j]->Object() || !taking[i]->Overlaps(*taking[j]))
                continue;
            overlapping[Key(taking[i]->Serial(), taking[j]->Serial())] = true;
        }
    }
    std::vector<std::pair<Phase, Key>> reports;
    // With old pairs (1,2), (1,3) and new pairs (1,3), (2,3), the reports are Left (1,2), then
    // Staying (1,3), then Entered (2,3).
    for (const auto& [key, unused] : pairs_) {
        if (!overlapping.count(key))
            reports.emplace_back(Phase::Left, key);
    }
    for (const auto& [key, unused] : overlapping)
        reports.emplace_back(pairs_.count(key) ? Phase::Staying : Phase::Entered, key);
    // Swapped before any handler runs, so a Leave made by a handler removes its pairs from the set
    // the next step compares against.
    pairs_.swap(overlapping);

    for (const auto& [phase, key] : reports) {
        Deliver(phase, key.first, key.second);
        Deliver(phase, key.second, key.first);
    }
}

void TriggerWorld2D::Deliver(Phase phase, uint64_t self, uint64_t other) {
    // A pair whose area has been switched off, hidden or removed in the meantime gets nothing.
    if (!StillOverlapping(self, other))
        return;
    TriggerVolume2D* mine = Live(self);
    TriggerVolume2D* theirs = Live(other);
    Contact contact;
    contact.other = theirs->Object();
    contact.otherVolume = theirs;
    contact.volume = mine;
    // The point is the midpoint of the two centres, not a point on either edge.
    const Vec2 between = (mine->WorldCenter() + theirs->WorldCenter()) * 0.5f;
    contact.point = Vec3(between.x, between.y, mine->Object()->Position().z);
    SceneObject& target = *mine->Object();
    // Components added by a handler wait for the next step.
    const size_t count = target.Components().size();
    // The second bound guards against a handler that removes components during the loop.
    for (size_t i = 0; i < count && i < target.Components().size(); ++i) {
        if (!StillOverlapping(self, other))
            return;
        Component& component = *target.Components()[i];
        if (!component.IsActiveAndEnabled())
            continue;
        switch (phase) {
            case Phase::Entered:
                component.OnTriggerEntered(contact);
                break;
            case Phase::Staying:
                component.OnTriggerStaying(contact);
                break;
            case Phase::Left:
                component.OnTriggerLeft(contact);
                break;
        }
    }
}

void RegisterPhysics2DComponents() {
    ComponentRegistry::Register<TriggerBox2D>("TriggerBox2D");
    ComponentRegistry::Register<TriggerCircle2D>("TriggerCircle2D");
}

}  // namespace engine
