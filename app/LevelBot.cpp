/*
 * Plays races in a row by feeding the pointer, and writes one JSON line for each. Frames are run
 * by runner_, whose hook, BeforeFrame, hands the pointer to the race pilot or, while tapping_ is
 * set, to a tap or drag. PlayLevel works in order: clear away a leftover reward scene, try on a
 * newly won skin, race, press the result's button, then handle reward scenes. Its waits have frame
 * limits; a step that fails puts an error in the level's line and returns false, which ends the
 * run.
 */
#include "LevelBot.h"

#include <algorithm>
#include <map>

#include "GameSession.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/PreferenceStore.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/ui/ButtonWidget.h"
#include "engine/ui/UiSystem.h"
#include "framework/GlobalDataScript.h"

using Velmora::GlobalDataScript;
using Mode = GlobalDataScript::E_GAME_MODE;

namespace {

constexpr const char* kGameScene = "GameMain";
constexpr const char* kNextButton = "Canvas/GameClearUI/ClearNext";
constexpr const char* kDeclineBonus = "Canvas/GameClearUI/ClearBonusNoThanks";
constexpr const char* kRetryButton = "Canvas/GameFailedUI/BtnRetry";
constexpr const char* kProgressGet = "Canvas/ImgGetBtn";
constexpr int kSettleFrames = 2;
constexpr int kAfterTapFrames = 30;
constexpr int kMaxTapsPerButton = 3;
// The operations of the reward scenes' buttons the bot uses: stop a spinning wheel, go back.
constexpr const char* kStopOperation = "RouletteControlScript.PointerUpStop";
constexpr const char* kBackOperation = "BtnGameBackScript.PointerUpUI";
// The race screen's skins button, and the collection's grid.
constexpr const char* kCollectionOperation = "BtnNextCollectionScript.PointerUpUI";
constexpr const char* kCollectionGrid = "Canvas/ScrollView";
// The longest the bot lets the wheel run at full speed before it stops it.
constexpr int kMaxStopDelayFrames = 60;

const char* ActionFor(Mode mode) {
    switch (mode) {
        case Mode::CLEAR:
        case Mode::CLEAR_INST:
            return "next";
        case Mode::BONUS_CLEAR:
        case Mode::REVIEW_CLEAR:
            return "decline_bonus";
        case Mode::FAILED:
            return "retry";
        default:
            return "";
    }
}

// The cases must group as in ActionFor, since the line reports that action for the button tapped
// here. PLAY and NEXT have no button and give an empty path.
const char* ButtonFor(Mode mode) {
    switch (mode) {
        case Mode::CLEAR:
        case Mode::CLEAR_INST:
            return kNextButton;
        case Mode::BONUS_CLEAR:
        case Mode::REVIEW_CLEAR:
            return kDeclineBonus;
        case Mode::FAILED:
            return kRetryButton;
        default:
            return "";
    }
}

}  // namespace

LevelBot::LevelBot(GameSession& session, RaceBot::Pilot pilot, float frameTime)
    : session_(session), runner_(session.Runtime(), frameTime), race_(session.Runtime(), pilot) {
    // The hook captures this, so the bot must not be copied or moved while the runner can call it.
    // RaceBot::Attach is not used: this hook calls the pilot itself.
    runner_.SetBeforeFrame([this](int) { BeforeFrame(); });
}

void LevelBot::BeforeFrame() {
    // Only one of the two sets the pointer in a frame; otherwise the pilot, which lifts the
    // pointer when no race is on, would undo the press of a tap.
    if (tapping_)
        engine::Input::ReportPointer(tapDown_, tapAt_);
    else
        race_.BeforeFrame();
    if (beforeFrame_)
        beforeFrame_();
}

bool LevelBot::PlayUntil(const std::function<bool()>& done, int maxFrames) {
    return runner_.PlayUntil(done, maxFrames);
}

bool LevelBot::OnScreen(const std::string& path, engine::Vec2& centre) const {
    engine::Runtime& world = session_.Runtime();
    engine::SceneObject* object = world.FindByPath(path);
    if (!object)
        return false;
    auto* button = object->Get<engine::ButtonWidget>();
    if (!button || !button->Interactable())
        return false;
    const engine::UiElement* placed = world.GetService<engine::UiSystem>().Layout().Find(object);
    if (!placed)
        return false;
    // Set only on success. The centre may still be clipped by a scroll area, which is not tested
    // here; ScrollIntoView looks at that.
    centre = placed->rect.Center();
    return true;
}

