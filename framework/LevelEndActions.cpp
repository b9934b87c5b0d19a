/*
 * Holds the steps that level-end buttons and reward screens have in common, as free functions that
 * keep no state of their own. A rewarded advert is tracked through RewardID and the reward flag in
 * GlobalDataScript: AskForRewardedAd sets the purpose, and DropPendingReward clears it when the
 * asking screen goes. MoveOnAfterClear picks where a banked level leads and leaves the mode at
 * NEXT.
 */
#include "LevelEndActions.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/scene/SoundEmitter.h"
#include "services/ads/AdMobControllerScript.h"

namespace Velmora::LevelEndActions {

using Mode = GlobalDataScript::E_GAME_MODE;
using Reward = GlobalDataScript::E_REWARD_ID;

namespace {
constexpr const char* kDefaultGameScene = "GameMain";
}

void PlayPressSound(engine::SceneObject& object) {
    if (auto* sound = object.Get<engine::SoundEmitter>())
        sound->Play();
}

AdMobControllerScript* FindAdController(engine::Runtime& world, const std::string& asker) {
    engine::SceneObject* object = world.FindByName(AdMobControllerScript::OBJECT_NAME);
    auto* controller = object ? object->Get<AdMobControllerScript>() : nullptr;
    if (!controller) {
        engine::Log::Error(asker + ": no ad controller (object \"" + AdMobControllerScript::OBJECT_NAME +
                           "\"); its advert button does nothing");
    }
    return controller;
}

bool AskForRewardedAd(AdMobControllerScript* adMob, Reward purpose) {
    if (!adMob)
        return false;
    // The old flag has to go before the advert is shown: cleared afterwards, it could wipe a grant
    // made while ShowRewardedAd runs.
    GlobalDataScript::SetRewardFlg(false);
    GlobalDataScript::SetRewardID(purpose);
    adMob->ShowRewardedAd();
    return true;
}

void DropPendingReward(Reward purpose) {
    // A request made for another purpose is not this screen's to cancel, so it stays pending.
    if (GlobalDataScript::RewardID() != purpose)
        return;
    GlobalDataScript::SetRewardID(Reward::NONE);
    GlobalDataScript::SetRewardFlg(false);
}

bool IsLevelCleared(Mode mode) {
    return mode == Mode::CLEAR || mode == Mode::CLEAR_INST || mode == Mode::BONUS_CLEAR ||
           mode == Mode::REVIEW_CLEAR;
}

void MoveOnAfterClear(engine::Runtime& world, AdMobControllerScript* adMob) {
    // The first match wins: with a full meter and all stars held, only the progress result is
    // loaded and the star count is not touched here.
    if (GlobalDataScript::GameProgress() >= GlobalDataScript::PROGRESS_MAX) {
        world.LoadScene(GlobalDataScript::SCENE_PROGRESS_RESULT);
    } else if (GlobalDataScript::StarCount() == GlobalDataScript::STAR_MAX) {
        world.LoadScene(GlobalDataScript::SCENE_STAR_ROULETTE);
    } else if (GlobalDataScript::GameMode() == Mode::CLEAR_INST) {
        if (adMob)
            adMob->ShowInterstitialAd();
        else
            engine::Log::Error(
                "No ad controller for the interstitial advert after the level; going on without it");
    }
    // Set last, because the CLEAR_INST test above still needs the old mode.
    GlobalDataScript::SetGameMode(Mode::NEXT);
}

std::string GameSceneName() {
    const std::string& name = GlobalDataScript::GameSceneName();
    return name.empty() ? kDefaultGameScene : name;
}

}  // namespace Velmora::LevelEndActions
