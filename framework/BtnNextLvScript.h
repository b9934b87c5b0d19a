#pragma once

#include "engine/core/Behaviour.h"

namespace Velmora {

class AdMobControllerScript;

// Banks the cleared level (coins, stars, progress, next level), reports "LevelClear" with the new
// level number and moves on: to the progress result or the star roulette when due, else to the
// next stage. It acts only while a cleared level waits to be banked, so a second tap, or a tap on
// the decline control after the clear bonus has banked the level, changes nothing.
class BtnNextLvScript : public engine::Behaviour {
public:
    void OnFirstFrame() override;
    void PointerUpUI();

private:
    AdMobControllerScript* AdMob = nullptr;
};

}  // namespace Velmora
