/*
 * Asks for a rewarded advert on a press, then pays and moves on from OnFrame once the reward flag
 * is seen. paying_ spans the time from the payment to MoveOnAfterClear and, with the coin
 * animation's mode, blocks further presses. Without a CoinGetAnimScript the payment and the move
 * happen in the same frame.
 */
#include "BtnGameClearBonusScript.h"

#include <string>

#include "CoinGetAnimScript.h"
#include "GlobalDataScript.h"
#include "LevelEndActions.h"
#include "engine/core/Log.h"
#include "engine/ui/TextWidget.h"
#include "services/analytics/FirebaseControllerScript.h"

namespace Velmora {

using Reward = GlobalDataScript::E_REWARD_ID;
using AnimMode = CoinGetAnimScript::E_ANIM_MODE;

void BtnGameClearBonusScript::ReadFields(engine::FieldReader& fields) {
    fields.Read("TxtNum", TxtNum);
}

void BtnGameClearBonusScript::OnFirstFrame() {
    AdMob = LevelEndActions::FindAdController(World(), Object()->PathName());
    CoinAnim = Object()->Get<CoinGetAnimScript>();
    if (!CoinAnim)
        engine::Log::Error(Object()->PathName() +
                           ": the clear bonus has no coin fly-in; it moves on at once");
    engine::SceneObject* label = TxtNum.Get();
    if (auto* text = label ? label->Get<engine::TextWidget>() : nullptr)
        text->SetText("x" + std::to_string(GlobalDataScript::RewardUpGameCoinRate()));
}

void BtnGameClearBonusScript::PointerUpUI() {
    if (paying_ || (CoinAnim && CoinAnim->AnimMode != AnimMode::IDLE))
        return;
    LevelEndActions::AskForRewardedAd(AdMob, Reward::CLEAR_BONUS);
}

void BtnGameClearBonusScript::OnFrame() {
    if (GlobalDataScript::CheckRewardFlg(Reward::CLEAR_BONUS)) {
        // Only a level that is cleared and not yet banked takes the bonus.
        if (!paying_ && LevelEndActions::IsLevelCleared(GlobalDataScript::GameMode()))
            PayBonus();
    }
    if (!paying_)
        return;
    // An AnimStart with no extra coins is already at END here, so the flow moves on in the paying
    // frame.
    if (CoinAnim && CoinAnim->AnimMode != AnimMode::END)
        return;
    if (CoinAnim)
        CoinAnim->AnimMode = AnimMode::IDLE;
    paying_ = false;
    LevelEndActions::MoveOnAfterClear(World(), AdMob);
}

void BtnGameClearBonusScript::PayBonus() {
    const int won = GlobalDataScript::TempCoin();
    const int rate = GlobalDataScript::RewardUpGameCoinRate();
    GlobalDataScript::SetTempCoin(won * rate);
    FirebaseControllerScript::FirebaseEventSend("Level", GlobalDataScript::NowLevel(), "LevelClear");
    paying_ = true;
    // The counter starts where the unmultiplied win would have left it. With a purse of 300, 20
    // coins won and rate 5, it starts at 320 and 80 more fly in, up to 400.
    if (CoinAnim)
        CoinAnim->AnimStart(GlobalDataScript::CoinCount() + won, won * rate - won);
    // Comes last because it banks the level: the event needs the old NowLevel and the animation
    // the old CoinCount.
    GlobalDataScript::ClearStage();
}

void BtnGameClearBonusScript::OnDisabled() {
    LevelEndActions::DropPendingReward(Reward::CLEAR_BONUS);
}

}  // namespace Velmora
