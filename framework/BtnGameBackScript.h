#pragma once

#include "engine/core/Behaviour.h"

namespace Velmora {

// Goes back to the game scene from a reward or collection screen.
class BtnGameBackScript : public engine::Behaviour {
public:
    void PointerUpUI();
};

}  // namespace Velmora
