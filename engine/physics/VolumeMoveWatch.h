#pragma once

#include <cstdint>
#include <vector>

#include "engine/physics/CollisionVolume.h"
#include "engine/physics/SerialList.h"
#include "engine/physics/VolumeNative.h"

namespace engine::physics {

// Which volumes may have been placed anew since a placement stamp, found without visiting every
// volume's record: the volumes' objects are kept grouped by parent in one flat list. A group whose
// parent has not moved and has had nothing below it placed anew (its descendant stamp) is passed
// over whole; in the others each object's own stamp is read straight from the list. A stage's
// hundred buildings under one parent cost two reads, and only the few volumes that moved are
// handed on.
class VolumeMoveWatch {
public:
    // A volume joined or left the list: regrouped at the next ask.
    void Invalidate() { stale_ = true; }

    // The volumes of `volumes` (in its order) whose object, or a parent of it, has a placement
    // stamp newer than `since`. Every volume left out has a placement stamp of at most `since`.
    const std::vector<CollisionVolume::Native*>& NewerThan(const SerialList<CollisionVolume::Native>& volumes,
                                                           uint64_t since);

private:
    struct Member {
        const SceneObject* object;
        CollisionVolume::Native* volume;
        size_t order;  // place in the volume list
    };
    struct Group {
        const SceneObject* parent;
        size_t begin, end;  // its members in members_
    };

    void Regroup(const SerialList<CollisionVolume::Native>& volumes);
    // Adds the group's members placed anew since `since`: all of them when their parent was;
    // with `eachParent`, each member's own parent is asked (the group's may be gone).
    void AddNewer(const Group& group, uint64_t since, bool parentNewer, bool eachParent);

    bool stale_ = true;
    std::vector<Member> members_;
    std::vector<Group> groups_;
    std::vector<const Member*> newer_;
    std::vector<CollisionVolume::Native*> found_;
};

}  // namespace engine::physics
