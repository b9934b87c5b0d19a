/*
 * Converts between Euler angles, quaternions and viewing directions, and offers small helpers for
 * floats, angles and ints that stop at their limits. QuatFromEuler and EulerFromQuat must agree on
 * the order of the three turns, since the second reads its angles from the matrix that the first
 * one's product gives.
 */
#include "Math.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

Quat QuatFromEuler(const Vec3& degrees) {
    const Vec3 r = glm::radians(degrees);
    const Quat pitch = glm::angleAxis(r.x, Vec3(1, 0, 0));
    const Quat heading = glm::angleAxis(r.y, Vec3(0, 1, 0));
    const Quat roll = glm::angleAxis(r.z, Vec3(0, 0, 1));
    return heading * pitch * roll;
}

Vec3 EulerFromQuat(const Quat& rotation) {
    // The matrix of heading * pitch * roll; m(r, c) is row r, column c.
    const glm::mat3 m = glm::mat3_cast(glm::normalize(rotation));
    auto at = [&m](int row, int col) { return m[col][row]; };
    // Row 1, column 2 holds minus the sine of the pitch. Rounding can push it just past 1, where
    // asin would give NaN.
    const float sinPitch = Clamp(-at(1, 2), -1.0f, 1.0f);
    float pitch = std::asin(sinPitch);
    float heading = 0;
    float roll = 0;
    if (std::fabs(sinPitch) < 0.99999f) {
        heading = std::atan2(at(0, 2), at(2, 2));
        roll = std::atan2(at(1, 0), at(1, 1));
    } else {
        // At a pitch of 90 degrees up or down, heading and roll turn about the same axis, so roll
        // stays 0 and heading takes both: (90, 30, 10) comes back as (90, 20, 0).
        heading = std::atan2(-at(2, 0), at(0, 0));
    }
    Vec3 result = glm::degrees(Vec3(pitch, heading, roll));
    for (int i = 0; i < 3; ++i) {
        if (result[i] <= -180.0f)
            result[i] += 360.0f;
        if (std::fabs(result[i]) < 1e-5f)
            result[i] = 0.0f;
    }
    return result;
}

Quat LookRotation(const Vec3& forward, const Vec3& up) {
    const float length = glm::length(forward);
    if (length < 1e-6f)
        return Quat(1, 0, 0, 0);
    const Vec3 z = forward / length;
    Vec3 x = glm::cross(up, z);
    if (glm::length(x) < 1e-6f)
        x = glm::cross(Vec3(0, 0, 1), z);  // looking straight up or down
    x = glm::normalize(x);
    const Vec3 y = glm::cross(z, x);
    glm::mat3 basis(x, y, z);  // columns: the rotated x, y and z axes
    return glm::normalize(glm::quat_cast(basis));
}

float Clamp(float value, float low, float high) {
    return value < low ? low : (value > high ? high : value);
}

float WrapDegrees360(float degrees) {
    float wrapped = std::fmod(degrees, 360.0f);
    // fmod keeps the sign: -450 leaves -90, which becomes 270.
    if (wrapped < 0)
        wrapped += 360.0f;
    return wrapped;
}

}  // namespace engine

namespace engine {

namespace {
int ClampToInt(long long wide) {
    return static_cast<int>(
        std::clamp<long long>(wide, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}
}  // namespace

int SaturatingAdd(int a, int b) {
    // Widened before adding, so 2147483647 + 1 is computed exactly and then clamped to 2147483647.
    return ClampToInt(static_cast<long long>(a) + b);
}

int SaturatingMultiply(int a, int b) {
    return ClampToInt(static_cast<long long>(a) * b);
}

}  // namespace engine
