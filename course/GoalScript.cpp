/*
 * Runs the race clock, fills the finishing table and shows the result panel. Arrivals come in
 * through OnTriggerEntered and take the next free slot of Ranking, GoalTime and Tag, three columns
 * that share one index. The player's crossing stops the clock and draws invented times for the
 * rivals still flying; the next OnFrame of a started race writes these into the empty slots, which
 * brings GoalCount up to Slots() and so opens the panel in play mode. A recorded glider is frozen
 * in two stages: the body at once, the volumes on the next OnFrame.
 */
#include "GoalScript.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/physics/CollisionVolume.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/ui/ImageWidget.h"
#include "engine/ui/TextWidget.h"
#include "framework/GlobalDataScript.h"
#include "race/StageControllerScript.h"

using engine::SceneObject;
using Velmora::GlobalDataScript;

namespace {

constexpr long long kHundredthsPerSecond = 100;

long long Hundredths(float seconds) {
    // Rounds to the nearest hundredth: 7.256 s becomes 726, which TextOf writes as 0:07:26 for
    // minute 0.
    return std::llround(static_cast<double>(seconds) * kHundredthsPerSecond);
}

std::string TextOf(int minute, long long hundredths) {
    if (hundredths < 0)
        hundredths = 0;
    char text[48];
    std::snprintf(text, sizeof text, "%d:%02lld:%02lld", minute, hundredths / kHundredthsPerSecond,
                  hundredths % kHundredthsPerSecond);
    return text;
}

}  // namespace

std::string GoalScript::TimeText(int minute, float seconds) {
    return TextOf(minute, Hundredths(seconds));
}

void GoalScript::ReadFields(engine::FieldReader& fields) {
    fields.Read("ResultPrefab", ResultPrefab);
    fields.Read("TxtPlayerRankingPrefab", TxtPlayerRankingPrefab);
    fields.Read("Ranking", Ranking);
    fields.Read("GoalTime", GoalTime);
    fields.Read("Tag", Tag);
}

void GoalScript::OnFirstFrame() {
    SceneObject* stage = Object()->Root();
    StageController = stage ? stage->Get<StageControllerScript>() : nullptr;
    if (!StageController)
        engine::Log::Error(Object()->PathName() + ": the goal found no race controller on its stage");
    OnceFlg = true;
    CalculationFlg = true;
    // The table needs a slot per finisher; slots beyond the ones given start empty.
    const size_t slots = static_cast<size_t>(std::max(Slots(), 0));
    // The columns only grow, so longer lists from a template keep their extra entries.
    for (std::vector<std::string>* column : {&Ranking, &GoalTime, &Tag}) {
        if (column->size() < slots)
            column->resize(slots);
    }
    TxtElapsedTime = FindByName("TxtElapsedTime");
    if (auto* label = TxtElapsedTime ? TxtElapsedTime->Get<engine::TextWidget>() : nullptr) {
        label->SetText(TimeText(Minute, TxtTime));
    } else {
        engine::Log::Error("The goal found no race clock label named TxtElapsedTime");
    }
}

int GoalScript::Slots() const {
    return (StageController ? StageController->EnemyNum : 0) + 1;
}

void GoalScript::SetClock(int minute, float seconds) {
    Minute = minute;
    TxtTime = seconds;
}

// Not a plain read: it also moves the clock on by one delta, carrying a full minute over, so
// RecordArrival moves it too.
std::string GoalScript::GetGoalTime() {
    TxtTime += engine::Time::Delta();
    if (TxtTime >= SECONDS_PER_MINUTE) {
        Minute += 1;
        TxtTime -= SECONDS_PER_MINUTE;
    }
    return TimeText(Minute, TxtTime);
}

void GoalScript::OnFrame() {
    // Placed before the start check, so volumes queued by Freeze are switched off whatever the
    // start mode.
    SwitchOffFrozenVolumes();
    if (StageControllerScript::StartMode() != StageControllerScript::E_StartMode::START)
        return;
    auto* label = TxtElapsedTime ? TxtElapsedTime->Get<engine::TextWidget>() : nullptr;
    if (!PlayerGoalFlg) {
        const std::string clock = GetGoalTime();
        if (label)
            label->SetText(clock);
    }
    if (PlayerGoalFlg && CalculationFlg)
        CompleteTable();
    if (GlobalDataScript::GameMode() == GlobalDataScript::E_GAME_MODE::PLAY && GoalCount == Slots() &&
        OnceFlg) {
        if (label)
            label->SetText(PlayerGoalTime);
        ShowResult();
    }
}

void GoalScript::CompleteTable() {
    CalculationFlg = false;
    const int slots = Slots();
    // With 4 slots and the player second, GoalCount is 2 here: slots 2 and 3 get ranks 3 and 4 and
    // the times ForecastingTime[2] and ForecastingTime[3]. The player or an earlier rival holds
    // slot 0, so the empty ForecastingTime[0] goes unused.
    for (int k = 0; k < slots && k < static_cast<int>(Ranking.size()); ++k) {
        if (Ranking[k].empty()) {
            GoalCount += 1;
            Ranking[k] = std::to_string(GoalCount);
        }
        if (GoalTime[k].empty() && k < static_cast<int>(ForecastingTime.size()))
            GoalTime[k] = ForecastingTime[k];
        if (Tag[k].empty())
            Tag[k] = "NPC";
    }
    GoalCount = slots;
}

