#pragma once

#include "engine/core/Behaviour.h"

namespace Velmora {

// Leaves for the skin collection; the race's coins and stars are given up and the level-end state
// stays as it is.
class BtnNextCollectionScript : public engine::Behaviour {
public:
    void PointerUpUI();
};

}  // namespace Velmora
