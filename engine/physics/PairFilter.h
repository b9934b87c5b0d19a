#pragma once

#include <BulletCollision/BroadphaseCollision/btOverlappingPairCache.h>

#include "engine/physics/ColliderTag.h"

namespace engine::physics {

// Decides which pairs of Bullet objects the broadphase keeps, so that Bullet never works on a
// pair that can neither push nor be reported: two static volumes, two volumes of one body, and
// solid pairs without a dynamic body. The rules read the built state of bodies and volumes, so
// a change of kinematic or trigger state re-adds the objects concerned.
class PairFilter : public btOverlapFilterCallback {
public:
    bool needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const override;

    // Whether two volumes (or compounds) may touch in a way that is simulated or reported.
    static bool ShouldPair(const ColliderTag& a, const ColliderTag& b);
};

}  // namespace engine::physics
