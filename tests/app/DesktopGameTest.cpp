// The game in a real desktop window (under an X server: Xvfb when there is no display), steered
// with a real mouse: a drag after the start signal turns and climbs the glider and the chase
// camera follows it; after a race the clear screen's buttons, clicked, fly coins into the counter
// and start the next level.

#include <string>

#include <gtest/gtest.h>

#include "app/GameWindowFixture.h"
#include "app/RaceBot.h"
#include "engine/core/Input.h"
#include "engine/headless/HeadlessRunner.h"
#include "engine/ui/UiSystem.h"
#include "framework/CoinGetAnimScript.h"
#include "framework/GlobalDataScript.h"
#include "framework/UICoinScript.h"
#include "race/StageControllerScript.h"

namespace {

class DesktopGameTest : public testing_support::GameWindowFixture {
protected:
    DesktopGameTest() : GameWindowFixture("steering test") {}
    float Attitude(int axis) const { return session_->Summary()["player_attitude"][axis].get<float>(); }
    // Clicks the middle of an interface element, as laid out in the 540 x 960 window.
    void Click(const std::string& path) {
        engine::SceneObject* object = session_->Runtime().FindByPath(path);
        ASSERT_NE(object, nullptr) << path << " is shown";
        const engine::UiElement* placed =
            session_->Runtime().GetService<engine::UiSystem>().Layout().Find(object);
        ASSERT_NE(placed, nullptr) << path << " is laid out";
        const engine::Vec2 centre = placed->rect.Center();  // window pixels, origin bottom left
        const int x = static_cast<int>(centre.x);
        const int y = engine::Input::ScreenHeight() - static_cast<int>(centre.y);
        Mouse(Move(x, y) + " mousedown 1");
        ASSERT_TRUE(PlayUntil([] { return engine::Input::PointerHeld(); })) << "the press reaches the game";
        Mouse("mouseup 1");
        ASSERT_TRUE(PlayUntil([] { return !engine::Input::PointerHeld(); }));
        runner_->Step();
    }
};

TEST_F(DesktopGameTest, AMouseDragAfterTheStartTurnsAndClimbsTheGliderAndTheCameraFollows) {
    ASSERT_TRUE(PlayUntil([] {
        return StageControllerScript::StartMode() == StageControllerScript::E_StartMode::START;
    })) << "the countdown ends";
    Mouse(Move(270, 480) + " mousedown 1");
    ASSERT_TRUE(PlayUntil([] { return engine::Input::PointerHeld(); })) << "the press reaches the game";
    // A quarter of the window to the right and a quarter up (the window is 540 x 960).
    Mouse(Move(405, 240));
    ASSERT_TRUE(PlayUntil([&] { return Attitude(1) > 20; })) << "heading " << Attitude(1);
    EXPECT_LE(Attitude(1), 45);
    EXPECT_LT(Attitude(0), -20) << "nose up";
    const auto before = session_->Summary()["player_position"];
    for (int i = 0; i < 20; ++i)
        runner_->Step();
    const auto summary = session_->Summary();
    EXPECT_GT(summary["player_position"][0].get<float>(), before[0].get<float>()) << "flies to the right";
    EXPECT_GT(summary["player_position"][1].get<float>(), before[1].get<float>()) << "climbs";
    const auto offset = summary["camera_offset"];
    EXPECT_NEAR(offset[0].get<float>(), 0, 0.5);
    EXPECT_NEAR(offset[1].get<float>(), 1, 0.5);
    EXPECT_NEAR(offset[2].get<float>(), -10, 0.5);
    Mouse("mouseup 1");
}

// The race is flown by the scripted pilot at a fixed frame time before the window opens (the same
// win as headless, without drawing every frame on software GL); the window shows the clear screen.
// The reward-coin offer (off in this game) gives the clear screen a fly-in to click.
class DesktopLevelEndTest : public DesktopGameTest {
protected:
    void BeforeTheWindow() override {
        using Velmora::GlobalDataScript;
        engine::HeadlessRunner race(session_->Runtime());
        race.Play(1);  // the bootstrap's set-up first: it turns the offer off
        GlobalDataScript::SetRewardCoinNum(100);
        RaceBot pilot(session_->Runtime());
        pilot.Attach(race);
        race.PlayUntil([] { return GlobalDataScript::GameMode() != GlobalDataScript::E_GAME_MODE::PLAY; },
                       60 * 200);
        engine::Input::ReportPointer(false, engine::Vec2(0.0f));
    }
};

TEST_F(DesktopLevelEndTest, AfterARaceTheClearScreensButtonsFlyCoinsInAndStartTheNextLevel) {
    using Velmora::GlobalDataScript;
    using Mode = GlobalDataScript::E_GAME_MODE;
    ASSERT_EQ(GlobalDataScript::GameMode(), Mode::CLEAR) << "the race is won: " << session_->Summary().dump();
    runner_->Step();
    // The reward counts up from the banked purse; the race's coins are banked by the next level.
    const int purse = GlobalDataScript::CoinCount();
    Click("Canvas/GameClearUI/BtnRewardCoin");
    engine::SceneObject* button = session_->Runtime().FindByPath("Canvas/GameClearUI/BtnRewardCoin");
    ASSERT_NE(button, nullptr);
    const auto* flyIn = button->Get<Velmora::CoinGetAnimScript>();
    ASSERT_TRUE(PlayUntil([&] { return flyIn->ImgCoinList().size() >= 10; })) << "coins scatter";
    const auto* counter =
        session_->Runtime().FindByPath("Canvas/TopBar/Coins/TxtCoin")->Get<Velmora::UICoinScript>();
    int highest = 0;
    ASSERT_TRUE(PlayUntil([&] {
        highest = std::max(highest, counter->TmpNum);
        return flyIn->AnimMode == Velmora::CoinGetAnimScript::E_ANIM_MODE::IDLE;
    })) << "and fly into the counter";
    EXPECT_EQ(highest, purse + 100) << "the counter counted the coins in";
    EXPECT_EQ(GlobalDataScript::CoinCount(), purse + 100);

    Click("Canvas/GameClearUI/ClearNext");
    ASSERT_TRUE(PlayUntil([] { return GlobalDataScript::GameMode() == Mode::PLAY; }))
        << "the next level starts";
    EXPECT_EQ(GlobalDataScript::NowLevel(), 2);
    EXPECT_EQ(session_->Summary()["stage"], "Stage/Stage2");
}

}  // namespace
