#pragma once

#include <BulletCollision/CollisionDispatch/btCollisionObject.h>
#include <LinearMath/btVector3.h>

namespace engine::physics {

// Where along a sweep a world-aligned box can first come near an object: the span over which the
// box's centre is within reach of the object's bounds, grown by the box's half extents and a
// margin. Bullet's sweep of the box against the object reports a hit where their shapes come
// within 0.001 of each other, and shapes lie inside their bounds, so no hit of Bullet's comes
// before that span. The sweep takes objects in the broadphase's order; once it holds a hit, the
// objects that cannot come nearer are passed over with nothing lost.
class SweepReach {
public:
    SweepReach() = default;
    SweepReach(const btVector3& from, const btVector3& to, const btVector3& halfExtents)
        : from_(from), travel_(to - from), halfExtents_(halfExtents) {}

    // True when the box cannot come near the object before `closest`, a share of the sweep from 0
    // to 1; always false for a `closest` of 1 or more.
    bool CannotComeNearer(const btCollisionObject& object, btScalar closest) const;

    // The margin beyond the bounds, far more than the error of Bullet's distances at game sizes.
    static constexpr btScalar MARGIN = 0.25f;

private:
    btVector3 from_{0, 0, 0};
    btVector3 travel_{0, 0, 0};
    btVector3 halfExtents_{0, 0, 0};
};

}  // namespace engine::physics
