// The scripted pilot's race on each of the five stages, pinned: rank, time, rings, coins, the
// level-end state, the best rival's real finish, how many frames the race took and where the
// player's glider ended. The engine's physics and frame loop may get faster, but they must compute
// the same races; a deliberate change to a stage or to the flight rules updates this table.

#include <cstdio>
#include <string>

#include <gtest/gtest.h>

#include "app/GameSession.h"
#include "app/RaceBot.h"
#include "app/RivalFinishWatch.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/headless/HeadlessRunner.h"
#include "framework/GlobalDataScript.h"

namespace {

struct PinnedRace {
    int stage;
    int rank;
    const char* raceTime;
    int rings;
    int coinsPicked;
    int tempCoin;
    const char* gameMode;
    double bestRivalSeconds;
    int frames;
    float x, y, z;  // the player's glider at the end
};

// What ./play --headless --bot --stage N prints (seed 1, 60 frames per second).
const PinnedRace kPinned[] = {
    {1, 1, "0:32:67", 5, 9, 29, "CLEAR", 34.83, 3305, 0.105516642f, 204.816177f, 2401.37646f},
    {2, 1, "0:29:85", 2, 4, 24, "CLEAR", 32.10, 2340, -0.391669154f, 200.067886f, 1997.90942f},
    {3, 1, "0:43:32", 2, 4, 24, "CLEAR", 45.10, 3852, -0.461319149f, 199.737396f, 2797.52856f},
    {4, 1, "0:28:17", 2, 4, 24, "CLEAR", 30.37, 2239, -0.399755001f, 200.090805f, 1897.87488f},
    {5, 1, "0:51:69", 2, 4, 24, "CLEAR", 52.55, 4172, -0.506553411f, 199.521698f, 3297.29907f},
};

class BotRacesTest : public ::testing::TestWithParam<PinnedRace> {
protected:
    void SetUp() override {
        engine::Log::SetEchoToStderr(false);
        engine::Resources::ClearTemplateTexts();
        engine::Resources::ClearSearchFolders();
    }
};

// The race as ./play --headless --bot flies it: until the level end is decided and every rival is
// across (or two minutes of race have passed).
TEST_P(BotRacesTest, TheScriptedPilotFliesTheRaceItAlwaysHas) {
    const PinnedRace& pinned = GetParam();
    GameSession::Options options;
    options.seed = 1;
    GameSession session(options);
    ASSERT_TRUE(session.Started());
    Velmora::GlobalDataScript::SetStageNum(pinned.stage);
    engine::HeadlessRunner runner(session.Runtime(), 1.0f / 60.0f);
    RaceBot bot(session.Runtime());
    bot.Attach(runner);
    RivalFinishWatch watch(session.Runtime());
    auto decided = [] {
        return Velmora::GlobalDataScript::GameMode() != Velmora::GlobalDataScript::E_GAME_MODE::PLAY;
    };
    while (runner.FramesPlayed() < 300 * 60 &&
           !(decided() && (watch.AllFinished() || watch.RaceSeconds() >= 120))) {
        runner.Play(1);
        watch.AfterFrame();
    }
    const nlohmann::json summary = session.Summary();
    EXPECT_EQ(summary["rank"], pinned.rank);
    EXPECT_EQ(summary["race_time"], pinned.raceTime);
    EXPECT_EQ(summary["rings"], pinned.rings);
    EXPECT_EQ(summary["coins_picked"], pinned.coinsPicked);
    EXPECT_EQ(summary["temp_coin"], pinned.tempCoin);
    EXPECT_EQ(summary["game_mode"], pinned.gameMode);
    EXPECT_NEAR(watch.BestRivalSeconds(), pinned.bestRivalSeconds, 0.006);
    EXPECT_EQ(runner.FramesPlayed(), pinned.frames);
    const auto& position = summary["player_position"];
    ASSERT_TRUE(position.is_array() && position.size() == 3);
    EXPECT_NEAR(position[0].get<float>(), pinned.x, 1e-4f);
    EXPECT_NEAR(position[1].get<float>(), pinned.y, 1e-4f);
    EXPECT_NEAR(position[2].get<float>(), pinned.z, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Stages, BotRacesTest, ::testing::ValuesIn(kPinned),
                         [](const auto& info) { return "Stage" + std::to_string(info.param.stage); });

}  // namespace
