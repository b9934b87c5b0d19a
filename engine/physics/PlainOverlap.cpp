#include "engine/physics/PlainOverlap.h"

#include <algorithm>
#include <cmath>

#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>

namespace engine::physics {
namespace {

using Answer = PlainOverlap::Answer;

// Boxes thinner than this keep Bullet's own test: their margin is a large part of them.
constexpr btScalar kSmallestHalfExtent = 0.1f;
// Golden-section steps along a capsule's axis: the nearest point is found to within 0.618^40 of
// the axis's length, far inside the tolerance.
constexpr int kAxisSearchSteps = 40;

bool Unturned(const btTransform& pose) {
    return pose.getBasis() == btMatrix3x3::getIdentity();
}

bool Plain(const btBoxShape& box) {
    const btVector3 half = box.getHalfExtentsWithMargin();
    return half[half.minAxis()] >= kSmallestHalfExtent && box.getMargin() < kSmallestHalfExtent;
}

Answer FromDistance(btScalar distance) {
    if (distance > PlainOverlap::TOLERANCE)
        return Answer::Apart;
    if (distance < -PlainOverlap::TOLERANCE)
        return Answer::Overlapping;
    return Answer::AskBullet;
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

// A point's signed distance from an unturned box of half extents `half` at `center` (negative
// inside).
btScalar SignedDistance(const btVector3& point, const btVector3& center, const btVector3& half) {
    btScalar outside2 = 0, inside = -1e30f;
    for (int axis = 0; axis < 3; ++axis) {
        const btScalar beyond = std::fabs(point[axis] - center[axis]) - half[axis];
        if (beyond > 0)
            outside2 += beyond * beyond;
        inside = std::max(inside, beyond);
    }
    return outside2 > 0 ? std::sqrt(outside2) : std::min(inside, btScalar(0));
}

// An unturned box and a segment from `a` to `b` with a radius (a sphere when the two ends meet, a
// capsule otherwise). Bullet's distance is the segment's from the box's core (the box shrunk by
// its margin), less the margin and the radius. Along the segment the distance from the box is
// convex, so a golden-section search finds its least.
Answer BoxAndSegment(const btBoxShape& box, const btVector3& center, const btVector3& a, const btVector3& b,
                     btScalar radius) {
    const btVector3 core = box.getHalfExtentsWithMargin() - btVector3(1, 1, 1) * box.getMargin();
    // Plainly apart: the segment's bounds keep off the core's along an axis by more than the
    // margin, the radius and twice the tolerance, so the search below would find no nearer point.
    const btScalar clear = box.getMargin() + radius + 2 * PlainOverlap::TOLERANCE;
    for (int axis = 0; axis < 3; ++axis) {
        const btScalar low = std::min(a[axis], b[axis]), high = std::max(a[axis], b[axis]);
        if (low - (center[axis] + core[axis]) > clear || (center[axis] - core[axis]) - high > clear)
            return Answer::Apart;
    }
    auto at = [&](btScalar t) { return SignedDistance(a + (b - a) * t, center, core); };
    btScalar least = std::min(at(0), at(1));
    if ((b - a).length2() > 0) {
        const btScalar golden = 0.618034f;
        btScalar low = 0, high = 1;
        btScalar x1 = high - golden * (high - low), x2 = low + golden * (high - low);
        btScalar f1 = at(x1), f2 = at(x2);
        for (int step = 0; step < kAxisSearchSteps; ++step) {
            if (f1 < f2) {
                high = x2;
                x2 = x1;
                f2 = f1;
                x1 = high - golden * (high - low);
                f1 = at(x1);
            } else {
                low = x1;
                x1 = x2;
                f1 = f2;
                x2 = low + golden * (high - low);
                f2 = at(x2);
            }
        }
        least = std::min({least, f1, f2});
    }
    return FromDistance(least - box.getMargin() - radius);
}

}  // namespace

PlainOverlap::Answer PlainOverlap::Decide(const btBoxShape& box, const btVector3& center,
                                          const btCollisionShape& shape, const btTransform& pose) {
    if (!Plain(box) || shape.getLocalScaling() != btVector3(1, 1, 1))
        return Answer::AskBullet;
    switch (shape.getShapeType()) {
        case BOX_SHAPE_PROXYTYPE: {
            const auto& other = static_cast<const btBoxShape&>(shape);
            if (!Unturned(pose) || !Plain(other))
                return Answer::AskBullet;
            return BoxAndBox(box, center, other, pose.getOrigin());
        }
        case SPHERE_SHAPE_PROXYTYPE: {
            const auto& sphere = static_cast<const btSphereShape&>(shape);
            return BoxAndSegment(box, center, pose.getOrigin(), pose.getOrigin(), sphere.getRadius());
        }
        case CAPSULE_SHAPE_PROXYTYPE: {
            const auto& capsule = static_cast<const btCapsuleShape&>(shape);
            btVector3 end(0, 0, 0);
            end[capsule.getUpAxis()] = capsule.getHalfHeight();
            return BoxAndSegment(box, center, pose * end, pose * -end, capsule.getRadius());
        }
        default:
            return Answer::AskBullet;
    }
}

PlainOverlap::Answer PlainOverlap::Decide(const btBoxShape& box, const btVector3& center,
                                          const btCollisionObject& object) {
    const btCollisionShape* shape = object.getCollisionShape();
    return shape ? Decide(box, center, *shape, object.getWorldTransform()) : Answer::AskBullet;
}

}  // namespace engine::physics
