/*
 * Tells Bullet's broadphase whether two objects with overlapping bounds are worth keeping as a
 * pair, by unwrapping both proxies to their tags and judging those in ShouldPair.
 */
#include "engine/physics/PairFilter.h"

#include <BulletCollision/CollisionDispatch/btCollisionObject.h>

#include "engine/physics/BodyNative.h"
#include "engine/physics/VolumeNative.h"

namespace engine::physics {

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const {
    const auto* object0 = static_cast<const btCollisionObject*>(proxy0->m_clientObject);
    const auto* object1 = static_cast<const btCollisionObject*>(proxy1->m_clientObject);
    const auto* tag0 = object0 ? static_cast<const ColliderTag*>(object0->getUserPointer()) : nullptr;
    const auto* tag1 = object1 ? static_cast<const ColliderTag*>(object1->getUserPointer()) : nullptr;
    // An object without a tag pairs with nothing.
    if (!tag0 || !tag1)
        return false;
    return ShouldPair(*tag0, *tag1);
}

bool PairFilter::ShouldPair(const ColliderTag& a, const ColliderTag& b) {
    if (!a.body && !b.body)
        return false;
    // Two null bodies were turned away above, so equality here means one real body.
    if (a.body == b.body)
        return false;
    // A body's compound without solid volumes has nothing to touch with.
    if ((!a.volume && a.body->solids.empty()) || (!b.volume && b.body->solids.empty()))
        return false;
    // A compound's tag has no volume, so it counts as solid here. A trigger pairs even with a
    // kinematic body.
    const bool trigger = (a.volume && a.volume->trigger) || (b.volume && b.volume->trigger);
    if (trigger)
        return true;
    return (a.body && a.body->Dynamic()) || (b.body && b.body->Dynamic());
}

}  // namespace engine::physics
