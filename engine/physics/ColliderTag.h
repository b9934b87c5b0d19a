#pragma once

#include "engine/physics/CollisionVolume.h"
#include "engine/physics/PhysicsBody.h"

namespace engine::physics {

// What a Bullet collision object stands for; it is the object's user pointer. A body's solid
// volumes share one compound object (volume null: the compound's child index names the volume);
// static volumes and triggers have objects of their own.
struct ColliderTag {
    PhysicsBody::Native* body = nullptr;        // null for a static volume
    CollisionVolume::Native* volume = nullptr;  // null for a body's compound
};

// The volume behind a Bullet object and, for a compound, its child index; null if none.
CollisionVolume::Native* VolumeOf(const ColliderTag* tag, int childIndex);

}  // namespace engine::physics