bool LevelBot::Tap(const std::string& path) {
    engine::Vec2 centre;
    if (!PlayUntil([&] { return OnScreen(path, centre); }, kMaxScreenFrames)) {
        engine::Log::Error("LevelBot: " + path + " never came on screen");
        return false;
    }
    tapping_ = true;
    tapAt_ = centre;
    tapDown_ = true;
    runner_.Play(1);
    tapDown_ = false;
    runner_.Play(1);  // the release over the button presses it at the end of this frame
    tapping_ = false;
    // True means the press and release were played, not that the button did anything; callers that
    // need a scene change wait for it themselves.
    return true;
}

bool LevelBot::InGameSceneAndPlaying() const {
    // The mode is static and not tied to a scene, so both are tested: PLAY alone does not show
    // that the game scene is the one loaded.
    return session_.Runtime().SceneName() == kGameScene && GlobalDataScript::GameMode() == Mode::PLAY;
}

bool LevelBot::Play(int levels, std::FILE* out) {
    bool ok = true;
    for (int n = 1; n <= levels && ok; ++n) {
        nlohmann::json line;
        line["race"] = n;
        ok = PlayLevel(line);
        // Written even for a failed level, before the loop tests ok, so the error reaches the
        // output. The flush hands the line on at once.
        std::fprintf(out, "%s\n", line.dump().c_str());
        std::fflush(out);
    }
    engine::PreferenceStore::FlushIfInstalled();
    nlohmann::json last;
    last["saved"] = SavedState();
    std::fprintf(out, "%s\n", last.dump().c_str());
    std::fflush(out);
    return ok;
}

bool LevelBot::PlayLevel(nlohmann::json& line) {
    // A level starts in the game scene, racing; a reward scene left from before comes first.
    if (!InGameSceneAndPlaying()) {
        if (!CollectProgressResult(line) || !LeaveUnknownScene(line))
            return false;
    }
    if (!VisitCollectionForNewSkin(line))
        return false;
    // Coins are counted again only after the reward scenes, so coins_paid covers the race and any
    // prize: 120 before and 170 at the end gives 50.
    const int coinsBefore = GlobalDataScript::CoinCount();
    line["level"] = GlobalDataScript::NowLevel();
    if (!PlayUntil([] { return GlobalDataScript::GameMode() != Mode::PLAY; }, kMaxRaceFrames)) {
        line["error"] = "the race did not end";
        return false;
    }
    // The mode and the summary are taken before the tap, which moves the game on and may change
    // both.
    const Mode result = GlobalDataScript::GameMode();
    const nlohmann::json summary = session_.Summary();
    line["result"] = GameSession::GameModeName(result);
    line["rank"] = summary.value("rank", nlohmann::json());
    line["race_time"] = summary.value("race_time", nlohmann::json());
    line["skin"] = summary.value("skin", nlohmann::json());
    line["temp_coin"] = GlobalDataScript::TempCoin();
    line["action"] = ActionFor(result);
    runner_.Play(kSettleFrames);
    if (!Tap(ButtonFor(result))) {
        line["error"] = std::string("no ") + ButtonFor(result);
        return false;
    }
    // The button moves on: the next (or the same) stage, or a reward scene first.
    if (!PlayUntil([this] { return InGameSceneAndPlaying() || session_.Runtime().SceneName() != kGameScene; },
                   kMaxScreenFrames)) {
        line["error"] = "the level end did not move on";
        return false;
    }
    if (GlobalDataScript::StarCount() == GlobalDataScript::STAR_MAX &&
        !engine::Resources::TemplateExists(std::string("Scenes/") + GlobalDataScript::SCENE_STAR_ROULETTE)) {
        engine::Log::Info(std::string("LevelBot: the star roulette is due but there is no scene ") +
                          GlobalDataScript::SCENE_STAR_ROULETTE + "; staying in the game scene");
        line["reward_scene_missing"] = GlobalDataScript::SCENE_STAR_ROULETTE;
    }
    // The order matters: the progress result may lead on to the star roulette, which
    // LeaveUnknownScene then handles.
    if (!CollectProgressResult(line) || !LeaveUnknownScene(line))
        return false;
    line["coins_paid"] = GlobalDataScript::CoinCount() - coinsBefore;
    line["coins"] = GlobalDataScript::CoinCount();
    line["next_level"] = GlobalDataScript::NowLevel();
    line["progress"] = GlobalDataScript::GameProgress();
    line["stars"] = GlobalDataScript::StarCount();
    return true;
}

