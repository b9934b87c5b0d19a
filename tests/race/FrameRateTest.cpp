// The same race at any frame rate: the scripted pilot's rank and time on the first stage at 20, 30,
// 60 and 120 frames per second, and a glider at 10 frames per second flying on through the first
// boost ring instead of being held in its pull.

#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "app/GameSession.h"
#include "app/RaceBot.h"
#include "course/GoalScript.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/headless/HeadlessRunner.h"
#include "framework/GlobalDataScript.h"
#include "race/GameMainScript.h"
#include "race/StageControllerScript.h"

namespace {

constexpr double kMaxRaceSeconds = 120;

double Seconds(const std::string& text) {
    const size_t first = text.find(':');
    const size_t second = text.find(':', first + 1);
    if (first == std::string::npos || second == std::string::npos)
        return -1;
    return std::atof(text.substr(0, first).c_str()) * 60 +
           std::atof(text.substr(first + 1, second - first - 1).c_str()) +
           std::atof(text.substr(second + 1).c_str()) / 100;
}

struct Outcome {
    int rank = -1;
    double seconds = -1;
};

class FrameRateTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetEchoToStderr(false);
        engine::Resources::ClearTemplateTexts();
        engine::Resources::ClearSearchFolders();
    }
    // Stage 1 at `fps`, flown by `pilot` until the player crosses the line.
    Outcome Fly(int fps, RaceBot::Pilot pilot) {
        GameSession session(GameSession::Options{});
        Velmora::GlobalDataScript::SetStageNum(1);
        engine::HeadlessRunner runner(session.Runtime(), 1.0f / static_cast<float>(fps));
        RaceBot bot(session.Runtime(), pilot);
        bot.Attach(runner);
        runner.Play(1);
        auto* goal = session.Runtime().FindComponent<GoalScript>();
        if (!goal)
            return {};
        runner.PlayUntil([&] { return goal->GetPlayerGoalFlg(); }, static_cast<int>(kMaxRaceSeconds * fps));
        const nlohmann::json summary = session.Summary();
        if (!summary["rank"].is_number())
            return {};
        return {summary["rank"].get<int>(), Seconds(summary["race_time"].get<std::string>())};
    }
};

TEST_F(FrameRateTest, TheScriptedPilotFliesTheSameRaceAtTwentyToAHundredAndTwentyFps) {
    const Outcome reference = Fly(60, RaceBot::Pilot::Good);
    ASSERT_EQ(reference.rank, 1);
    for (int fps : {20, 30, 120}) {
        SCOPED_TRACE(fps);
        const Outcome outcome = Fly(fps, RaceBot::Pilot::Good);
        EXPECT_EQ(outcome.rank, reference.rank);
        EXPECT_NEAR(outcome.seconds, reference.seconds, reference.seconds * 0.03);
    }
}

TEST_F(FrameRateTest, AGliderAtTenFpsFliesOnThroughTheFirstRing) {
    GameSession session(GameSession::Options{});
    Velmora::GlobalDataScript::SetStageNum(1);
    constexpr int kFps = 10;
    engine::HeadlessRunner runner(session.Runtime(), 1.0f / kFps);
    RaceBot straight(session.Runtime(), RaceBot::Pilot::Straight);
    straight.Attach(runner);
    runner.Play(1);
    engine::SceneObject* stage = session.Runtime().FindComponent<GameMainScript>()->LevelStage();
    engine::SceneObject* ring = stage->FindChild("Pickups/PointRing1");
    engine::SceneObject* player = stage->FindChild("Player");
    ASSERT_TRUE(ring && player);
    ASSERT_GT(ring->Position().z, player->Position().z);
    runner.PlayUntil(
        [] { return StageControllerScript::StartMode() == StageControllerScript::E_StartMode::START; },
        10 * kFps);
    // The ring lies 100 ahead, on the line the glider flies with no input: under two seconds away.
    runner.Play(4 * kFps);
    EXPECT_EQ(StageControllerScript::GetPointRingCount(), 1) << "flown through once";
    EXPECT_GT(player->Position().z, ring->Position().z + 100) << "and well on beyond it";
}

}  // namespace
