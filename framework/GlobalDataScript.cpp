/*
 * Holds the game's cross-scene state in one lazily built State and mirrors part of it to the
 * preference store. Every accessor goes through Data(), which on first use creates the State and
 * has Initialise fill it from the save. Setters of saved values store to memory and to the
 * preference store in one step, while values such as TempCoin, GameMode and the reward handshake
 * live in memory only. ClearStage moves the level's pickups into the saved totals, and the gacha
 * and item functions work on lists that start empty and must be filled by other code.
 */
#include "GlobalDataScript.h"

#include <cmath>
#include <limits>
#include <optional>
#include <variant>

#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/PreferenceStore.h"
#include "engine/core/Random.h"

namespace Velmora {

using engine::PreferenceStore;

// The member defaults matter only while Initialise is running: a getter called from there sees
// them until the loaded value replaces them. Initialise assigns the starting values again, so a
// changed default has to be changed in both places.
struct GlobalDataScript::State {
    int _coinCount = 0;
    int TempCoin = 0;
    int _nowLevel = 1;
    int _stageNum = 1;
    int _starCount = 0;
    int TempStar = 0;
    E_REWARD_ID RewardID = E_REWARD_ID::NONE;
    bool _rewardFlg = false;
    int _gameProgress = 0;
    int GameUpProgress = 5;
    E_GAME_MODE GameMode = E_GAME_MODE::PLAY;
    int RewardUpGameCoinRate = 5;
    int GameMaxLevel = 0;
    std::string GameSceneName;
    ItemList ItemObjList;
    std::string _selectItemKeyName = "ItemObj1";
    int _tutorialFlg = 0;
    int _vibeSelectFlg = 0;
    engine::Color _unownedItemColor{0.3f, 0.3f, 0.3f, 1.0f};
    std::vector<int> GachaPrice;
    int _gachaPriceInex = 0;
    bool RewardGachaFlg = true;
    int RewardCoinNum = 100;
    std::array<int, ROULETTE_NUM> RouletteItemNum{};
    int RouletteBlank = 10;
    int ProgressCoinNum = 100;
    bool DebugFlg = false;
};

namespace {

PreferenceStore& Store() {
    return PreferenceStore::Current();
}

// A saved whole number within its valid range. A value of another kind, or outside the range, can
// only come from a damaged or edited save: it is replaced by the default with a log line.
int LoadSavedInt(const char* key, int fallback, int minimum, int maximum = std::numeric_limits<int>::max()) {
    const auto& values = Store().Values();
    auto it = values.find(key);
    // An absent key is the normal case on a first run, so it yields the default without a log
    // line.
    if (it == values.end())
        return fallback;
    const int* value = std::get_if<int>(&it->second);
    if (!value) {
        engine::Log::Error(Store().Describe() + ": " + key + " should be a whole number; using " +
                           std::to_string(fallback));
        return fallback;
    }
    // Both bounds are inclusive. With a minimum of 0, a saved -3 is logged and read as the
    // fallback, while 0 passes.
    if (*value < minimum || *value > maximum) {
        engine::Log::Error(Store().Describe() + ": " + key + " " + std::to_string(*value) + " is outside " +
                           std::to_string(minimum) + " to " + std::to_string(maximum) + "; using " +
                           std::to_string(fallback));
        return fallback;
    }
    return *value;
}

std::string LoadSavedString(const char* key, const std::string& fallback) {
    const auto& values = Store().Values();
    auto it = values.find(key);
    if (it == values.end())
        return fallback;
    if (const std::string* value = std::get_if<std::string>(&it->second))
        return *value;
    engine::Log::Error(Store().Describe() + ": " + key + " should be a text; using " + fallback);
    return fallback;
}

}  // namespace

// The empty optional means "not loaded yet", which lets ResetStaticState return to that condition.
std::optional<GlobalDataScript::State>& GlobalDataScript::Storage() {
    static std::optional<State> state;
    return state;
}

// For example, the first CoinCount() creates the State and enters Initialise, which calls
// SetCoinCount; that calls Data() again, finds the storage filled and returns the same State.
// Initialise therefore may use any setter, but a getter it calls sees only what has been loaded so
// far.
GlobalDataScript::State& GlobalDataScript::Data() {
    auto& storage = Storage();
    if (!storage) {
        // Initialise writes through the setters, which come back here: hand out the state while
        // it is being filled instead of starting over.
        storage.emplace();
        Initialise(*storage);
    }
    return *storage;
}

// Values loaded through a setter are written straight back, so loading also repairs the save: a
// stored coin count of 150000 becomes 99999 in memory and in the store, and an unreadable one
// becomes the default in both. Values assigned to the State directly leave the stored entry as it
// was.
void GlobalDataScript::Initialise(State& s) {
    s.RouletteItemNum.fill(0);
    // Coins, stars and progress above their bounds are clamped by their writes; below 0 is damage.
    SetCoinCount(LoadSavedInt(SAVE_COIN_COUNT, 0, 0));
    s.TempCoin = 0;
    // Assigned directly because SetNowLevel would also overwrite the saved StageNum, which can
    // differ from the level after RandamLevel, before the next line has read it.
    s._nowLevel = LoadSavedInt(SAVE_NOW_LEVEL, 1, 1);
    SetStageNum(LoadSavedInt(SAVE_STAGE_NUM, 1, 1));
    SetStarCount(LoadSavedInt(SAVE_STAR_COUNT, 0, 0));
    s.TempStar = 0;
    s.RewardID = E_REWARD_ID::NONE;
    s._rewardFlg = false;
    SetGameProgress(LoadSavedInt(SAVE_GAME_PROGRESS, 0, 0));
    s.GameUpProgress = 5;
    s.GameMaxLevel = 0;
    s.GameSceneName.clear();
    s.RewardUpGameCoinRate = 5;
    s.GameMode = E_GAME_MODE::PLAY;
    s._unownedItemColor = engine::Color{0.3f, 0.3f, 0.3f, 1.0f};
    s.ItemObjList.clear();
    SetSelectItemKeyName(LoadSavedString(SAVE_SELECT_OBJ, "ItemObj1"));
    // The lowest possible int as minimum means that any saved whole number is accepted here.
    SetTutorialFlg(LoadSavedInt(SAVE_TUTORIAL_FLG, 0, std::numeric_limits<int>::min()));
    s._vibeSelectFlg =
        LoadSavedInt(SAVE_VIBE_SELECT, VIBE_SELECT_FLG_NULL, VIBE_SELECT_FLG_NULL, VIBE_SELECT_FLG_OFF);
    s.GachaPrice.clear();
    // Only the lower bound can be checked now, as the price list has just been emptied;
    // GetNowGachaPrice applies the upper one once the prices are known.
    s._gachaPriceInex = LoadSavedInt(SAVE_GACHA_PRICE_INDEX, 0, 0);
    s.RewardGachaFlg = true;
    s.RewardCoinNum = 100;
    // Six payouts, one for each of the ROULETTE_NUM slots.
    s.RouletteItemNum = {0, 100, 150, 200, 300, 500};
    s.RouletteBlank = 10;
    s.ProgressCoinNum = 100;
    s.DebugFlg = false;
}

// Destroys the State, so references obtained earlier from ItemObjList, GachaPrice,
// RouletteItemNum, GameSceneName or SelectItemKeyName must not be used afterwards. The preference
// store is left alone.
void GlobalDataScript::ResetStaticState() {
    Storage().reset();
}

// Saved values clamp after storing and then save the clamped value as an int.
int GlobalDataScript::CoinCount() {
    return Data()._coinCount;
}
// Only the upper bound is applied here. A negative value is stored as given and would be replaced
// by 0 at the next load, so a caller that spends coins checks the balance first.
void GlobalDataScript::SetCoinCount(int value) {
    State& s = Data();
    s._coinCount = value;
    if (s._coinCount > COIN_MAX)
        s._coinCount = COIN_MAX;
    Store().SetInt(SAVE_COIN_COUNT, s._coinCount);
}

int GlobalDataScript::TempCoin() {
    return Data().TempCoin;
}
void GlobalDataScript::SetTempCoin(int value) {
    Data().TempCoin = value;
}

int GlobalDataScript::NowLevel() {
    return Data()._nowLevel;
}
// Setting the level discards a stage picked by RandamLevel, so a random pick has to come after
// this call.
void GlobalDataScript::SetNowLevel(int value) {
    Data()._nowLevel = value;
    Store().SetInt(SAVE_NOW_LEVEL, value);
    SetStageNum(value);
}

int GlobalDataScript::StageNum() {
    return Data()._stageNum;
}
void GlobalDataScript::SetStageNum(int value) {
    Data()._stageNum = value;
    Store().SetInt(SAVE_STAGE_NUM, value);
}

int GlobalDataScript::StarCount() {
    return Data()._starCount;
}
void GlobalDataScript::SetStarCount(int value) {
    State& s = Data();
    s._starCount = value;
    if (s._starCount > STAR_MAX)
        s._starCount = STAR_MAX;
    Store().SetInt(SAVE_STAR_COUNT, s._starCount);
}

int GlobalDataScript::TempStar() {
    return Data().TempStar;
}
void GlobalDataScript::SetTempStar(int value) {
    Data().TempStar = value;
}

GlobalDataScript::E_REWARD_ID GlobalDataScript::RewardID() {
    return Data().RewardID;
}
void GlobalDataScript::SetRewardID(E_REWARD_ID value) {
    Data().RewardID = value;
}

bool GlobalDataScript::RewardFlg() {
    return Data()._rewardFlg;
}
void GlobalDataScript::SetRewardFlg(bool value) {
    Data()._rewardFlg = value;
}

int GlobalDataScript::GameProgress() {
    return Data()._gameProgress;
}
void GlobalDataScript::SetGameProgress(int value) {
    State& s = Data();
    s._gameProgress = value;
    if (s._gameProgress > PROGRESS_MAX)
        s._gameProgress = PROGRESS_MAX;
    Store().SetInt(SAVE_GAME_PROGRESS, s._gameProgress);
}

int GlobalDataScript::GameUpProgress() {
    return Data().GameUpProgress;
}
void GlobalDataScript::SetGameUpProgress(int value) {
    Data().GameUpProgress = value;
}

GlobalDataScript::E_GAME_MODE GlobalDataScript::GameMode() {
    return Data().GameMode;
}
void GlobalDataScript::SetGameMode(E_GAME_MODE value) {
    Data().GameMode = value;
}

int GlobalDataScript::RewardUpGameCoinRate() {
    return Data().RewardUpGameCoinRate;
}
void GlobalDataScript::SetRewardUpGameCoinRate(int value) {
    Data().RewardUpGameCoinRate = value;
}

int GlobalDataScript::GameMaxLevel() {
    return Data().GameMaxLevel;
}
void GlobalDataScript::SetGameMaxLevel(int value) {
    Data().GameMaxLevel = value;
}

const std::string& GlobalDataScript::GameSceneName() {
    return Data().GameSceneName;
}
void GlobalDataScript::SetGameSceneName(const std::string& value) {
    Data().GameSceneName = value;
}

const std::string& GlobalDataScript::SelectItemKeyName() {
    return Data()._selectItemKeyName;
}
void GlobalDataScript::SetSelectItemKeyName(const std::string& value) {
    Data()._selectItemKeyName = value;
    Store().SetString(SAVE_SELECT_OBJ, value);
}

void GlobalDataScript::SetSelectItemKeyNameUnsaved(const std::string& value) {
    Data()._selectItemKeyName = value;
}

int GlobalDataScript::TutorialFlg() {
    return Data()._tutorialFlg;
}
void GlobalDataScript::SetTutorialFlg(int value) {
    Data()._tutorialFlg = value;
    Store().SetInt(SAVE_TUTORIAL_FLG, value);
}

int GlobalDataScript::VibeSelectFlg() {
    return Data()._vibeSelectFlg;
}
void GlobalDataScript::SetVibeSelectFlg(int value) {
    Data()._vibeSelectFlg = value;
    Store().SetInt(SAVE_VIBE_SELECT, value);
}

bool GlobalDataScript::RewardGachaFlg() {
    return Data().RewardGachaFlg;
}
void GlobalDataScript::SetRewardGachaFlg(bool value) {
    Data().RewardGachaFlg = value;
}

int GlobalDataScript::RewardCoinNum() {
    return Data().RewardCoinNum;
}
void GlobalDataScript::SetRewardCoinNum(int value) {
    Data().RewardCoinNum = value;
}

int GlobalDataScript::RouletteBlank() {
    return Data().RouletteBlank;
}
void GlobalDataScript::SetRouletteBlank(int value) {
    Data().RouletteBlank = value;
}

int GlobalDataScript::ProgressCoinNum() {
    return Data().ProgressCoinNum;
}
void GlobalDataScript::SetProgressCoinNum(int value) {
    Data().ProgressCoinNum = value;
}

bool GlobalDataScript::DebugFlg() {
    return Data().DebugFlg;
}
void GlobalDataScript::SetDebugFlg(bool value) {
    Data().DebugFlg = value;
}

engine::Color GlobalDataScript::UnownedItemColor() {
    return Data()._unownedItemColor;
}

GlobalDataScript::ItemList& GlobalDataScript::ItemObjList() {
    return Data().ItemObjList;
}
std::vector<int>& GlobalDataScript::GachaPrice() {
    return Data().GachaPrice;
}
std::array<int, GlobalDataScript::ROULETTE_NUM>& GlobalDataScript::RouletteItemNum() {
    return Data().RouletteItemNum;
}

int GlobalDataScript::GachaPriceIndex() {
    return Data()._gachaPriceInex;
}
// Stored unbounded, since the valid range depends on the price list; GetNowGachaPrice brings it
// into range when it is read.
void GlobalDataScript::SetGachaPriceIndex(int value) {
    Data()._gachaPriceInex = value;
    Store().SetInt(SAVE_GACHA_PRICE_INDEX, value);
}

// Both the purpose and the granted flag must match. With a granted SKIP reward, asking for
// CLEAR_BONUS returns false and leaves the grant in place; asking for SKIP returns true, and
// asking again returns false because the flag and the ID have been reset.
bool GlobalDataScript::CheckRewardFlg(E_REWARD_ID rewardId) {
    State& s = Data();
    if (rewardId != s.RewardID || !s._rewardFlg)
        return false;
    s._rewardFlg = false;
    s.RewardID = E_REWARD_ID::NONE;
    return true;
}

// Call it once per cleared level: zeroing the pickups keeps a second call from paying them twice,
// but progress and level would still advance. For example, 99990 coins plus 25 picked up gives
// 99999, progress 98 plus 5 gives 100, and level 7 becomes 8 with StageNum 8.
void GlobalDataScript::ClearStage() {
    // Saturating: the sums hold values from the save and from stage files.
    SetCoinCount(engine::SaturatingAdd(CoinCount(), TempCoin()));
    SetStarCount(engine::SaturatingAdd(StarCount(), TempStar()));
    SetGameProgress(engine::SaturatingAdd(GameProgress(), GameUpProgress()));
    SetTempCoin(0);
    SetTempStar(0);
    SetNowLevel(engine::SaturatingAdd(NowLevel(), 1));
}

// The + 1 treats Range's upper bound as exclusive, so a GameMaxLevel of 20 asks for 1 to 20. A
// maximum of 1 or less, including the initial 0, gives stage 1 without drawing a number. NowLevel
// does not change.
int GlobalDataScript::RandamLevel() {
    const int maxLevel = GameMaxLevel();
    const int picked = maxLevel <= 1 ? 1 : engine::Random::Range(1, maxLevel + 1);
    SetStageNum(picked);
    return picked;
}

int GlobalDataScript::GetNowGachaPrice() {
    const std::vector<int>& prices = GachaPrice();
    if (prices.empty()) {
        // No ladder configured: there is no price to answer, and the saved rung must not be
        // pulled to -1.
        engine::Log::Error("The gacha price ladder is empty; answering price 0");
        return 0;
    }
    // Past the end of the ladder the last price keeps applying. With three prices, a saved index
    // of 5 is pulled back to 2 and saved, so prices added later continue from there.
    if (GachaPriceIndex() >= static_cast<int>(prices.size()))
        SetGachaPriceIndex(static_cast<int>(prices.size()) - 1);
    // A rung below 0 can only come from a damaged save; read it as the first rung.
    const int rung = GachaPriceIndex() < 0 ? 0 : GachaPriceIndex();
    return prices[rung];
}

// May step one past the last price; the next GetNowGachaPrice pulls the index back.
void GlobalDataScript::UpdateGachaPrice() {
    SetGachaPriceIndex(engine::SaturatingAdd(GachaPriceIndex(), 1));
}

void GlobalDataScript::InitItems(const std::vector<std::string>& icons,
                                 const std::vector<std::string>& templates) {
    // The check comes before the list is cleared, so mismatched input leaves the previous
    // catalogue in use.
    if (icons.size() != templates.size()) {
        engine::Log::Error("The number of items does not match.");
        return;
    }
    ItemList& list = ItemObjList();
    list.clear();
    for (size_t i = 0; i < icons.size(); ++i) {
        // Save keys follow the position, counted from 1: ItemObj1, ItemObj2 and so on. Ownership
        // is read under that key, so inserting or reordering entries would hand a player's saved
        // ownership to different skins; new skins belong at the end.
        auto item = std::make_shared<ItemObjScript>(std::string(SAVE_ITEM_OBJ) + std::to_string(i + 1));
        item->Init(icons[i], templates[i]);
        list.push_back(std::move(item));
    }
    // The first skin is granted to everyone, which makes the default selection, ItemObj1, an owned
    // one.
    if (!list.empty())
        list.front()->OpenItem();
}

// Returns null when no entry has the selected key, as before InitItems has filled the catalogue or
// when the saved key names a skin beyond its end.
std::shared_ptr<ItemObjScript> GlobalDataScript::GetSelectItemObj() {
    for (const auto& item : ItemObjList()) {
        if (item->KeyName() == SelectItemKeyName())
            return item;
    }
    return nullptr;
}

// Takes the first unowned skin in catalogue order, not a random one, and returns null once all are
// owned.
std::shared_ptr<ItemObjScript> GlobalDataScript::GetNotHaveItem() {
    for (const auto& item : ItemObjList()) {
        if (item->GetFlg() == ItemObjScript::GET_FLG_FALSE)
            return item;
    }
    return nullptr;
}

}  // namespace Velmora
