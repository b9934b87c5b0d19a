#pragma once

#include <cstdint>
#include <vector>

#include <BulletCollision/CollisionDispatch/btCollisionObject.h>
#include <LinearMath/btVector3.h>

namespace engine::physics {

// What a sweep's box overlaps where it starts, Bullet object by Bullet object, kept while the world
// stays as it is: a glider's look-ahead sweeps several headings from the same box, and each would
// otherwise test the same start against the same objects. Keys are exact (the box's centre and
// half extents bit for bit); the physics world empties it whenever anything in Bullet may have
// changed: a step, a sync that had something to do, a body or volume joining, changing or leaving.
class StartOverlapCache {
public:
    // The serials of the volumes found overlapped, or null when this start was not tested against
    // the object since the last Clear.
    const std::vector<uint64_t>* Find(const btVector3& center, const btVector3& halfExtents,
                                      const btCollisionObject* object) const;
    void Store(const btVector3& center, const btVector3& halfExtents, const btCollisionObject* object,
               std::vector<uint64_t> overlapped);
    void Clear() { entries_.clear(); }

private:
    struct Entry {
        float key[6];
        const btCollisionObject* object;
        std::vector<uint64_t> overlapped;
    };
    static void KeyOf(const btVector3& center, const btVector3& halfExtents, float* key);

    std::vector<Entry> entries_;
};

}  // namespace engine::physics
