#pragma once

#include "PickupScript.h"

namespace Velmora {

// A coin on the 3D course, taken by any volume entering its trigger; it spins about its own z axis
// until then and counts into the level's TempCoin.
class CoinControllerScript : public PickupScript {
public:
    CoinControllerScript() : PickupScript(Kind{"Coin", "a coin", true, {0, 0, 1}}) {}

    engine::SceneObject* GetCoin() const { return Piece(); }
    engine::MotionAnimator* GetCoinAnim() const { return PieceAnim(); }

protected:
    void Count() override;
};

}  // namespace Velmora
