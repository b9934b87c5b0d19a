#pragma once

#include "PickupScript.h"

namespace Velmora {

// A coin of a 2D scene, taken by 2D trigger contact; it counts into the level's TempCoin.
class Coin2dControlScript : public PickupScript {
public:
    Coin2dControlScript() : PickupScript(Kind{"Coin2D", "a 2D coin", false, {0, 0, 0}}) {}

    engine::SceneObject* GetCoin() const { return Piece(); }

protected:
    void Count() override;
};

}  // namespace Velmora
