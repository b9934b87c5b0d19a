#pragma once

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"

namespace engine {
class ImageWidget;
}
class StageControllerScript;

// The finish line: a trigger volume tagged "Goal" under the stage. It runs the race clock shown in
// the label "TxtElapsedTime", records each glider that crosses in a ranking table (rank text, time
// text, tag), freezes gliders where they crossed, puts a rank badge over the player's glider and,
// once the player has crossed, completes the table for the computer gliders still in the air with
// predicted times, all later than the player's. It then creates the race result panel under
// "Canvas", which reads the table.
//
// Times read as minutes, ":", and seconds with two digits and two decimals, the decimal point
// also written ":" (7.45 seconds reads 0:07:45).
class GoalScript : public engine::Behaviour {
public:
    static constexpr int TABLE_SIZE = 20;

    void ReadFields(engine::FieldReader& fields) override;
    void OnFirstFrame() override;
    void OnFrame() override;
    void OnRemove() override;
    void OnTriggerEntered(const engine::Contact& contact) override;

    // The time text of `minute` minutes and `seconds` seconds.
    static std::string TimeText(int minute, float seconds);

    // The ranking table, slot k for the k-th finisher; an empty text marks a free slot.
    std::vector<std::string> Ranking = std::vector<std::string>(TABLE_SIZE);
    std::vector<std::string> GoalTime = std::vector<std::string>(TABLE_SIZE);
    std::vector<std::string> Tag = std::vector<std::string>(TABLE_SIZE);

    // Read by tests, tools and the session summary.
    int GetGoalCount() const { return GoalCount; }
    bool GetPlayerGoalFlg() const { return PlayerGoalFlg; }
    const std::string& GetPlayerGoalTime() const { return PlayerGoalTime; }
    const std::vector<std::string>& GetForecastingTime() const { return ForecastingTime; }
    engine::SceneObject* GetResultPanel() const { return Temp.Get(); }
    engine::SceneObject* GetPlayerRankingBadge() const { return TempPlayerRanking.Get(); }
    int GetMinute() const { return Minute; }
    float GetTxtTime() const { return TxtTime; }
    // The coins the player had picked up when crossing the line (0 before).
    int GetCoinsAtPlayerGoal() const { return coinsAtPlayerGoal_; }
    // Sets the race clock; for tests and tools.
    void SetClock(int minute, float seconds);

private:
    static constexpr float SECONDS_PER_MINUTE = 60.0f;
    static constexpr float PREDICTION_SECONDS_MAX = 59.9f;
    static constexpr const char* RANK_PICTURE_PREFIX = "Ranking/rank";

    // Advances the clock by one frame time and returns its text.
    std::string GetGoalTime();
    // Fills ForecastingTime with one predicted time per computer glider, sorted, after an empty entry.
    void GoalTimePrediction(int minute, float txttime);
    void RecordArrival(engine::SceneObject& glider);
    void PlayerCrossed(engine::SceneObject& player);
    // Stops a glider where it crossed: its body turns kinematic at once; its own volumes are
    // switched off on this goal's next frame step, so every behaviour touching the line this
    // physics step still hears of the crossing.
    void Freeze(engine::SceneObject& glider);
    void SwitchOffFrozenVolumes();
    void CompleteTable();
    void ShowResult();
    int Slots() const;
    bool AlreadyFrozen(const engine::SceneObject& glider) const;

    StageControllerScript* StageController = nullptr;
    int GoalCount = 0;
    bool OnceFlg = true;
    std::string ResultPrefab;
    engine::ObjectRef Temp;
    float TxtTime = 0;
    int Minute = 0;
    std::string TxtPlayerRankingPrefab;
    engine::ObjectRef TempPlayerRanking;
    engine::ImageWidget* PlayerRanking = nullptr;
    bool CalculationFlg = true;
    engine::ObjectRef TxtElapsedTime;
    std::string PlayerGoalTime;
    bool PlayerGoalFlg = false;
    std::vector<std::string> ForecastingTime;
    std::vector<engine::ObjectRef> frozen_;
    std::vector<engine::ObjectRef> volumesToSwitchOff_;
    int coinsAtPlayerGoal_ = 0;
};
