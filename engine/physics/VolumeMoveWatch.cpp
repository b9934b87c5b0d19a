#include "engine/physics/VolumeMoveWatch.h"

#include <algorithm>
#include <functional>

#include "engine/core/SceneObject.h"

namespace engine::physics {

void VolumeMoveWatch::Regroup(const SerialList<CollisionVolume::Native>& volumes) {
    members_.clear();
    groups_.clear();
    size_t order = 0;
    for (const auto& volume : volumes)
        members_.push_back({volume->component->Object(), volume.get(), order++});
    // Siblings together, in list order within a group.
    std::stable_sort(members_.begin(), members_.end(), [](const Member& a, const Member& b) {
        return std::less<const SceneObject*>()(a.object->Parent(), b.object->Parent());
    });
    for (size_t i = 0; i < members_.size(); ++i) {
        const SceneObject* parent = members_[i].object->Parent();
        if (groups_.empty() || groups_.back().parent != parent)
            groups_.push_back({parent, i, i});
        groups_.back().end = i + 1;
    }
    stale_ = false;
}

void VolumeMoveWatch::AddNewer(const Group& group, uint64_t since, bool parentNewer, bool eachParent) {
    for (size_t i = group.begin; i < group.end; ++i) {
        const Member& member = members_[i];
        const SceneObject* parent = member.object->Parent();
        const bool newer = parentNewer || member.object->OwnPlacementStamp() > since ||
                           (eachParent && parent && parent->PlacementStamp() > since);
        if (!newer)
            continue;
        newer_.push_back(&member);
        // Placed under another parent (which gives it a new stamp of its own): its group is wrong
        // from now on, though its stamp was read rightly this time.
        if (parent != group.parent)
            stale_ = true;
    }
}

const std::vector<CollisionVolume::Native*>& VolumeMoveWatch::NewerThan(
    const SerialList<CollisionVolume::Native>& volumes, uint64_t since) {
    if (stale_)
        Regroup(volumes);
    newer_.clear();
    for (const Group& group : groups_) {
        // The group's parent as its first member has it now: only a live object is asked.
        const SceneObject* parent = members_[group.begin].object->Parent();
        if (parent != group.parent) {
            stale_ = true;
            AddNewer(group, since, /*parentNewer=*/false, /*eachParent=*/true);
            continue;
        }
        const bool parentNewer = parent && parent->PlacementStamp() > since;
        // No sibling placed anew since, and none has come or gone.
        if (parent && !parentNewer && parent->DescendantPlacementStamp() <= since)
            continue;
        AddNewer(group, since, parentNewer, /*eachParent=*/false);
    }
    std::sort(newer_.begin(), newer_.end(),
              [](const Member* a, const Member* b) { return a->order < b->order; });
    found_.clear();
    for (const Member* member : newer_)
        found_.push_back(member->volume);
    return found_;
}

}  // namespace engine::physics
