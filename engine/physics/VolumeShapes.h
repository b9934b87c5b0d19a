#pragma once

#include <memory>

#include <BulletCollision/CollisionShapes/btCollisionShape.h>

#include "engine/core/Math.h"
#include "engine/physics/CollisionVolume.h"

namespace engine::physics {

// The Bullet shape of a volume whose object has the world scale `scale` (absolute values).
std::unique_ptr<btCollisionShape> MakeVolumeShape(const CollisionVolume& volume, const Vec3& scale);

}  // namespace engine::physics
