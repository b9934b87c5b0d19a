#include "engine/physics/PlainOverlap.h"

#include <algorithm>
#include <cmath>

#include <BulletCollision/CollisionShapes/btSphereShape.h>

namespace engine::physics {
namespace {

using Answer = PlainOverlap::Answer;

// Boxes thinner than this keep Bullet's own test: their margin is a large part of them.
constexpr btScalar kSmallestHalfExtent = 0.1f;

bool Unturned(const btTransform& pose) {
    return pose.getBasis() == btMatrix3x3::getIdentity();
}

bool Plain(const btBoxShape& box) {
    const btVector3 half = box.getHalfExtentsWithMargin();
    return half.minAxis() >= 0 && half[half.minAxis()] >= kSmallestHalfExtent &&
           box.getMargin() < kSmallestHalfExtent;
}

// Two unturned boxes. Apart: a gap along some axis (the rounded boxes lie inside the sharp ones).
// Overlapping: each sunk into the other along every axis by more than both margins (the rounded
// boxes hold the sharp ones shrunk by their margins).
Answer BoxAndBox(const btBoxShape& a, const btVector3& centerA, const btBoxShape& b,
                 const btVector3& centerB) {
    const btVector3 reach = a.getHalfExtentsWithMargin() + b.getHalfExtentsWithMargin();
    const btVector3 offset = centerA - centerB;
    btScalar least = reach[0] - std::fabs(offset[0]);
    for (int axis = 1; axis < 3; ++axis)
        least = std::min(least, reach[axis] - std::fabs(offset[axis]));
    if (least < -PlainOverlap::TOLERANCE)
        return Answer::Apart;
    if (least > a.getMargin() + b.getMargin() + PlainOverlap::TOLERANCE)
        return Answer::Overlapping;
    return Answer::AskBullet;
}

// An unturned box and a sphere: Bullet's distance is the sphere centre's from the box's core (the
// box shrunk by its margin, negative inside it), less the margin and the radius.
Answer BoxAndSphere(const btBoxShape& box, const btVector3& center, const btSphereShape& sphere,
                    const btVector3& sphereCenter) {
    const btVector3 core = box.getHalfExtentsWithMargin() - btVector3(1, 1, 1) * box.getMargin();
    btScalar outside2 = 0, inside = -1e30f;
    for (int axis = 0; axis < 3; ++axis) {
        const btScalar beyond = std::fabs(sphereCenter[axis] - center[axis]) - core[axis];
        if (beyond > 0)
            outside2 += beyond * beyond;
        inside = std::max(inside, beyond);
    }
    const btScalar fromCore = outside2 > 0 ? std::sqrt(outside2) : std::min(inside, btScalar(0));
    const btScalar distance = fromCore - box.getMargin() - sphere.getRadius();
    if (distance > PlainOverlap::TOLERANCE)
        return Answer::Apart;
    if (distance < -PlainOverlap::TOLERANCE)
        return Answer::Overlapping;
    return Answer::AskBullet;
}

}  // namespace

PlainOverlap::Answer PlainOverlap::Decide(const btBoxShape& box, const btVector3& center,
                                          const btCollisionObject& object) {
    const btCollisionShape* shape = object.getCollisionShape();
    const btTransform& pose = object.getWorldTransform();
    if (!shape || !Plain(box) || !Unturned(pose))
        return Answer::AskBullet;
    switch (shape->getShapeType()) {
        case BOX_SHAPE_PROXYTYPE: {
            const auto& other = *static_cast<const btBoxShape*>(shape);
            return Plain(other) ? BoxAndBox(box, center, other, pose.getOrigin()) : Answer::AskBullet;
        }
        case SPHERE_SHAPE_PROXYTYPE:
            return BoxAndSphere(box, center, *static_cast<const btSphereShape*>(shape), pose.getOrigin());
        default:
            return Answer::AskBullet;
    }
}

}  // namespace engine::physics
