#pragma once

// Vector and rotation types of the engine. World space is left-handed: y up, z down the course.
// Euler angles are in degrees: x pitch (positive nose down), y heading (positive to the right), z roll;
// a rotation applies roll first, then pitch, then heading.
#define GLM_FORCE_XYZW_ONLY
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    bool operator==(const Color& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
};

// Rotation from Euler angles in degrees, in the engine's convention (roll, then pitch, then heading).
Quat QuatFromEuler(const Vec3& degrees);
// Euler angles in degrees, each in (-180, 180], that give back the rotation.
Vec3 EulerFromQuat(const Quat& rotation);
// Rotation that turns +z toward `forward` with `up` as near to the rotated +y as possible.
Quat LookRotation(const Vec3& forward, const Vec3& up);

float Clamp(float value, float low, float high);

// Whole-number arithmetic on values that come from files: the result stops at the int limits
// instead of overflowing.
int SaturatingAdd(int a, int b);
int SaturatingMultiply(int a, int b);
// Wraps an angle in degrees into [0, 360).
float WrapDegrees360(float degrees);

}  // namespace engine