bool LevelBot::CollectProgressResult(nlohmann::json& line) {
    if (session_.Runtime().SceneName() != GlobalDataScript::SCENE_PROGRESS_RESULT)
        return true;
    // Asked before the tap, since taking the prize may change which item is still missing. Null is
    // reported as coins.
    auto offered = GlobalDataScript::GetNotHaveItem();
    line["progress_result"] = offered ? offered->KeyName() : "coins";
    if (!Tap(kProgressGet)) {
        line["error"] = "the progress result has no get button";
        return false;
    }
    // Back to the game scene, or on to the star roulette when three stars are waiting too.
    if (!PlayUntil(
            [this] {
                const std::string scene = session_.Runtime().SceneName();
                return InGameSceneAndPlaying() ||
                       (scene != kGameScene && scene != GlobalDataScript::SCENE_PROGRESS_RESULT);
            },
            kMaxScreenFrames)) {
        line["error"] = "the progress result did not return to the game scene";
        return false;
    }
    return true;
}

bool LevelBot::LeaveUnknownScene(nlohmann::json& line) {
    engine::Runtime& world = session_.Runtime();
    const std::string scene = world.SceneName();
    if (scene == kGameScene)
        return true;
    // A reward scene: stop its wheel when it offers that, then take its way back to the game.
    line["reward_scene"] = scene;
    std::map<std::string, int> taps;
    // The limit counts passes, not frames: a pass takes one frame when no button is found and many
    // when one is tapped.
    for (int frames = 0; frames < kMaxScreenFrames && world.SceneName() == scene; ++frames) {
        // The stop button is sought first, so the way back is taken only once no wheel can be
        // stopped or its button has had three taps.
        std::string button = FindButtonRunning(kStopOperation, taps);
        if (!button.empty()) {
            // The wheel at full speed is stopped at a moment of the run's seed: the prize varies.
            runner_.Play(engine::Random::Range(0, kMaxStopDelayFrames));
        } else {
            button = FindButtonRunning(kBackOperation, taps);
        }
        if (button.empty()) {
            runner_.Play(1);
            continue;
        }
        if (!Tap(button))
            break;
        ++taps[button];
        runner_.Play(kAfterTapFrames);  // a wheel slowing down, a screen changing
    }
    // Still in the scene when the passes ran out or a tap failed: loading the game scene directly
    // is the last resort.
    if (world.SceneName() == scene) {
        engine::Log::Info("LevelBot: no way through the scene " + scene + "; back to the game scene");
        line["left_scene"] = scene;
        world.LoadScene(kGameScene);
    }
    if (!PlayUntil([this] { return InGameSceneAndPlaying(); }, kMaxScreenFrames)) {
        line["error"] = "the game scene did not come back from " + scene;
        return false;
    }
    return true;
}

bool LevelBot::VisitCollectionForNewSkin(nlohmann::json& line) {
    std::string newest;
    // There is no early exit: the last owned item in list order counts as newest, whichever was
    // won last.
    for (const auto& item : GlobalDataScript::ItemObjList()) {
        if (item->GetFlg() == Velmora::ItemObjScript::GET_FLG_TRUE)
            newest = item->KeyName();
    }
    if (newest.empty() || newest == GlobalDataScript::SelectItemKeyName() || newest == lastSkinSelected_)
        return true;
    // Remembered before the attempt, so the same skin is not visited again before the next race,
    // even if the selection later differs.
    lastSkinSelected_ = newest;
    engine::Runtime& world = session_.Runtime();
    const std::string skins = FindButtonRunning(kCollectionOperation, {});
    if (skins.empty() || !Tap(skins) ||
        !PlayUntil([&] { return world.SceneName() == GlobalDataScript::SCENE_ITEM_COLLECTION; },
                   kMaxScreenFrames)) {
        line["error"] = "the skins button did not open the collection";
        return false;
    }
    runner_.Play(kSettleFrames);
    const std::string cell = std::string(kCollectionGrid) + "/Content/" + newest;
    if (!ScrollIntoView(cell) || !Tap(cell)) {
        line["error"] = "the collection does not show " + newest;
        return false;
    }
    // Read back from the game instead of repeating newest, so the line shows whether the tap took
    // effect.
    line["collection_selected"] = GlobalDataScript::SelectItemKeyName();
    const std::string back = FindButtonRunning(kBackOperation, {});
    if (back.empty() || !Tap(back) ||
        !PlayUntil([this] { return InGameSceneAndPlaying(); }, kMaxScreenFrames)) {
        line["error"] = "the collection did not go back to the game scene";
        return false;
    }
    return true;
}

