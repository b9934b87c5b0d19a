#pragma once

#include "engine/core/Behaviour.h"

namespace Velmora {

class AdMobControllerScript;

// Skips the level after a rewarded advert: the race's coins and stars are given up, the level
// counter moves on and "LevelSkip" reports the new level. Nothing is paid.
class BtnSkipScript : public engine::Behaviour {
public:
    void OnFirstFrame() override;
    void OnFrame() override;
    void OnDisabled() override;
    void PointerUpUI();

private:
    AdMobControllerScript* AdMob = nullptr;
};

}  // namespace Velmora
