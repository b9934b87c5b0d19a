#pragma once

// Conversions between the engine's vector types and Bullet's. Internal to the physics layer.

#include <LinearMath/btQuaternion.h>
#include <LinearMath/btTransform.h>
#include <LinearMath/btVector3.h>

#include "engine/core/Math.h"
#include "engine/core/SceneObject.h"

namespace engine::physics {

inline btVector3 ToBullet(const Vec3& v) {
    return btVector3(v.x, v.y, v.z);
}

inline Vec3 FromBullet(const btVector3& v) {
    return Vec3(v.x(), v.y(), v.z());
}

inline btQuaternion ToBullet(const Quat& q) {
    return btQuaternion(q.x, q.y, q.z, q.w);
}

inline Quat FromBullet(const btQuaternion& q) {
    return Quat(q.w(), q.x(), q.y(), q.z());
}

// The world position and rotation of an object; scale goes into the shapes instead.
inline btTransform WorldPose(const SceneObject& object) {
    return btTransform(ToBullet(object.Rotation()), ToBullet(object.Position()));
}

inline bool NearlyEqual(const btTransform& a, const btTransform& b, btScalar tolerance = 1e-5f) {
    if ((a.getOrigin() - b.getOrigin()).length2() > tolerance * tolerance)
        return false;
    const btQuaternion qa = a.getRotation();
    const btQuaternion qb = b.getRotation();
    // q and -q are the same rotation.
    return btFabs(btFabs(qa.dot(qb)) - 1) <= tolerance;
}

}  // namespace engine::physics
