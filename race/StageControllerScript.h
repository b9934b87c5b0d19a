#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"

class ParagliderScript;

// The race controller on the root object of every stage. It holds the two race-wide values every
// glider and course object reads without a reference to the controller of the current stage:
// whether the race has started, and how many boost rings the player has flown through.
//
// It runs one race on its stage: turns the sky, counts down and gives the start signal, spawns the
// computer gliders at the spawn points "NPCPos0", "NPCPos1", … with their pilot kind and checkpoint
// course, keeps the distance gauges of the player and of each rival up to date, pays coins by rank
// and holds the two rival speed adjustments (the half-way slow-down and the re-pacing to a new
// player speed). Every distance to the goal here is measured along the world z axis only.
class StageControllerScript : public engine::Behaviour {
public:
    // The race start state.
    enum class E_StartMode : int {
        NO_SATRT = 0,   // no race has started yet in this app run
        COUNTDOWN = 1,  // a race is counting down; gliders hang still
        START = 2,      // the start signal has been given
    };
    // The kinds of computer pilot, value for value those of ParagliderScript::E_AutoType.
    enum class E_AutoType : int { LOSER = 0, NORMAL = 1, RIVAL = 2 };

    static E_StartMode StartMode() { return startMode_; }
    static void SetStartMode(E_StartMode mode) { startMode_ = mode; }
    static int GetPointRingCount() { return _getPointRingCount; }
    static void SetGetPointRingCount(int count) { _getPointRingCount = count; }

    // Back to the values of a new app run; tests call it between cases.
    static void ResetStaticState() {
        startMode_ = E_StartMode::NO_SATRT;
        _getPointRingCount = 0;
    }

    void ReadFields(engine::FieldReader& fields) override;
    // Race set-up: countdown, gauges, rivals.
    void OnFirstFrame() override;
    // Sky, gauges and, once the race is on, the half-way check.
    void OnFrame() override;

    // Coins the player wins for finishing at `ranking` (1 = first).
    int CoinCalculation(int ranking) const;
    // Re-paces every rival to a new player speed.
    void NPCSpeedChange(float playerspeed);

    // Coins at stake in the race.
    int EntryCoin = 10;
    // Number of rivals, 0 to NPC_MAX_NUM.
    int EnemyNum = 0;

    // Read by tests and tools.
    float GetStartDistance() const { return StartDistance; }
    float GetNowDistance() const { return NowDistance; }
    const std::vector<float>& GetDisNPC() const { return DisNPC; }
    const std::vector<float>& GetGoalMiddlePos() const { return GoalMiddlePos; }
    const std::vector<bool>& GetNPCMiddleReachedFlg() const { return NPCMiddleReachedFlg; }
    engine::SceneObject* GetNPC(int index) const;
    // The rivals in spawn order, then the player's glider; null where a glider is gone.
    std::vector<ParagliderScript*> GetChara() const;
    bool GetSkyboxIsRotation() const { return SkyboxIsRotation; }

private:
    static constexpr int NPC_MAX_NUM = 5;
    static constexpr const char* NPC_PREFAB_PATH = "NPC/NPC";
    static constexpr const char* NPC_POS_PREFIX = "NPCPos";
    static constexpr const char* DISTANCE_GOAL_NAME = "DistanceGoal";
    static constexpr const char* DISTANCE_GOAL_NPC_PREFIX = "DistanceGoalNPC";
    static constexpr const char* IMG_COUNTDOWN_NAME = "ImgCountdown";
    static constexpr float GAUGE_MAX = 100.0f;
    static constexpr float SPAWN_SPEED = 5.0f;
    static constexpr float MIDDLE_SPREAD = 200.0f;
    static constexpr float SLOW_MIN = -8.0f;
    static constexpr float SLOW_MAX = -5.0f;
    static constexpr float PACE_MIN = 0.0f;
    static constexpr float PACE_MAX = 2.5f;
    static constexpr float SKY_DEGREES_PER_SECOND = 0.5f;

    static inline E_StartMode startMode_ = E_StartMode::NO_SATRT;
    static inline int _getPointRingCount = 0;

    void StartCountdown();
    void SpawnRivals();
    void GoalMiddleCheck();
    // Makes MaterialSkybox the scene's sky.
    void ApplySky();
    // Turns the sky about the vertical axis, its "_Rotation" kept within 0 to 360 degrees.
    void TurnSky(float degrees);
    float DistanceToGoal(const engine::SceneObject& glider) const;
    // Progress in percent from the start distance to the goal; a start level with the goal reads
    // 100 while the glider stays level with it and 0 once it has moved off.
    static float Progress(float startDistance, float nowDistance);
    // The rivals spawned, as far as EnemyNum still counts them.
    int Rivals() const;
    ParagliderScript* PlayerGlider() const;
    ParagliderScript* RivalGlider(int index) const;
    static void SetGaugeValue(const engine::ObjectRef& gauge, float value);

    // The stage's sky: the object of the stage that carries its SkyDome.
    engine::ObjectRef MaterialSkybox;
    bool SkyboxIsRotation = false;
    // Interface pieces of the game scene, held by object so a removed one reads as missing.
    engine::ObjectRef DistanceGoal;
    engine::ObjectRef Goal;
    engine::ObjectRef Player;
    float StartDistance = 0;
    float NowDistance = 0;
    std::array<engine::ObjectRef, NPC_MAX_NUM> DistanceGoalNPC{};
    std::vector<float> StartDistanceNPC;
    std::vector<float> NowDistanceNPC;
    std::vector<float> DisNPC;
    std::vector<engine::ObjectRef> NPCPos;
    std::vector<engine::ObjectRef> NPC;
    // The rivals' glider objects in spawn order, then the player's.
    std::vector<engine::ObjectRef> Chara;
    std::vector<E_AutoType> NPC_AutoType;
    std::vector<int> NPC_AutoTypeNormalCheckPointCourse;
    std::vector<float> NPCSpeed;
    engine::ObjectRef ImgCountdown;
    std::vector<float> GoalMiddlePos;
    std::vector<bool> NPCMiddleReachedFlg;
    bool MiddleFlg = false;
    std::vector<engine::ObjectRef> MiddleList;
};
