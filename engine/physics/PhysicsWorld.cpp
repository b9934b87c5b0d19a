/*
 * Forwards the physics world's public calls to Impl, which holds the Bullet world and the records
 * of bodies and volumes. Changes reported by those components are noted there and built at the
 * next sync, which a fixed step or a box sweep starts. Layer masks are also made from names here,
 * and the physics components are registered for templates.
 */
#include "engine/physics/PhysicsWorld.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/CollisionVolume.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsWorldImpl.h"
#include "engine/physics/SweepQuery.h"

namespace engine {

// An empty list gives a mask of 0, which holds no layer, unlike the default mask. Layers 0 and 3
// give 1 | 8 = 9.
LayerMask LayerMask::Of(std::initializer_list<const char*> layerNames) {
    LayerMask mask;
    mask.bits = 0;
    for (const char* name : layerNames) {
        const int layer = Layers::FromName(name);
        // Shifting a 32-bit value by a negative count or by 32 and more is undefined, so such a
        // layer is skipped and the rest still count.
        if (layer < 0 || layer >= 32) {
            Log::Error(std::string("A layer mask holds layers 0 to 31; layer ") + name + " is number " +
                       std::to_string(layer));
            continue;
        }
        mask.bits |= 1u << layer;
    }
    return mask;
}

PhysicsWorld::PhysicsWorld(Runtime&) : impl_(std::make_unique<Impl>()) {}

// Defined here because destroying impl_ needs the complete Impl type.
PhysicsWorld::~PhysicsWorld() = default;

Vec3 PhysicsWorld::Gravity() const {
    return physics::FromBullet(impl_->world->getGravity());
}

void PhysicsWorld::SetGravity(const Vec3& gravity) {
    // Bullet passes it on to every body but those built without gravity.
    impl_->world->setGravity(physics::ToBullet(gravity));
}

// The start overlaps live in Impl, so later sweeps can share them until a change or a step clears
// them.
std::optional<SweepHit> PhysicsWorld::SweepBox(const Vec3& center, const Vec3& halfExtents,
                                               const Vec3& direction, float distance, LayerMask mask,
                                               const SceneObject* ignore) {
    // Volumes made or moved since the last step take part.
    impl_->Sync();
    // The world's broadphase is a SweepBroadphase, Bullet's tree.
    return physics::SweepQuery(*impl_->world, mask, ignore, &impl_->startOverlaps, /*treeBroadphase=*/true)
        .Sweep(center, halfExtents, direction, distance);
}

void PhysicsWorld::FixedStep() {
    impl_->Step();
}

void PhysicsWorld::ObjectDeactivating(SceneObject& object) {
    impl_->ObjectDeactivating(object);
}

// The casts need the derived part of the component, so this has to run before its destructor does.
void PhysicsWorld::ComponentDestroying(Component& component) {
    if (auto* volume = dynamic_cast<CollisionVolume*>(&component))
        impl_->VolumeRemoved(*volume);
    else if (auto* body = dynamic_cast<PhysicsBody*>(&component))
        impl_->BodyRemoved(*body);
}

void PhysicsWorld::BodyChanged(PhysicsBody& body) {
    impl_->BodyChanged(body);
}

void PhysicsWorld::BodyRemoved(PhysicsBody& body) {
    impl_->BodyRemoved(body);
}

void PhysicsWorld::VolumeChanged(CollisionVolume& volume) {
    impl_->VolumeChanged(volume);
}

void PhysicsWorld::VolumeRemoved(CollisionVolume& volume) {
    impl_->VolumeRemoved(volume);
}

int PhysicsWorld::StepCount() const {
    return impl_->stepCount;
}

void RegisterPhysicsComponents() {
    ComponentRegistry::Register<PhysicsBody>("PhysicsBody");
    ComponentRegistry::Register<BoxVolume>("BoxVolume");
    ComponentRegistry::Register<SphereVolume>("SphereVolume");
    ComponentRegistry::Register<CapsuleVolume>("CapsuleVolume");
}

}  // namespace engine
