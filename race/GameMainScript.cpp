#include "GameMainScript.h"

#include <algorithm>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "framework/GlobalDataScript.h"
#include "services/ServiceComponents.h"
#include "services/ads/AdMobControllerScript.h"
#include "services/ads/AdSettings.h"
#include "services/analytics/GAManagerScript.h"

using Velmora::GlobalDataScript;

namespace {

constexpr int kTargetFrameRate = 60;
constexpr int kStoredStages = 5;
constexpr int kProgressPerLevel = 5;
constexpr const char* kGameSceneName = "GameMain";
constexpr int kGachaPriceStep = 100;
constexpr int kGachaPriceRungs = 10;
constexpr int kRoulettePayouts[] = {100, 150, 200, 300, 500};  // fields 1 to 5; field 0 is the skin
constexpr int kRouletteBlank = 100;
constexpr int kProgressCoinNum = 100;
constexpr int kRewardUpGameCoinRate = 5;

}  // namespace

GameMainScript::GameMainScript() : LEVEL_STAGE_PREFAB("Stage/Stage") {}

void GameMainScript::OnCreate() {
    engine::Time::SetTargetFrameRate(kTargetFrameRate);
    SetUpAdController();
    services::EnsureServiceObject(World());
}

void GameMainScript::SetUpAdController() {
    using Velmora::AdMobControllerScript;
    engine::SceneObject* adMob = FindByName(AdMobControllerScript::OBJECT_NAME);
    if (!adMob) {
        adMob = Instantiate(AdMobControllerScript::RESOURCE_ADMOB);
        if (!adMob)
            return;  // the runtime has logged the missing template
        adMob->SetName(AdMobControllerScript::OBJECT_NAME);
    }
    if (auto* controller = adMob->Get<AdMobControllerScript>()) {
        controller->UseBuildUnitIds();
        controller->SetDebugSkip(services::AdSettings::DebugSkipAtStart());
        // A build that shows adverts starts the advert network here, once per run; with DebugSkip
        // on nothing would ever be shown, so nothing is loaded either.
        if (!controller->DebugSkip())
            controller->Init();
    } else {
        engine::Log::Error(std::string(AdMobControllerScript::RESOURCE_ADMOB) +
                           " carries no AdMobControllerScript");
    }
    World().KeepAcrossScenes(adMob);
}

void GameMainScript::OnFirstFrame() {
    ConfigureFramework();
    LoadLevelStage();
    // Coming back from a reward scene the level-end flow has left NEXT: the stage for the current
    // stage number is the one just loaded, so the frame step must not load it a second time.
    if (GlobalDataScript::GameMode() == GlobalDataScript::E_GAME_MODE::NEXT)
        GlobalDataScript::SetGameMode(GlobalDataScript::E_GAME_MODE::PLAY);
    if (GAManagerScript::instance)
        GAManagerScript::instance->GACompleteEventSend("Start");
}

void GameMainScript::ConfigureFramework() {
    GlobalDataScript::SetGameMaxLevel(kStoredStages);
    GlobalDataScript::SetGameUpProgress(kProgressPerLevel);
    GlobalDataScript::SetGameSceneName(kGameSceneName);

    std::vector<std::string> icons;
    std::vector<std::string> templates;
    for (int n = 1; n <= SKIN_COUNT; ++n) {
        icons.push_back(PLAYER_ICON_PATH + std::to_string(n));
        templates.push_back(PLAYER_PREFAB_PATH + std::to_string(n));
    }
    GlobalDataScript::InitItems(icons, templates);

    std::vector<int>& prices = GlobalDataScript::GachaPrice();
    prices.clear();
    for (int rung = 1; rung <= kGachaPriceRungs; ++rung)
        prices.push_back(rung * kGachaPriceStep);
    GlobalDataScript::SetRewardGachaFlg(false);
    GlobalDataScript::SetRewardCoinNum(0);
    GlobalDataScript::SetVibeSelectFlg(GlobalDataScript::VIBE_SELECT_FLG_NULL);
    GlobalDataScript::SetProgressCoinNum(kProgressCoinNum);
    for (int field = 1; field < GlobalDataScript::ROULETTE_NUM; ++field) {
        GlobalDataScript::RouletteItemNum()[field] = kRoulettePayouts[field - 1];
    }
    GlobalDataScript::SetRouletteBlank(kRouletteBlank);
    GlobalDataScript::SetRewardUpGameCoinRate(kRewardUpGameCoinRate);
}

