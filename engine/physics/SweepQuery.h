#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include <BulletCollision/BroadphaseCollision/btDbvt.h>
#include <BulletCollision/CollisionDispatch/btCollisionWorld.h>

#include "engine/physics/ColliderTag.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PlainOverlap.h"
#include "engine/physics/StartOverlapCache.h"
#include "engine/physics/SweepReach.h"
#include "engine/physics/VolumeNative.h"

namespace engine::physics {

// A world-aligned box swept through the world: the first volume it meets on the allowed layers,
// triggers included, leaving out the volumes it overlaps where it starts and those of the
// ignored object's hierarchy. The world must be in step with the scene (synced) before.
//
// Whether the box starts inside a volume is asked only of the Bullet objects the sweep meets, and
// only of those whose broadphase bounds reach the box where it starts: the same test, object by
// object, that a contact test of the box against the whole world would make there. An object whose
// every volume that may be hit is one the box starts inside (a single volume, or each solid of a
// body) is not swept against at all: it could never be the hit.
class SweepQuery {
public:
    // `known` (may be null) holds start tests of earlier sweeps in the same world state;
    // `treeBroadphase`: the world's broadphase is Bullet's tree (or one made from it).
    SweepQuery(btCollisionWorld& world, LayerMask mask, const SceneObject* ignore, StartOverlapCache* known,
               bool treeBroadphase)
        : world_(world), mask_(mask), ignore_(ignore), known_(known), leavesKnown_(treeBroadphase) {}

    std::optional<SweepHit> Sweep(const Vec3& center, const Vec3& halfExtents, const Vec3& direction,
                                  float distance);

    // Whether the volume, one of `object`'s, may be hit: layer, ignored hierarchy, and not
    // overlapped by the box where it starts.
    bool Accepts(const CollisionVolume::Native& volume, const btCollisionObject& object);
    // True when no volume of the Bullet object can be accepted, whatever the probe overlaps at the
    // start (all off the layer mask or in the ignored hierarchy): such objects are passed over before
    // Bullet does any work on them, which leaves the result as it was.
    bool RejectsWholly(const ColliderTag* tag) const;
    // True when every volume of the object that may be hit is one the box starts inside: the
    // sweep can never take a hit on it.
    bool StartsInsideOnly(const btCollisionObject& object);
    // True when the sweep cannot meet the object before `closest`, the nearest hit so far (see
    // SweepReach): Bullet's own sweep of it would find no nearer hit, so it is passed over.
    bool CannotComeNearer(const btCollisionObject& object, btScalar closest) const;

private:
    // Layer and ignored hierarchy only.
    bool MayHit(const CollisionVolume::Native& volume) const;
    // Whether the box at its start overlaps the volume (penetration, not mere nearness).
    bool StartsInside(const CollisionVolume::Native& volume, const btCollisionObject& object);
    // The contact test of the box at its start against one object; adds what it overlaps.
    void TestStart(const btCollisionObject& object);
    // The start test answered without Bullet's solver where every volume of the object is plain
    // (see PlainOverlap): adds the volumes overlapped and returns true; false leaves it to Bullet.
    bool PlainStartOverlaps(const btCollisionObject& object, std::vector<uint64_t>& found) const;

    btCollisionWorld& world_;
    LayerMask mask_;
    const SceneObject* ignore_;
    StartOverlapCache* known_;
    // The box where it starts, and its bounds as the broadphase compares them.
    btCollisionObject* probe_ = nullptr;
    btDbvtVolume probeBounds_;
    btVector3 probeHalfExtents_{0, 0, 0};
    SweepReach reach_;
    // The start tests read the broadphase's leaves, which only its own tree has (the physics
    // world's always is one); another broadphase has every object met tested.
    bool leavesKnown_ = false;
    // Objects whose start has been tested, and the volumes found overlapped there.
    std::vector<const btCollisionObject*> tested_;
    std::vector<uint64_t> startOverlaps_;
};

}  // namespace engine::physics
