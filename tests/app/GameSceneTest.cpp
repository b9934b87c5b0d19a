// The real game scene, with the real resources, starts and plays cleanly.

#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/GameSession.h"
#include "engine/core/Log.h"
#include "engine/headless/HeadlessRunner.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiSystem.h"
#include "framework/GlobalDataScript.h"

namespace {

// Plays the real game scene headless and judges it by its error log, its session summary and the
// pictures its interface would draw. A LogCapture made before the session collects the lines, and
// this helper keeps the error ones, so comparing with an empty list prints the offending texts on
// failure. The HUD case instead builds the draw list after some frames and looks its pictures up
// by element path.
std::vector<std::string> ErrorLines(const engine::LogCapture& log) {
    std::vector<std::string> errors;
    for (const auto& line : log.Lines()) {
        if (line.level == engine::LogLevel::Error)
            errors.push_back(line.text);
    }
    return errors;
}

// Capture and session are new for each level, so an error is reported under the level that caused
// it, start-up included. The level is set before the first frame is played.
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

// One session and one capture serve all the skins, so the error check at the end covers the whole
// run without naming a skin.
TEST(GameScene, EverySkinFliesWithoutAnErrorLine) {
    engine::Log::SetEchoToStderr(false);
    engine::LogCapture log;
    GameSession session(GameSession::Options{});
    engine::HeadlessRunner runner(session.Runtime());
    runner.Play(1);
    for (int skin = 1; skin <= 36; ++skin) {
        Velmora::GlobalDataScript::SetSelectItemKeyName("ItemObj" + std::to_string(skin));
        // Selecting a skin is followed by the NEXT mode and two frames, after which the summary
        // must name the new one.
        Velmora::GlobalDataScript::SetGameMode(Velmora::GlobalDataScript::E_GAME_MODE::NEXT);
        runner.Play(2);
        EXPECT_EQ(session.Summary()["skin"], "ItemObj" + std::to_string(skin));
    }
    EXPECT_EQ(ErrorLines(log), std::vector<std::string>{});
}

// What the interface draws this frame, by the name of the element each picture belongs to.
std::map<std::string, engine::UiDrawCommand> DrawnPictures(engine::Runtime& world) {
    std::vector<engine::UiDrawCommand> commands;
    engine::UiDrawList::Build(world.GetService<engine::UiSystem>(), 1080, 1920, &commands);
    std::map<std::string, engine::UiDrawCommand> pictures;
    for (const auto& command : commands) {
        // Commands without an owning object have no path to be filed under. If an element draws
        // several pictures, the last one is kept.
        if (command.kind == engine::UiDrawCommand::Kind::Picture && command.object)
            pictures[command.object->PathName()] = command;
    }
    return pictures;
}

TEST(GameScene, TheHudShowsAMarkerForEachRivalOfTheStageAndAProgressMeterWithItsTrack) {
    engine::Log::SetEchoToStderr(false);
    // Stage 4 races two rivals: gauges 1 and 2 are in use, 3 to 5 are not.
    GameSession session(GameSession::Options{});
    Velmora::GlobalDataScript::SetNowLevel(4);
    engine::HeadlessRunner(session.Runtime()).Play(30);
    const auto drawn = DrawnPictures(session.Runtime());
    auto shown = [&](const std::string& path) { return drawn.count(path) == 1; };
    for (int n = 1; n <= 5; ++n) {
        SCOPED_TRACE(n);
        const std::string gauge = "Canvas/DistanceGoalNPC" + std::to_string(n);
        // Expected for n = 1 and 2, and expected absent for 3 to 5.
        EXPECT_EQ(shown(gauge + "/Marker"), n <= 2) << "a marker only for a rival in the race";
        // The path has no slash before "Track": it is a sibling of the gauge, not its child, so it
        // can show without the gauge.
        EXPECT_TRUE(shown(gauge + "Track")) << "every gauge keeps its track";
    }
    EXPECT_TRUE(shown("Canvas/DistanceGoal/Marker")) << "the player's own marker";

    // The progress meter: a track under the top bar, with the fill drawn over its left part.
    ASSERT_TRUE(shown("Canvas/TopBar") && shown("Canvas/Progress/ImgProgressTrack") &&
                shown("Canvas/Progress/ImgColorPresentBox"));
    const engine::ScreenRect bar = drawn.at("Canvas/TopBar").rect;
    const engine::UiDrawCommand& track = drawn.at("Canvas/Progress/ImgProgressTrack");
    const engine::UiDrawCommand& fill = drawn.at("Canvas/Progress/ImgColorPresentBox");
    // y runs up, so bar.y is the bar's lower edge and the track's top may touch it but not pass
    // it.
    EXPECT_LE(track.rect.Top(), bar.y) << "below the top bar, not under it";
    EXPECT_EQ(track.rect.x, fill.rect.x);
    // Both rects are the same width even with little progress: the amount is in the command's
    // `fill` fraction, not in its rect.
    EXPECT_EQ(track.rect.width, fill.rect.width);
    EXPECT_GT(track.color.a, 0.3f);
    EXPECT_EQ(track.fill, 1.0f) << "the whole track shows";
    // After 30 frames the race is barely under way, so the meter must not be full.
    EXPECT_LT(fill.fill, 1.0f);
}

}  // namespace
