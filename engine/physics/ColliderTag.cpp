/*
 * Finds the collision volume behind a Bullet object's tag: its own volume first, otherwise the
 * body's solid at the child index, null when out of range.
 */
#include "engine/physics/ColliderTag.h"

#include "engine/physics/BodyNative.h"
#include "engine/physics/VolumeNative.h"

namespace engine::physics {

CollisionVolume::Native* VolumeOf(const ColliderTag* tag, int childIndex) {
    if (!tag)
        return nullptr;
    if (tag->volume)
        return tag->volume;
    if (tag->body && childIndex >= 0 && childIndex < static_cast<int>(tag->body->solids.size()))
        return tag->body->solids[childIndex];
    return nullptr;
}

}  // namespace engine::physics
