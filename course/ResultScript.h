#pragma once

#include <array>

#include "engine/core/Behaviour.h"

class GoalScript;
class PlayerCameraScript;
class StageControllerScript;

// The race result panel, created by the goal line under "Canvas" once the ranking table is
// complete. It lists up to five finishers with their times, highlights the player's row, shows
// the coins picked up, the boost rings passed and what the player's rank pays, and decides the
// level's end: only first place clears it. It closes on a tap outside the interface elements, or
// one second after the goal camera has arrived, by setting the level-end state.
class ResultScript : public engine::Behaviour {
public:
    static constexpr int ROW_MAX = 5;

    void ReadFields(engine::FieldReader& fields) override;
    void OnFirstFrame() override;
    void OnFrame() override;

    // Ends the result: pays or forfeits the race's coins, sets the level-end state and removes
    // the panel. Only the first call acts.
    void ClearResult();

    // Read by tests and tools.
    int GetVictory() const { return Victory; }
    int GetTotalCoin() const { return TotalCoin; }
    bool GetOnceAutoResultFlg() const { return OnceAutoResultFlg; }

private:
    static constexpr float AUTO_RESULT_DELAY = 1.0f;

    // Whether the primary pointer is over an interface element (such touches are the interface's).
    bool PointerOverInterface() const;
    int EntryCoin() const;

    StageControllerScript* StageController = nullptr;
    GoalScript* Goal = nullptr;
    std::array<engine::ObjectRef, ROW_MAX> Ranking{};
    std::array<engine::ObjectRef, ROW_MAX> GoalTime{};
    std::array<engine::ObjectRef, ROW_MAX> Line{};
    engine::ObjectRef TxtCoinNum;
    engine::ObjectRef TxtPointRingNum;
    engine::ObjectRef TxtTotalNum;
    int Victory = 0;
    int TotalCoin = 0;
    PlayerCameraScript* PlayerCamera = nullptr;
    bool OnceAutoResultFlg = false;
    bool cleared_ = false;
};
