#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include <BulletCollision/CollisionDispatch/btCollisionWorld.h>

#include "engine/physics/ColliderTag.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/VolumeNative.h"

namespace engine::physics {

// A world-aligned box swept through the world: the first volume it meets on the allowed layers,
// triggers included, leaving out the volumes it overlaps where it starts and those of the
// ignored object's hierarchy. The world must be in step with the scene (synced) before.
class SweepQuery {
public:
    SweepQuery(btCollisionWorld& world, LayerMask mask, const SceneObject* ignore)
        : world_(world), mask_(mask), ignore_(ignore) {}

    std::optional<SweepHit> Sweep(const Vec3& center, const Vec3& halfExtents, const Vec3& direction,
                                  float distance);

    // Whether a volume may be hit at all (layer, ignored hierarchy, starting overlap).
    bool Accepts(const CollisionVolume::Native& volume) const;
    // True when no volume of the Bullet object can be accepted, whatever the probe overlaps at the
    // start (all off the layer mask or in the ignored hierarchy): such objects are passed over before
    // Bullet does any work on them, which leaves the result as it was.
    bool RejectsWholly(const ColliderTag* tag) const;

private:
    // Layer and ignored hierarchy only.
    bool MayHit(const CollisionVolume::Native& volume) const;

    btCollisionWorld& world_;
    LayerMask mask_;
    const SceneObject* ignore_;
    std::vector<uint64_t> startOverlaps_;
};

}  // namespace engine::physics