bool LevelBot::ScrollIntoView(const std::string& cellPath) {
    engine::Runtime& world = session_.Runtime();
    for (int drags = 0; drags < 12; ++drags) {
        engine::SceneObject* cell = world.FindByPath(cellPath);
        engine::SceneObject* grid = world.FindByPath(kCollectionGrid);
        const engine::UiLayout& layout = world.GetService<engine::UiSystem>().Layout();
        const engine::UiElement* placedCell = cell ? layout.Find(cell) : nullptr;
        const engine::UiElement* placedGrid = grid ? layout.Find(grid) : nullptr;
        if (!placedCell || !placedGrid)
            return false;
        const engine::Vec2 centre = placedCell->rect.Center();
        const engine::ScreenRect& area = placedGrid->rect;
        if (area.Contains(centre) && placedCell->clip.Contains(centre))
            return true;
        // Up to 60 % of the grid's height at a time, toward the cell.
        const float reach = area.height * 0.6f;
        // Screen y grows upward, so a cell below the grid gives a positive step, an upward drag.
        // With a grid from y 0 to 1000 and a cell at -400, the distance is 900, cut to 600; if the
        // content follows the finger, the cell lands at 200, in view.
        const float step = std::clamp(area.Center().y - centre.y, -reach, reach);
        DragPointer(area.Center(), area.Center() + engine::Vec2(0.0f, step));
    }
    return false;
}

void LevelBot::DragPointer(const engine::Vec2& from, const engine::Vec2& to) {
    constexpr int kSteps = 8;
    constexpr int kHoldFrames = 12;  // 0.2 s: held still, the lift does not fling
    // Kept set from touch-down to lift, so the pilot cannot move the pointer in between. A drag
    // takes 24 frames: 1 down, 8 moving, 12 held, 1 up and 2 to settle.
    tapping_ = true;
    tapDown_ = true;
    tapAt_ = from;
    runner_.Play(1);
    for (int step = 1; step <= kSteps; ++step) {
        // The cast keeps the division in floats; in integers step / 8 would be 0 until the last
        // step. A 600 pixel drag moves 75 a frame and ends on the target.
        tapAt_ = from + (to - from) * (static_cast<float>(step) / kSteps);
        runner_.Play(1);
    }
    runner_.Play(kHoldFrames);
    tapDown_ = false;
    runner_.Play(1);
    tapping_ = false;
    runner_.Play(kSettleFrames);
}

std::string LevelBot::FindButtonRunning(const std::string& operation,
                                        const std::map<std::string, int>& taps) const {
    std::string found;
    engine::Runtime& world = session_.Runtime();
    engine::Vec2 centre;
    world.VisitActive([&](engine::SceneObject& object) {
        if (!found.empty())
            return;
        const auto* button = object.Get<engine::ButtonWidget>();
        if (!button)
            return;
        for (const std::string& bound : button->BoundOperations()) {
            auto tapped = taps.find(object.PathName());
            if (tapped != taps.end() && tapped->second >= kMaxTapsPerButton)
                continue;  // it does nothing for the bot
            // OnScreen resolves the path again, just as Tap will, so a path returned here is one
            // Tap can press at once.
            if (bound == operation && OnScreen(object.PathName(), centre)) {
                found = object.PathName();
                return;
            }
        }
    });
    return found;
}

nlohmann::json LevelBot::SavedState() {
    engine::PreferenceStore& store = engine::PreferenceStore::Current();
    nlohmann::json saved;
    // Read from the store, not from GlobalDataScript, so the line shows what the store holds. The
    // second argument is the value reported for a key that is absent.
    saved["level"] = store.GetInt("NowLevel", 1);
    saved["coins"] = store.GetInt("CoinCount", 0);
    saved["progress"] = store.GetInt("GameProgress", 0);
    saved["stars"] = store.GetInt("StarCount", 0);
    saved["selected_skin"] = store.GetString("SelectObj", "ItemObj1");
    // An explicit array prints as [] when no skin is owned; a default json value would print null.
    nlohmann::json owned = nlohmann::json::array();
    for (const auto& item : GlobalDataScript::ItemObjList()) {
        if (store.GetInt(item->KeyName(), 0) == 1)
            owned.push_back(item->KeyName());
    }
    saved["owned_skins"] = owned;
    return saved;
}
