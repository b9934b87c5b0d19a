#pragma once

#include <cstdint>
#include <memory>

#include <BulletCollision/CollisionDispatch/btCollisionObject.h>
#include <BulletCollision/CollisionShapes/btCollisionShape.h>
#include <LinearMath/btTransform.h>

#include "engine/physics/ColliderTag.h"
#include "engine/physics/CollisionVolume.h"

namespace engine {

// The physics world's record of a volume that takes part in the world. The serial is new each
// time the volume joins, so contacts of an earlier stay never carry over.
struct CollisionVolume::Native {
    CollisionVolume* component = nullptr;
    uint64_t serial = 0;
    physics::ColliderTag tag;

    // The body it belongs to, or null while static.
    PhysicsBody::Native* owner = nullptr;
    // Shape, trigger flag or membership changed: rebuilt at the next sync.
    bool dirty = true;
    // As built.
    bool trigger = false;
    Vec3 scale{1, 1, 1};
    // The object's placement stamp when last placed.
    uint64_t stamp = 0;
    // Pose relative to the owner body (when owned).
    btTransform local = btTransform::getIdentity();
    // Child index in the owner's compound (solid owned volumes).
    int childIndex = -1;

    std::unique_ptr<btCollisionShape> shape;
    // Own Bullet object: static volumes and triggers of bodies; null for an owned solid.
    std::unique_ptr<btCollisionObject> object;

    bool HasBody() const { return owner != nullptr; }
};

}  // namespace engine
