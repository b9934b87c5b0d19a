/*
 * Shows the coin reward on the button, asks for an advert on a press and pays in OnFrame when the
 * reward flag is set. The purse is raised at once while the animation only moves the counter, so
 * the payment does not depend on a CoinGetAnimScript.
 */
#include "BtnRewardCoinScript.h"

#include <string>

#include "CoinGetAnimScript.h"
#include "GlobalDataScript.h"
#include "LevelEndActions.h"
#include "engine/core/Log.h"
#include "engine/ui/TextWidget.h"

namespace Velmora {

using Reward = GlobalDataScript::E_REWARD_ID;
using AnimMode = CoinGetAnimScript::E_ANIM_MODE;

void BtnRewardCoinScript::ReadFields(engine::FieldReader& fields) {
    fields.Read("TxtNum", TxtNum);
}

void BtnRewardCoinScript::OnFirstFrame() {
    AdMob = LevelEndActions::FindAdController(World(), Object()->PathName());
    CoinAnim = Object()->Get<CoinGetAnimScript>();
    if (!CoinAnim)
        engine::Log::Error(Object()->PathName() + ": the reward-coin button has no coin fly-in");
    const int coins = GlobalDataScript::RewardCoinNum();
    if (coins <= 0) {
        Object()->SetActive(false);
        return;
    }
    Object()->SetActive(true);
    engine::SceneObject* label = TxtNum.Get();
    if (auto* text = label ? label->Get<engine::TextWidget>() : nullptr)
        text->SetText("+" + std::to_string(coins));
}

void BtnRewardCoinScript::PointerUpUI() {
    // No new advert while coins are still flying.
    if (CoinAnim && CoinAnim->AnimMode != AnimMode::IDLE)
        return;
    LevelEndActions::AskForRewardedAd(AdMob, Reward::COINT_GET);
}

void BtnRewardCoinScript::OnFrame() {
    if (GlobalDataScript::CheckRewardFlg(Reward::COINT_GET)) {
        const int coins = GlobalDataScript::RewardCoinNum();
        // Must read CoinCount before it is raised below: with 200 coins and a reward of 100 the
        // counter runs from 200 to 300.
        if (CoinAnim)
            CoinAnim->AnimStart(GlobalDataScript::CoinCount(), coins);
        GlobalDataScript::SetCoinCount(GlobalDataScript::CoinCount() + coins);
    }
    // Frees the button for another press, which PointerUpUI accepts only in IDLE.
    if (CoinAnim && CoinAnim->AnimMode == AnimMode::END)
        CoinAnim->AnimMode = AnimMode::IDLE;
}

void BtnRewardCoinScript::OnDisabled() {
    LevelEndActions::DropPendingReward(Reward::COINT_GET);
}

}  // namespace Velmora