void GoalScript::ShowResult() {
    // Cleared before the template check, so a missing template is logged once and not on each
    // frame.
    OnceFlg = false;
    if (ResultPrefab.empty()) {
        engine::Log::Error(Object()->PathName() + ": the goal has no result panel template");
        return;
    }
    SceneObject* canvas = FindByName("Canvas");
    if (!canvas)
        engine::Log::Error("The goal found no Canvas for the result panel; showing it at the top level");
    Temp = Instantiate(ResultPrefab, canvas);
}

void GoalScript::OnRemove() {
    // The panel hangs under the canvas or at the top level, not under the goal, so the goal has to
    // remove it explicitly.
    if (SceneObject* panel = Temp.Get())
        Remove(panel);
}

void GoalScript::OnTriggerEntered(const engine::Contact& contact) {
    SceneObject* other = contact.other;
    // A frozen glider keeps its volumes until the next OnFrame and may touch the trigger again;
    // this keeps it from taking a second slot.
    if (!other || AlreadyFrozen(*other))
        return;
    const bool isPlayer = other->CompareTag("Player");
    const bool isRival = other->CompareTag("NPC");
    if (GoalCount < Slots()) {
        if (PlayerGoalFlg)
            return;  // until the table is completed on the next frame step
        if (isPlayer) {
            PlayerCrossed(*other);
        } else if (isRival) {
            RecordArrival(*other);
            Freeze(*other);
        }
    } else if (isRival) {
        // The table is full: a late rival is halted but gets no entry.
        Freeze(*other);
    }
}

void GoalScript::RecordArrival(SceneObject& glider) {
    const int slot = GoalCount;
    if (slot >= static_cast<int>(Ranking.size()) || slot >= static_cast<int>(GoalTime.size()) ||
        slot >= static_cast<int>(Tag.size())) {
        engine::Log::Error(Object()->PathName() + ": the ranking table has no slot " + std::to_string(slot));
        return;
    }
    GoalCount += 1;
    Ranking[slot] = std::to_string(GoalCount);
    GoalTime[slot] = GetGoalTime();
    Tag[slot] = glider.Tag();
}

void GoalScript::PlayerCrossed(SceneObject& player) {
    PlayerGoalFlg = true;
    coinsAtPlayerGoal_ = GlobalDataScript::TempCoin();
    RecordArrival(player);
    const int rank = GoalCount;
    PlayerGoalTime = rank > 0 && rank <= static_cast<int>(GoalTime.size()) ? GoalTime[rank - 1] : "";
    // Has to follow RecordArrival, which moves the clock on: Minute and TxtTime now match the
    // player's recorded time.
    GoalTimePrediction(Minute, TxtTime);
    Freeze(player);
    if (TxtPlayerRankingPrefab.empty())
        return;
    SceneObject* badge = Instantiate(TxtPlayerRankingPrefab, &player);
    TempPlayerRanking = badge;
    PlayerRanking = badge ? badge->GetInChildren<engine::ImageWidget>(true) : nullptr;
    if (PlayerRanking)
        PlayerRanking->SetPicture(RANK_PICTURE_PREFIX + std::to_string(rank));
}

void GoalScript::GoalTimePrediction(int minute, float txttime) {
    const int rivals = Slots() - 1;
    // The player's own time at the clock's resolution: each prediction is compared with what the
    // player sees, so that none can read the same as the player's time.
    const long long playerHundredths = Hundredths(txttime);
    std::vector<std::pair<int, long long>> predictions;
    for (int i = 0; i < rivals; ++i) {
        int m = minute <= 0 ? engine::Random::Range(0, 2) : engine::Random::Range(minute, minute + 3);
        // For a player time of 1:50:00, a draw of m = 2 with 10.00 s compares 5100 with 1200 and
        // becomes 3:10:00, while m = 1 with 55.00 s compares 5100 with 5600 and stays 1:55:00. At
        // minute 0 adding the minute would change nothing, so m goes up by one instead.
        const long long s = Hundredths(engine::Random::Range(0.0f, PREDICTION_SECONDS_MAX));
        // Minutes and seconds added as plain numbers, as the clock's two parts.
        if (minute * kHundredthsPerSecond + playerHundredths >= s + m * kHundredthsPerSecond)
            m = minute == 0 ? m + 1 : m + minute;
        predictions.emplace_back(m, s);
    }
    std::sort(predictions.begin(), predictions.end());
    // Index 0 stays empty and the sorted times start at 1, in line with the table's slots, so a
    // later rank reads a later time.
    ForecastingTime.assign(rivals + 1, std::string());
    for (int i = 0; i < rivals; ++i)
        ForecastingTime[i + 1] = TextOf(predictions[i].first, predictions[i].second);
}

void GoalScript::Freeze(SceneObject& glider) {
    frozen_.push_back(&glider);
    if (auto* body = glider.Get<engine::PhysicsBody>())
        body->SetKinematic(true);
    // Only queued, since Freeze runs inside a contact callback; SwitchOffFrozenVolumes does the
    // switching on the next frame step.
    volumesToSwitchOff_.push_back(&glider);
}

void GoalScript::SwitchOffFrozenVolumes() {
    for (const engine::ObjectRef& ref : volumesToSwitchOff_) {
        if (SceneObject* glider = ref.Get()) {
            for (engine::CollisionVolume* volume : glider->GetAll<engine::CollisionVolume>())
                volume->SetEnabled(false);
        }
    }
    volumesToSwitchOff_.clear();
}

bool GoalScript::AlreadyFrozen(const SceneObject& glider) const {
    return std::any_of(frozen_.begin(), frozen_.end(),
                       [&glider](const engine::ObjectRef& ref) { return ref.Get() == &glider; });
}
