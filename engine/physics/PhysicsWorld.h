#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Runtime.h"

namespace engine {

class CollisionVolume;
class PhysicsBody;

// Which layers a query considers: one bit per layer number.
struct LayerMask {
    uint32_t bits = 0xFFFFFFFFu;
    static LayerMask All() { return LayerMask{}; }
    static LayerMask Of(std::initializer_list<const char*> layerNames);
    bool Contains(int layer) const { return layer >= 0 && layer < 32 && (bits >> layer) & 1u; }
};

struct SweepHit {
    CollisionVolume* volume = nullptr;
    SceneObject* object = nullptr;  // the object that carries the volume
    float distance = 0;             // along the sweep direction
    Vec3 point{0, 0, 0};
    Vec3 normal{0, 0, 0};  // of the surface hit, facing the sweep
};

// The rigid-body world of a runtime, on the Bullet library. It runs one fixed step of 0.02 s of
// game time as often as the elapsed game time needs, before the frame's per-frame steps, and
// reports contacts to the behaviours: solid contact begins, stays and ends; a trigger is entered,
// stayed in and left. Obtain it with runtime.GetService<PhysicsWorld>(); bodies and volumes
// find it on their own.
class PhysicsWorld : public Subsystem {
public:
    explicit PhysicsWorld(Runtime& runtime);
    ~PhysicsWorld() override;

    static PhysicsWorld& Of(Runtime& runtime) { return runtime.GetService<PhysicsWorld>(); }

    Vec3 Gravity() const;
    void SetGravity(const Vec3& gravity);

    // The first volume (triggers included) hit by a world-aligned box of half extents
    // `halfExtents` swept from `center` along `direction` over `distance`, on the layers in
    // `mask`. Volumes the box already overlaps where it starts are skipped, and so are the
    // volumes of `ignore` (and of its descendants) when given. Volumes made, switched or moved
    // since the last step take part as they are now.
    std::optional<SweepHit> SweepBox(const Vec3& center, const Vec3& halfExtents, const Vec3& direction,
                                     float distance, LayerMask mask = LayerMask::All(),
                                     const SceneObject* ignore = nullptr);

    // Subsystem.
    void FixedStep() override;
    void ObjectDeactivating(SceneObject& object) override;
    void ComponentDestroying(Component& component) override;

    // Called by bodies and volumes.
    void BodyChanged(PhysicsBody& body);
    void BodyRemoved(PhysicsBody& body);
    void VolumeChanged(CollisionVolume& volume);
    void VolumeRemoved(CollisionVolume& volume);

    int StepCount() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// Makes the physics components known to templates: "PhysicsBody", "BoxVolume", "SphereVolume",
// "CapsuleVolume".
void RegisterPhysicsComponents();

}  // namespace engine
