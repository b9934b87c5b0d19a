#pragma once

#include "engine/core/Behaviour.h"

namespace Velmora {

class AdMobControllerScript;
class CoinGetAnimScript;

// Pays RewardCoinNum coins after a rewarded advert, flying them into the counter; it can be used
// again. With RewardCoinNum 0 or less the button hides itself.
//
// Template field: "TxtNum" (the object whose TextWidget shows "+100"). The coin fly-in
// (CoinGetAnimScript) sits on the same object.
class BtnRewardCoinScript : public engine::Behaviour {
public:
    void ReadFields(engine::FieldReader& fields) override;
    void OnFirstFrame() override;
    void OnFrame() override;
    void OnDisabled() override;
    void PointerUpUI();

private:
    engine::ObjectRef TxtNum;
    AdMobControllerScript* AdMob = nullptr;
    CoinGetAnimScript* CoinAnim = nullptr;
};

}  // namespace Velmora
