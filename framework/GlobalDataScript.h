#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ItemObjScript.h"
#include "engine/core/Math.h"

namespace Velmora {

// The game state that outlives a scene: the coin purse, stars, level counter and stage number,
// the progress meter, the level's pickups, the level-end state, the reward-advert handshake, the
// gacha price ladder, the roulette payouts and the skin catalogue. It is loaded from the
// preference store the first time any member is touched; each saved value is written back the
// moment it is set.
class GlobalDataScript {
public:
    static constexpr const char* FRAMEWORK_VER = "1.1.5";
    static constexpr const char* SCENE_PROGRESS_RESULT = "ProgressResult";
    static constexpr const char* SCENE_STAR_ROULETTE = "StarRoulette";
    static constexpr const char* SCENE_ITEM_COLLECTION = "ItemCollection";
    static constexpr int COIN_MAX = 99999;
    static constexpr int STAR_MAX = 3;
    static constexpr int PROGRESS_MAX = 100;
    static constexpr int VIBE_SELECT_FLG_NULL = 0;
    static constexpr int VIBE_SELECT_FLG_ON = 1;
    static constexpr int VIBE_SELECT_FLG_OFF = 2;
    static constexpr int ROULETTE_NUM = 6;

    static constexpr const char* RESOURCE_PNL_ADS_FAILED = "Framework/Prefab/PnlAdsFailed";
    static constexpr const char* RESOURCE_STAR_TRUE = "Framework/Graphics/star_true";
    static constexpr const char* RESOURCE_STAR_FALSE = "Framework/Graphics/star_false";
    static constexpr const char* RESOURCE_VIBE_ON = "Framework/Graphics/vibe_on";
    static constexpr const char* RESOURCE_VIBE_OFF = "Framework/Graphics/vibe_off";
    static constexpr const char* RESOURCE_ROULETTE_COIN = "Framework/Graphics/roulette_coin";

    // The purpose of a rewarded advert.
    enum class E_REWARD_ID : int {
        NONE = 0,
        SKIP = 1,
        CLEAR_BONUS = 2,
        STAR_ROULETTE = 3,
        PROGRESS_RESULT = 4,
        COINT_GET = 5,
        ITEM_GET_GACHA = 6,
    };

    // The level-end state of the game scene; not saved.
    enum class E_GAME_MODE : int {
        PLAY = 0,
        CLEAR = 1,
        CLEAR_INST = 2,
        BONUS_CLEAR = 3,
        REVIEW_CLEAR = 4,
        FAILED = 5,
        NEXT = 6,
    };

    using ItemList = std::vector<std::shared_ptr<ItemObjScript>>;

    // Saved, clamped to COIN_MAX ("CoinCount").
    static int CoinCount();
    static void SetCoinCount(int value);
    static int TempCoin();
    static void SetTempCoin(int value);
    // Saved ("NowLevel"); setting it also sets StageNum to the same value.
    static int NowLevel();
    static void SetNowLevel(int value);
    // Saved ("StageNum").
    static int StageNum();
    static void SetStageNum(int value);
    // Saved, clamped to STAR_MAX ("StarCount").
    static int StarCount();
    static void SetStarCount(int value);
    static int TempStar();
    static void SetTempStar(int value);
    static E_REWARD_ID RewardID();
    static void SetRewardID(E_REWARD_ID value);
    static bool RewardFlg();
    static void SetRewardFlg(bool value);
    // Saved, clamped to PROGRESS_MAX ("GameProgress").
    static int GameProgress();
    static void SetGameProgress(int value);
    static int GameUpProgress();
    static void SetGameUpProgress(int value);
    static E_GAME_MODE GameMode();
    static void SetGameMode(E_GAME_MODE value);
    static int RewardUpGameCoinRate();
    static void SetRewardUpGameCoinRate(int value);
    static int GameMaxLevel();
    static void SetGameMaxLevel(int value);
    static const std::string& GameSceneName();
    static void SetGameSceneName(const std::string& value);
    // Saved ("SelectObj"): the key of the selected skin.
    static const std::string& SelectItemKeyName();
    static void SetSelectItemKeyName(const std::string& value);
    // Changes the selected skin for this run only; the saved selection stays as it was (a screen
    // that shows candidates before one is won keeps an owned skin saved meanwhile).
    static void SetSelectItemKeyNameUnsaved(const std::string& value);
    // Saved ("TutorialFlg").
    static int TutorialFlg();
    static void SetTutorialFlg(int value);
    // Saved ("VibeSelect").
    static int VibeSelectFlg();
    static void SetVibeSelectFlg(int value);
    static bool RewardGachaFlg();
    static void SetRewardGachaFlg(bool value);
    static int RewardCoinNum();
    static void SetRewardCoinNum(int value);
    static int RouletteBlank();
    static void SetRouletteBlank(int value);
    static int ProgressCoinNum();
    static void SetProgressCoinNum(int value);
    static bool DebugFlg();
    static void SetDebugFlg(bool value);
    static engine::Color UnownedItemColor();

    // Lists the framework owns and other code reads and changes in place.
    static ItemList& ItemObjList();
    static std::vector<int>& GachaPrice();
    static std::array<int, ROULETTE_NUM>& RouletteItemNum();

    // Collects a granted reward for one purpose: true once, on the call that takes it.
    static bool CheckRewardFlg(E_REWARD_ID rewardId);
    // Banks the cleared level (coins, stars, progress) and advances the level counter.
    static void ClearStage();
    // Picks a stored stage at random for the current level, saves it as StageNum and returns it.
    static int RandamLevel();
    static int GetNowGachaPrice();
    static void UpdateGachaPrice();

    // The skin catalogue: rebuilt from parallel lists of icon and glider template paths.
    static void InitItems(const std::vector<std::string>& icons, const std::vector<std::string>& templates);
    static std::shared_ptr<ItemObjScript> GetSelectItemObj();
    static std::shared_ptr<ItemObjScript> GetNotHaveItem();

    // Forgets the loaded state, so the next access loads it from the preference store again, as a
    // new app run would. Tests call it between cases.
    static void ResetStaticState();

private:
    static constexpr const char* SAVE_COIN_COUNT = "CoinCount";
    static constexpr const char* SAVE_NOW_LEVEL = "NowLevel";
    static constexpr const char* SAVE_STAGE_NUM = "StageNum";
    static constexpr const char* SAVE_STAR_COUNT = "StarCount";
    static constexpr const char* SAVE_GAME_PROGRESS = "GameProgress";
    static constexpr const char* SAVE_SELECT_OBJ = "SelectObj";
    static constexpr const char* SAVE_ITEM_OBJ = "ItemObj";
    static constexpr const char* SAVE_TUTORIAL_FLG = "TutorialFlg";
    static constexpr const char* SAVE_VIBE_SELECT = "VibeSelect";
    static constexpr const char* SAVE_GACHA_PRICE_INDEX = "GachaPriceIndex";

    struct State;
    static std::optional<State>& Storage();
    static State& Data();
    static void Initialise(State& state);

    static int GachaPriceIndex();
    static void SetGachaPriceIndex(int value);
};

}  // namespace Velmora
