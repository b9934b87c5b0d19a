#pragma once

#include "PickupScript.h"

namespace Velmora {

// A star of a 2D scene, taken by 2D trigger contact; it counts into the level's TempStar.
class Star2dControlScript : public PickupScript {
public:
    Star2dControlScript() : PickupScript(Kind{"Star2D", "a 2D star", false, {0, 0, 0}}) {}

    engine::SceneObject* GetStar() const { return Piece(); }

protected:
    void Count() override;
};

}  // namespace Velmora
