#pragma once

#include "engine/core/Behaviour.h"

namespace Velmora {

// Plays the level again: the race's coins and stars are given up and the same stage is loaded.
class BtnRetryScript : public engine::Behaviour {
public:
    void PointerUpUI();
};

}  // namespace Velmora
