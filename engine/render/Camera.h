#pragma once

#include "engine/core/Math.h"

namespace engine {

// Size in pixels of the area being drawn into.
struct Viewport {
    int width = 1;
    int height = 1;
    float Aspect() const {
        return height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 1.0f;
    }
};

// A perspective camera in the engine's left-handed world (y up, z forward). Its local +x is screen right
// and +y screen up, so the image is never mirrored.
struct Camera {
    Vec3 position{0.0f, 0.0f, 0.0f};
    Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    float verticalFovDegrees = 60.0f;
    float nearPlane = 0.1f;
    float farPlane = 1000.0f;

    Vec3 Forward() const;
    Vec3 Right() const;
    Vec3 Up() const;

    Mat4 ViewMatrix() const;
    Mat4 ProjectionMatrix(float aspect) const;
    Mat4 ViewProjection(const Viewport& viewport) const;

    // Projects a world point into pixel coordinates (origin bottom-left, z = depth in 0..1). Returns
    // false for points behind the camera.
    bool WorldToScreen(const Vec3& world, const Viewport& viewport, Vec3* screen) const;
};

}  // namespace engine
