#pragma once

#include "PickupScript.h"

namespace Velmora {

// A star on the 3D course, taken by any volume entering its trigger; it spins about its own y axis
// until then and counts into the level's TempStar.
class StarControllerScript : public PickupScript {
public:
    StarControllerScript() : PickupScript(Kind{"Star", "a star", true, {0, 1, 0}}) {}

    engine::SceneObject* GetStar() const { return Piece(); }
    engine::MotionAnimator* GetStarAnim() const { return PieceAnim(); }

protected:
    void Count() override;
};

}  // namespace Velmora
