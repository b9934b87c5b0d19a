/*
 * Rules out objects that a swept box cannot meet before the nearest hit so far. The object's
 * bounds are grown by the box's half extents and a margin, so the sweep becomes a centre point
 * moving along a segment, clipped against them axis by axis.
 */
#include "engine/physics/SweepReach.h"

#include <algorithm>

#include <BulletCollision/CollisionShapes/btCollisionShape.h>

namespace engine::physics {

bool SweepReach::CannotComeNearer(const btCollisionObject& object, btScalar closest) const {
    // Until a hit has shortened the sweep nothing is ruled out here.
    if (!(closest < 1))
        return false;
    const btCollisionShape* shape = object.getCollisionShape();
    if (!shape)
        return false;
    btVector3 low, high;
    shape->getAabb(object.getWorldTransform(), low, high);
    const btVector3 reach = halfExtents_ + btVector3(MARGIN, MARGIN, MARGIN);
    low -= reach;
    high += reach;
    // The share of the sweep over which the centre is inside the grown bounds, axis by axis.
    btScalar enter = 0, leave = 1;
    for (int axis = 0; axis < 3; ++axis) {
        const btScalar start = from_[axis], travel = travel_[axis];
        // Without travel the division below has no meaning; the axis either excludes the object or
        // sets no limit.
        if (travel == 0) {
            if (start < low[axis] || start > high[axis])
                return true;
            continue;
        }
        // From 0 with travel 10, bounds 4 to 6 give shares 0.4 to 0.6; negative travel yields them
        // reversed, hence the swap.
        btScalar in = (low[axis] - start) / travel, out = (high[axis] - start) / travel;
        if (in > out)
            std::swap(in, out);
        enter = std::max(enter, in);
        leave = std::min(leave, out);
        if (enter > leave)
            return true;
    }
    // Entering exactly at the closest hit counts as no nearer.
    return enter >= closest;
}

}  // namespace engine::physics
