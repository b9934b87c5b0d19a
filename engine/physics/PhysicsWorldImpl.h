#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <BulletCollision/CollisionDispatch/btCollisionDispatcher.h>
#include <BulletCollision/CollisionDispatch/btDefaultCollisionConfiguration.h>
#include <BulletDynamics/ConstraintSolver/btSequentialImpulseConstraintSolver.h>
#include <BulletDynamics/Dynamics/btDiscreteDynamicsWorld.h>

#include "engine/physics/BodyNative.h"
#include "engine/physics/ContactTracker.h"
#include "engine/physics/PairFilter.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SerialList.h"
#include "engine/physics/StartOverlapCache.h"
#include "engine/physics/VolumeMoveWatch.h"
#include "engine/physics/VolumeNative.h"

namespace engine {

// The physics world's state: the Bullet world and the records of the bodies and volumes in it.
//
// Changes made by components (joining, leaving, new settings or shapes) take the Bullet objects
// concerned out at once and mark them; Sync builds what is marked, moves what code has moved
// (found through placement stamps), and runs before every step and every query. So nothing in
// Bullet ever refers to a volume that has left, and a step always sees the scene as it is.
struct PhysicsWorld::Impl {
    Impl();
    ~Impl();
    Impl(const Impl&) = delete;
    Impl& operator=(const Impl&) = delete;

    void BodyChanged(PhysicsBody& body);
    void BodyRemoved(PhysicsBody& body);
    void VolumeChanged(CollisionVolume& volume);
    void VolumeRemoved(CollisionVolume& volume);
    void ObjectDeactivating(SceneObject& object);

    void Sync();
    void Step();
    // The volume that joined the world under `serial`, if it is still there.
    CollisionVolume::Native* Live(uint64_t serial) const;

    std::unique_ptr<btDefaultCollisionConfiguration> configuration;
    std::unique_ptr<btCollisionDispatcher> dispatcher;
    std::unique_ptr<btDbvtBroadphase> broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
    physics::PairFilter filter;
    std::unique_ptr<btDiscreteDynamicsWorld> world;
    physics::ContactTracker contacts;
    // By serial, which is the order of joining: iteration order, and so Bullet's, is repeatable.
    physics::SerialList<PhysicsBody::Native> bodies;
    physics::SerialList<CollisionVolume::Native> volumes;
    // Which volumes may have moved since the last sync.
    physics::VolumeMoveWatch moveWatch;
    // What sweeps found at their start since Bullet last changed (emptied by every change).
    physics::StartOverlapCache startOverlaps;
    uint64_t nextSerial = 1;
    int stepCount = 0;

private:
    PhysicsBody::Native* FindOwner(const CollisionVolume& volume) const;
    void MarkBodyDirty(PhysicsBody::Native& body);
    void MarkVolumeDirty(CollisionVolume::Native& volume);
    void Reassign(CollisionVolume::Native& volume, PhysicsBody::Native* owner);
    void TearDownBody(PhysicsBody::Native& body);
    void TearDownVolume(CollisionVolume::Native& volume);
    void BuildBody(PhysicsBody::Native& body);
    void BuildStaticVolume(CollisionVolume::Native& volume);
    void CheckVolumeMoves();
    void SyncStructure();
    void PlaceBodies();
    void PlaceAttached(PhysicsBody::Native& body);
    void StartHeldVelocities();
    void WriteBack();
    void Deliver(const std::vector<physics::ContactReport>& reports);
    void DeliverSide(const physics::ContactReport& report, uint64_t self, uint64_t other, const Vec3& normal);
    void DeliverTo(SceneObject& target, const physics::ContactReport& report, uint64_t self, uint64_t other,
                   const Contact& contact);
    bool StillTouching(uint64_t self, uint64_t other) const;

    bool structureDirty_ = false;
    // SceneObject::LatestPlacementStamp() when the world was last in step with the scene: while it
    // has not changed and the structure stands, a sync has nothing to look at.
    uint64_t syncedStamp_ = 0;
    // A body joined or left: every volume looks for its body again.
    bool ownersStale_ = false;
};

}  // namespace engine
