/*
 * Fills the result table once on the first frame, then waits for a tap or a timer to settle the
 * race. OnFirstFrame copies the goal line's finishing order into the rows and keeps the player's
 * rank and payout in Victory and TotalCoin, which ClearResult later reads to choose between paying
 * and forfeiting. Both closing routes end in ClearResult. If the stage controller or goal is not
 * found, Victory stays 0 and closing counts as a failed race.
 */
#include "ResultScript.h"

#include <algorithm>
#include <vector>

#include "GoalScript.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/ui/ImageWidget.h"
#include "engine/ui/TextWidget.h"
#include "engine/ui/UiSystem.h"
#include "framework/GlobalDataScript.h"
#include "race/PlayerCameraScript.h"
#include "race/StageControllerScript.h"
#include "services/analytics/GAManagerScript.h"

using engine::SceneObject;
using Velmora::GlobalDataScript;

namespace {

const engine::Color kPlayerRowColor{1.0f, 0.8835707f, 0.0f, 1.0f};
constexpr int kBonusLevelStep = 5;

// Gives null both for an unset reference and for an object without that widget, so callers need a
// single test.
template <class Widget>
Widget* WidgetOn(const engine::ObjectRef& object) {
    return object ? object->Get<Widget>() : nullptr;
}

template <class Widget>
void ShowWidget(const engine::ObjectRef& object) {
    if (SceneObject* o = object.Get()) {
        o->SetActive(true);
        if (Widget* widget = o->Get<Widget>())
            widget->SetEnabled(true);
    }
}

void SendProgression(const char* progression) {
    if (GAManagerScript::instance)
        GAManagerScript::instance->GACompleteEventSend(progression);
}

void SetText(const engine::ObjectRef& object, const std::string& text) {
    if (auto* label = WidgetOn<engine::TextWidget>(object))
        label->SetText(text);
}

// Reads through a vector so the list may have any length: with N = 5, three entries leave slots 3
// and 4 untouched, and a sixth entry is dropped.
template <size_t N>
void ReadRow(engine::FieldReader& fields, const char* name, std::array<engine::ObjectRef, N>& row) {
    std::vector<engine::ObjectRef> refs;
    fields.Read(name, refs);
    for (size_t i = 0; i < N && i < refs.size(); ++i)
        row[i] = refs[i];
}

}  // namespace

void ResultScript::ReadFields(engine::FieldReader& fields) {
    ReadRow(fields, "Ranking", Ranking);
    ReadRow(fields, "GoalTime", GoalTime);
    ReadRow(fields, "Line", Line);
    fields.Read("TxtCoinNum", TxtCoinNum);
    fields.Read("TxtPointRingNum", TxtPointRingNum);
    fields.Read("TxtTotalNum", TxtTotalNum);
}

void ResultScript::OnFirstFrame() {
    SceneObject* camera = FindWithTag("MainCamera");
    PlayerCamera = camera ? camera->Get<PlayerCameraScript>() : nullptr;
    Victory = 0;
    TotalCoin = 0;
    OnceAutoResultFlg = false;

    SceneObject* stage = FindWithTag("Stage");
    StageController = stage ? stage->Get<StageControllerScript>() : nullptr;
    SceneObject* goal = FindWithTag("Goal");
    Goal = goal ? goal->Get<GoalScript>() : nullptr;
    if (!StageController || !Goal) {
        engine::Log::Error("The result panel found no race controller or goal line; it shows no rows");
        return;
    }

    // One row per enemy plus the player's, capped at ROW_MAX: 3 enemies give min(3, 4) + 1 = 4
    // rows, 9 give min(9, 4) + 1 = 5.
    const int rows = std::min(StageController->EnemyNum, ROW_MAX - 1) + 1;
    for (int i = 0; i < rows; ++i) {
        ShowWidget<engine::TextWidget>(Ranking[i]);
        ShowWidget<engine::TextWidget>(GoalTime[i]);
        ShowWidget<engine::ImageWidget>(Line[i]);
    }
    // The goal's three lists are read by one index and bounded by Tag's size, so they must stay
    // parallel. Rows beyond the finishers keep their template text.
    for (int i = 0; i < rows && i < static_cast<int>(Goal->Tag.size()); ++i) {
        SetText(Ranking[i], Goal->Ranking[i]);
        SetText(GoalTime[i], Goal->GoalTime[i]);
        if (Goal->Tag[i] != "Player")
            continue;
        for (const engine::ObjectRef* label : {&Ranking[i], &GoalTime[i]}) {
            if (auto* text = WidgetOn<engine::TextWidget>(*label))
                text->SetColor(kPlayerRowColor);
        }
        SetText(TxtCoinNum, std::to_string(GlobalDataScript::TempCoin()));
        SetText(TxtPointRingNum, std::to_string(StageControllerScript::GetPointRingCount()));
        SetText(TxtTotalNum, std::to_string(StageController->CoinCalculation(i + 1)));
        // Ranks start at 1, so index 0 becomes Victory 1, the value ClearResult takes as a win.
        Victory = i + 1;
        TotalCoin = StageController->CoinCalculation(i + 1);
    }
}

void ResultScript::OnFrame() {
    // ClearResult moves the mode off PLAY, so this test also ends input handling once the result
    // is settled.
    if (GlobalDataScript::GameMode() != GlobalDataScript::E_GAME_MODE::PLAY)
        return;
    if (engine::Input::PointerPressed() && !PointerOverInterface())
        ClearResult();
    if (PlayerCamera && PlayerCamera->GoalCameraMoveFinishFlg() && !OnceAutoResultFlg) {
        // Raised before scheduling, so later frames with the camera still arrived do not queue
        // another close.
        OnceAutoResultFlg = true;
        Schedule("ClearResult", AUTO_RESULT_DELAY, [this] { ClearResult(); });
    }
}

bool ResultScript::PointerOverInterface() const {
    return engine::UiSystem::IsPointerOverElement();
}

int ResultScript::EntryCoin() const {
    return StageController ? StageController->EntryCoin : 0;
}

void ResultScript::ClearResult() {
    // A tap and the automatic close can fall in the same frame; the result is decided once.
    if (cleared_)
        return;
    cleared_ = true;
    if (Victory == 1) {
        GlobalDataScript::SetTempCoin(TotalCoin);
        // Level 10 gives 10 % 5 = 0 and ends as BONUS_CLEAR; level 7 gives 2 and ends as CLEAR.
        GlobalDataScript::SetGameMode(GlobalDataScript::NowLevel() % kBonusLevelStep == 0
                                          ? GlobalDataScript::E_GAME_MODE::BONUS_CLEAR
                                          : GlobalDataScript::E_GAME_MODE::CLEAR);
        SendProgression("Clear");
    } else {
        GlobalDataScript::SetTempCoin(0);
        // A lost race drops the picked-up coins but adds the entry coins to the balance,
        // saturating instead of wrapping at the top of the range.
        GlobalDataScript::SetCoinCount(engine::SaturatingAdd(GlobalDataScript::CoinCount(), EntryCoin()));
        GlobalDataScript::SetGameMode(GlobalDataScript::E_GAME_MODE::FAILED);
        SendProgression("Failed");
    }
    Remove(Object());
}
