#pragma once

#include "engine/core/Behaviour.h"

namespace Velmora {

class AdMobControllerScript;
class CoinGetAnimScript;

// The clear-bonus offer: after a rewarded advert the level's coins are multiplied by
// RewardUpGameCoinRate, "LevelClear" reports the level just cleared, the level is banked while the
// extra coins fly into the counter, and when they are in the flow moves on. The bonus is paid once
// per cleared level: from the payment until it moves on IsPaying is true (the level-end flow hides
// the decline control meanwhile).
//
// Template field: "TxtNum" (the object whose TextWidget shows the multiplier, "x5"). The coin
// fly-in (CoinGetAnimScript) sits on the same object.
class BtnGameClearBonusScript : public engine::Behaviour {
public:
    void ReadFields(engine::FieldReader& fields) override;
    void OnFirstFrame() override;
    void OnFrame() override;
    void OnDisabled() override;
    void PointerUpUI();

    bool IsPaying() const { return paying_; }

private:
    void PayBonus();

    engine::ObjectRef TxtNum;
    AdMobControllerScript* AdMob = nullptr;
    CoinGetAnimScript* CoinAnim = nullptr;
    bool paying_ = false;
};

}  // namespace Velmora
