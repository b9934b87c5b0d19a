// The real game scene, with the real resources, starts and plays cleanly.

#include <gtest/gtest.h>

#include "app/GameSession.h"
#include "engine/core/Log.h"
#include "engine/headless/HeadlessRunner.h"
#include "framework/GlobalDataScript.h"

namespace {

std::vector<std::string> ErrorLines(const engine::LogCapture& log) {
    std::vector<std::string> errors;
    for (const auto& line : log.Lines()) {
        if (line.level == engine::LogLevel::Error)
            errors.push_back(line.text);
    }
    return errors;
}

TEST(GameScene, EveryStageStartsWithoutAnErrorLine) {
    engine::Log::SetEchoToStderr(false);
    for (int level = 1; level <= 5; ++level) {
        SCOPED_TRACE(level);
        engine::LogCapture log;
        GameSession session(GameSession::Options{});
        Velmora::GlobalDataScript::SetNowLevel(level);
        ASSERT_TRUE(session.Started());
        engine::HeadlessRunner(session.Runtime()).Play(120);
        EXPECT_EQ(ErrorLines(log), std::vector<std::string>{});
        EXPECT_EQ(session.Summary()["stage"], "Stage/Stage" + std::to_string(level));
    }
}

TEST(GameScene, EverySkinFliesWithoutAnErrorLine) {
    engine::Log::SetEchoToStderr(false);
    engine::LogCapture log;
    GameSession session(GameSession::Options{});
    engine::HeadlessRunner runner(session.Runtime());
    runner.Play(1);
    for (int skin = 1; skin <= 36; ++skin) {
        Velmora::GlobalDataScript::SetSelectItemKeyName("ItemObj" + std::to_string(skin));
        Velmora::GlobalDataScript::SetGameMode(Velmora::GlobalDataScript::E_GAME_MODE::NEXT);
        runner.Play(2);
        EXPECT_EQ(session.Summary()["skin"], "ItemObj" + std::to_string(skin));
    }
    EXPECT_EQ(ErrorLines(log), std::vector<std::string>{});
}

}  // namespace
