/*
 * Derives view and projection matrices from the camera's public fields and uses them to map world
 * points to pixels. Nothing is cached, so the fields may change between calls.
 */
#include "engine/render/Camera.h"

#include <glm/gtc/matrix_transform.hpp>

namespace engine {

Vec3 Camera::Forward() const {
    return rotation * Vec3(0.0f, 0.0f, 1.0f);
}
Vec3 Camera::Right() const {
    return rotation * Vec3(1.0f, 0.0f, 0.0f);
}
Vec3 Camera::Up() const {
    return rotation * Vec3(0.0f, 1.0f, 0.0f);
}

// The conjugate equals the inverse only for a unit quaternion, hence the normalize.
Mat4 Camera::ViewMatrix() const {
    // Inverse of the camera's placement: undo the translation, then the rotation.
    return glm::mat4_cast(glm::conjugate(glm::normalize(rotation))) * glm::translate(Mat4(1.0f), -position);
}

Mat4 Camera::ProjectionMatrix(float aspect) const {
    // Unusable planes are replaced to keep the depth range non-empty: near 0.1 with far 0.05 gives
    // far 100.
    const float nearZ = nearPlane > 1e-4f ? nearPlane : 1e-4f;
    const float farZ = farPlane > nearZ * 1.001f ? farPlane : nearZ * 1000.0f;
    const float fov = Clamp(verticalFovDegrees, 1.0f, 179.0f);
    // Left-handed: view-space +z maps into the screen, matching the world convention.
    return glm::perspectiveLH_NO(glm::radians(fov), aspect > 0.0f ? aspect : 1.0f, nearZ, farZ);
}

Mat4 Camera::ViewProjection(const Viewport& viewport) const {
    return ProjectionMatrix(viewport.Aspect()) * ViewMatrix();
}

bool Camera::WorldToScreen(const Vec3& world, const Viewport& viewport, Vec3* screen) const {
    const Vec4 clip = ViewProjection(viewport) * Vec4(world, 1.0f);
    // In this projection w is the view-space depth, so this also prevents a division by zero.
    // Points outside the viewport's edges still succeed.
    if (clip.w <= 1e-6f)
        return false;
    const Vec3 ndc = Vec3(clip) / clip.w;
    if (screen) {
        *screen = Vec3((ndc.x * 0.5f + 0.5f) * static_cast<float>(viewport.width),
                       (ndc.y * 0.5f + 0.5f) * static_cast<float>(viewport.height), ndc.z * 0.5f + 0.5f);
    }
    return true;
}

}  // namespace engine
