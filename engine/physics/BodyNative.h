#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <BulletCollision/CollisionShapes/btCompoundShape.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>
#include <LinearMath/btDefaultMotionState.h>

#include "engine/physics/ColliderTag.h"
#include "engine/physics/PhysicsBody.h"

namespace engine {

// The physics world's record of a body that takes part in the simulation. The Bullet body is
// built lazily: any change of settings or of its volumes tears it down at once and the next
// sync builds it again, so between the two the velocities below are the body's state.
struct PhysicsBody::Native {
    PhysicsBody* component = nullptr;
    uint64_t serial = 0;
    physics::ColliderTag tag;

    // Every volume that belongs to this body, in the order they joined the world.
    std::vector<CollisionVolume::Native*> volumes;
    // The solid ones, by child index of the compound.
    std::vector<CollisionVolume::Native*> solids;

    // Present while built.
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btDefaultMotionState> motion;  // kinematic bodies only
    std::unique_ptr<btRigidBody> rigid;
    bool builtKinematic = false;

    // The object's placement stamp when the body was last placed from it or wrote to it.
    uint64_t stamp = 0;
    // A volume moved relative to the body: its triggers and bounds need placing.
    bool volumesMoved = false;

    Vec3 velocity{0, 0, 0};
    // A held velocity (PhysicsBody::HoldVelocity), and the one the next step starts from instead.
    bool holding = false;
    Vec3 held{0, 0, 0};
    bool nextStepSet = false;
    Vec3 nextStep{0, 0, 0};
    Vec3 angularVelocity{0, 0, 0};
    // Force for the next step, in newtons.
    Vec3 force{0, 0, 0};

    bool Built() const { return rigid != nullptr; }
    bool Dynamic() const { return !builtKinematic; }
};

}  // namespace engine
