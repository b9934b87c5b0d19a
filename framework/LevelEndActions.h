#pragma once

#include <string>

#include "GlobalDataScript.h"

namespace engine {
class Runtime;
class SceneObject;
}  // namespace engine

namespace Velmora {

class AdMobControllerScript;

// What the level-end buttons and the reward screens share: the press sound, the ad controller, the
// rewarded-advert request and its end, and moving on after a cleared level.
namespace LevelEndActions {

// Plays the sound source on `object`, if it has one.
void PlayPressSound(engine::SceneObject& object);

// The ad controller on the surviving object "AdMob"; null, with an error line naming `asker`,
// when there is none (the asking button then stays idle).
AdMobControllerScript* FindAdController(engine::Runtime& world, const std::string& asker);

// Asks for a rewarded advert for `purpose`: RewardID becomes the purpose and the controller shows
// the advert. A grant left over from an earlier request is dropped first, so only an advert watched
// for this request pays it. False (nothing asked) without a controller.
bool AskForRewardedAd(AdMobControllerScript* adMob, GlobalDataScript::E_REWARD_ID purpose);

// The asking screen is leaving (hidden or removed): a reward asked for `purpose` and not yet
// collected is dropped, so it is never paid later, unasked, by the next button of its kind.
void DropPendingReward(GlobalDataScript::E_REWARD_ID purpose);

// A cleared level waits to be banked: the clear interface is up.
bool IsLevelCleared(GlobalDataScript::E_GAME_MODE mode);

// After a cleared level has been banked: the progress result when the meter is full, else the star
// roulette when three stars are held, else an interstitial advert after a CLEAR_INST level; then
// NEXT in every case (a scene load waits for the end of the frame).
void MoveOnAfterClear(engine::Runtime& world, AdMobControllerScript* adMob);

// The scene the back buttons return to; "GameMain" when no game scene has set it (a screen started
// on its own).
std::string GameSceneName();

}  // namespace LevelEndActions
}  // namespace Velmora