void GameMainScript::OnFrame() {
    if (GlobalDataScript::GameMode() == GlobalDataScript::E_GAME_MODE::NEXT) {
        LoadLevelStage();
        GlobalDataScript::SetGameMode(GlobalDataScript::E_GAME_MODE::PLAY);
    }
}

void GameMainScript::LoadLevelStage() {
    if (engine::SceneObject* old = LevelStage_.Get()) {
        Remove(old);  // takes the player's glider with it; gone at the end of the frame
        LevelStage_ = engine::ObjectRef();
    }

    std::string path = LEVEL_STAGE_PREFAB + std::to_string(GlobalDataScript::StageNum());
    if (!engine::Resources::TemplateExists(path)) {
        path = LEVEL_STAGE_PREFAB + std::to_string(GlobalDataScript::RandamLevel());
    }
    engine::SceneObject* stage = Instantiate(path);
    loadedStagePath_ = path;
    if (!stage)
        stage = LoadFallbackStage(path);
    if (!stage) {
        engine::Log::Error("Could not load the stage " + path +
                           " nor any other stored stage; no race is loaded");
        loadedStagePath_.clear();
        return;
    }
    LevelStage_ = stage;
    PlacePlayerGlider(*stage);
}

engine::SceneObject* GameMainScript::LoadFallbackStage(const std::string& failedPath) {
    // A damaged stage file must not leave the player in an empty world: the stored stages after
    // it are tried in turn (the saved stage number stays, so a mended file is played again).
    const int stages = std::max(GlobalDataScript::GameMaxLevel(), 1);
    const int failed = GlobalDataScript::StageNum();
    for (int step = 1; step <= stages; ++step) {
        const int number = ((failed - 1) % stages + step) % stages + 1;
        const std::string path = LEVEL_STAGE_PREFAB + std::to_string(number);
        if (path == failedPath || !engine::Resources::TemplateExists(path))
            continue;
        engine::Log::Error("Stage " + failedPath + " could not be loaded; playing " + path + " instead");
        if (engine::SceneObject* stage = Instantiate(path)) {
            loadedStagePath_ = path;
            return stage;
        }
    }
    return nullptr;
}

engine::SceneObject* GameMainScript::PlacePlayerGlider(engine::SceneObject& stage) {
    std::shared_ptr<Velmora::ItemObjScript> skin = GlobalDataScript::GetSelectItemObj();
    if (!skin && !GlobalDataScript::ItemObjList().empty()) {
        // The saved selection names no skin of the catalogue: fly the first skin, which is
        // always owned, and leave the saved selection as it is.
        engine::Log::Error("The selected skin " + GlobalDataScript::SelectItemKeyName() +
                           " is not in the catalogue; using the first skin");
        skin = GlobalDataScript::ItemObjList().front();
    }
    if (!skin) {
        engine::Log::Error("The skin catalogue is empty; no glider to place");
        return nullptr;
    }
    engine::SceneObject* player = Instantiate(skin->ObjPrefab());
    if (!player)
        return nullptr;
    player->SetName("Player");
    player->SetParent(&stage, /*keepWorldPlacement=*/true);

    // Hidden objects are skipped by tag searches, so a marker of a stage removed in this same
    // frame is never found in place of the new one.
    engine::SceneObject* marker = FindWithTag("PlayerPos");
    PlayerPos = marker;
    if (!marker) {
        engine::Log::Error("Stage " + loadedStagePath_ + " has no start marker tagged PlayerPos");
        return player;
    }
    marker->SetActive(false);
    player->SetPosition(marker->Position());
    return player;
}
