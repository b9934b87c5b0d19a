/*
 * A press asks for a rewarded advert, and OnFrame performs the skip when the reward flag is set.
 */
#include "BtnSkipScript.h"

#include "GlobalDataScript.h"
#include "LevelEndActions.h"
#include "services/analytics/FirebaseControllerScript.h"

namespace Velmora {

using Reward = GlobalDataScript::E_REWARD_ID;

void BtnSkipScript::OnFirstFrame() {
    AdMob = LevelEndActions::FindAdController(World(), Object()->PathName());
}

void BtnSkipScript::PointerUpUI() {
    LevelEndActions::AskForRewardedAd(AdMob, Reward::SKIP);
}

void BtnSkipScript::OnFrame() {
    if (!GlobalDataScript::CheckRewardFlg(Reward::SKIP))
        return;
    GlobalDataScript::SetTempCoin(0);
    GlobalDataScript::SetTempStar(0);
    // Raised before the event and the mode change, so both work with the new level: skipping level
    // 7 reports 8.
    GlobalDataScript::SetNowLevel(GlobalDataScript::NowLevel() + 1);
    FirebaseControllerScript::FirebaseEventSend("Level", GlobalDataScript::NowLevel(), "LevelSkip");
    GlobalDataScript::SetGameMode(GlobalDataScript::E_GAME_MODE::NEXT);
}

void BtnSkipScript::OnDisabled() {
    LevelEndActions::DropPendingReward(Reward::SKIP);
}

}  // namespace Velmora
