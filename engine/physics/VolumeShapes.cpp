#include "engine/physics/VolumeShapes.h"

#include <algorithm>

#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>

#include "engine/physics/BulletMath.h"

namespace engine::physics {
namespace {

// Degenerate (zero-scale) shapes still get a size, so that Bullet's algorithms stay finite.
constexpr float kMinimumExtent = 1e-3f;
// Bullet's default margin; boxes keep it inside their extent, small boxes get a smaller one.
constexpr float kBoxMargin = 0.04f;

}  // namespace

std::unique_ptr<btCollisionShape> MakeVolumeShape(const CollisionVolume& volume, const Vec3& scale) {
    switch (volume.GetShape()) {
        case CollisionVolume::Shape::Box: {
            const auto& box = static_cast<const BoxVolume&>(volume);
            const Vec3 half = glm::max(box.Size() * scale * 0.5f, Vec3(kMinimumExtent));
            auto shape = std::make_unique<btBoxShape>(ToBullet(half));
            shape->setMargin(std::min(kBoxMargin, 0.25f * std::min({half.x, half.y, half.z})));
            return shape;
        }
        case CollisionVolume::Shape::Sphere: {
            const auto& sphere = static_cast<const SphereVolume&>(volume);
            const float radius =
                std::max(sphere.Radius() * std::max({scale.x, scale.y, scale.z}), kMinimumExtent);
            return std::make_unique<btSphereShape>(radius);
        }
        case CollisionVolume::Shape::Capsule: {
            const auto& capsule = static_cast<const CapsuleVolume&>(volume);
            const int axis = capsule.Axis();
            const float across = std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
            const float radius = std::max(capsule.Radius() * across, kMinimumExtent);
            // Bullet's height is the distance between the centres of the caps.
            const float height = std::max(capsule.Height() * scale[axis] - 2 * radius, 0.0f);
            if (axis == 0)
                return std::make_unique<btCapsuleShapeX>(radius, height);
            if (axis == 2)
                return std::make_unique<btCapsuleShapeZ>(radius, height);
            return std::make_unique<btCapsuleShape>(radius, height);
        }
    }
    return std::make_unique<btSphereShape>(0.5f);
}

}  // namespace engine::physics
