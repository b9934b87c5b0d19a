// The desktop backend: window callbacks reaching engine::Input and the pause, and a real mouse in a
// real window under an X server (Xvfb, started here when there is no display).

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "SceneFixture.h"
#include "engine/desktop/DesktopRunner.h"
#include "engine/ui/ButtonWidget.h"
#include "engine/ui/UiSystem.h"
#include "support/XServer.h"

using engine::DesktopRunner;
using engine::Input;
using engine::PointerEvent;
using engine::Vec2;
using testing_support::Output;
using testing_support::XServer;

namespace {

// Notes the pause steps it is given.
struct PauseProbe : engine::Component {
    // One letter per call, so the string shows both the order of the steps and whether any was
    // repeated.
    void OnPause(bool paused) override { steps += paused ? "P" : "R"; }
    std::string steps;
};

// A Move carries pressed = true as well, even with no button down. The first test below depends on
// such a move not making the pointer held.
PointerEvent Event(PointerEvent::Type type, Vec2 at) {
    PointerEvent event;
    event.type = type;
    event.position = at;
    event.pressed = type != PointerEvent::Type::Up;
    return event;
}

class DesktopRunnerTest : public scene_test::SceneFixture {};

TEST_F(DesktopRunnerTest, WindowPointerEventsBecomeThePrimaryPointerFrameByFrame) {
    DesktopRunner runner(World());
    // BeforeFrame comes first: it passes on what HandlePointer collected, and AdvanceFrame then
    // runs the frame in which Input shows it.
    auto frame = [&] {
        runner.Pointer().BeforeFrame();
        World().AdvanceFrame(1.0f / 60.0f);
    };
    runner.HandlePointer(Event(PointerEvent::Type::Move, Vec2(10, 20)));
    frame();
    EXPECT_FALSE(Input::PointerHeld());
    EXPECT_EQ(Input::PointerPosition(), Vec2(10, 20));
    // Both events arrive before one frame. The first frame has to show the press and the next one
    // the release; if both were applied at once, the click would never be seen as pressed.
    runner.HandlePointer(Event(PointerEvent::Type::Down, Vec2(100, 200)));
    runner.HandlePointer(Event(PointerEvent::Type::Up, Vec2(100, 200)));
    frame();
    EXPECT_TRUE(Input::PointerPressed()) << "a click between two frames is not lost";
    EXPECT_EQ(Input::PointerPosition(), Vec2(100, 200));
    frame();
    EXPECT_TRUE(Input::PointerReleased());
    runner.HandlePointer(Event(PointerEvent::Type::Down, Vec2(50, 50)));
    frame();
    runner.HandlePointer(Event(PointerEvent::Type::Move, Vec2(80, 60)));
    frame();
    EXPECT_TRUE(Input::PointerHeld());
    EXPECT_EQ(Input::PointerPosition(), Vec2(80, 60)) << "a drag moves the held pointer";
}

TEST_F(DesktopRunnerTest, LosingFocusOrMinimisingPausesUntilBothAreBack) {
    auto* probe = World().CreateObject("Probe")->Add<PauseProbe>();
    DesktopRunner runner(World());
    runner.HandleFocus(false);
    EXPECT_TRUE(World().Paused());
    // The window is already paused for lost focus, so minimising adds no second P. Focus coming
    // back gives no R while the window is still minimised; only the restore does. Minimising and
    // restoring alone then gives the second pair, PRPR in all.
    runner.HandleIconify(true);
    runner.HandleFocus(true);
    EXPECT_TRUE(World().Paused()) << "still minimised";
    runner.HandleIconify(false);
    EXPECT_FALSE(World().Paused());
    runner.HandleIconify(true);
    runner.HandleIconify(false);
    EXPECT_EQ(probe->steps, "PRPR");
}

TEST_F(DesktopRunnerTest, APointerHeldWhenTheWindowGoesAwayIsReleased) {
    DesktopRunner runner(World());
    runner.HandlePointer(Event(PointerEvent::Type::Down, Vec2(5, 5)));
    // The press has to reach Input before the focus goes, or there would be nothing held to
    // release. No Up event is sent in this test: the release comes from the loss of focus alone,
    // and is seen even though the world is paused.
    runner.Pointer().BeforeFrame();
    World().AdvanceFrame(1.0f / 60.0f);
    runner.HandleFocus(false);
    runner.Pointer().BeforeFrame();
    World().AdvanceFrame(1.0f / 60.0f);
    EXPECT_TRUE(Input::PointerReleased());
}

// A 540 x 960 window showing one big button in its middle.
class DesktopWindowTest : public scene_test::SceneFixture {
protected:
    // The X server is shared by the tests of the suite: each SetUp ensures it is there, and it is
    // stopped once after the last test.
    static void TearDownTestSuite() { XServer::Stop(); }
    void SetUp() override {
        SceneFixture::SetUp();
        std::string reason;
        // A machine without an X server, xdotool or a suitable GL skips these tests instead of
        // failing them.
        if (!XServer::Ensure(&reason))
            GTEST_SKIP() << reason;
        if (access("/usr/bin/xdotool", X_OK) != 0)
            GTEST_SKIP() << "xdotool is not installed";
        Build(R"({"name": "Hud", "components": [ {"type": "UiCanvas"} ], "children": [
            { "name": "Go", "components": [ {"type": "UiRect", "Anchor": [0.5, 0.5], "Size": [600, 400]},
                                            {"type": "ImageWidget", "Color": [1, 0.5, 0.2, 1]}, {"type": "ButtonWidget"} ] } ] })");
        World().FindByName("Go")->Get<engine::ButtonWidget>()->AddPointerUpHandler([this] { ++presses_; });
        runner_ = std::make_unique<DesktopRunner>(World());
        engine::WindowSettings settings;
        // The process id makes the title unique, so that the search by name can't pick up the
        // window of another test run at the same time.
        settings.title = "Paraglider Race desktop test " + std::to_string(getpid());
        if (!runner_->Open(settings))
            GTEST_SKIP() << "no window with GL ES 3.0 on this display";
        runner_->Run(3);
        // The window may take a while to become visible to the search. A frame is run between
        // tries so the window goes on handling its events, for at most 100 tries.
        for (int i = 0; i < 100 && window_.empty(); ++i) {
            window_ = Output("xdotool search --name '" + settings.title + "' 2>/dev/null | head -n 1");
            runner_->Run(1);
        }
        ASSERT_FALSE(window_.empty()) << "xdotool finds the window";
    }
    void TearDown() override {
        // The runner was built on World(), so it goes before the base fixture takes the world
        // down. After a skipped SetUp it may be null, which reset accepts.
        runner_.reset();
        SceneFixture::TearDown();
    }
    // Plays frames until `done` holds, or 300 frames; the X server delivers events in its own time.
    bool PlayUntil(const std::function<bool()>& done) {
        // The condition is tested before each step, so no frame is played if it already holds. It
        // is asked once more at the end, so it must be free of side effects.
        for (int i = 0; i < 300 && !done(); ++i)
            runner_->Step();
        return done();
    }
    // A failed command is a fatal failure, but ASSERT leaves only this helper; the calling test
    // carries on to its next line.
    void Mouse(const std::string& actions) {
        ASSERT_EQ(std::system(("xdotool " + actions).c_str()), 0) << actions;
    }
    std::string Move(int x, int y) {
        return "mousemove --window " + window_ + " " + std::to_string(x) + " " + std::to_string(y);
    }

    std::unique_ptr<DesktopRunner> runner_;
    std::string window_;
    int presses_ = 0;
};

TEST_F(DesktopWindowTest, AMouseClickOnTheButtonPressesIt) {
    auto& ui = World().GetService<engine::UiSystem>();
    Mouse(Move(270, 480) + " mousedown 1");
    // The release is sent only after the press has been seen by the UI, which keeps the two apart
    // whatever the X server's delay. The handler must not have run yet, as it counts releases on
    // the button.
    ASSERT_TRUE(PlayUntil([&] { return ui.PressedControl() != nullptr; })) << "the press reaches the button";
    EXPECT_EQ(presses_, 0);
    Mouse("mouseup 1");
    ASSERT_TRUE(PlayUntil([&] { return presses_ > 0; }));
    EXPECT_EQ(presses_, 1);
    EXPECT_EQ(Input::ScreenWidth(), runner_->Window()->FramebufferWidth());
}

TEST_F(DesktopWindowTest, ADragOffTheButtonOrAnotherMouseButtonPressesNothing) {
    auto& ui = World().GetService<engine::UiSystem>();
    Mouse(Move(270, 480) + " mousedown 1");
    ASSERT_TRUE(PlayUntil([&] { return ui.PressedControl() != nullptr; }));
    Mouse(Move(40, 60));
    // xdotool counts y from the top of the window and Input from the bottom: 60 down in a window
    // 960 high is about 900 here, while the button's middle is at 480.
    ASSERT_TRUE(PlayUntil([&] { return Input::PointerPosition().y > 850; })) << "the drag arrives";
    Mouse("mouseup 1");
    ASSERT_TRUE(PlayUntil([&] { return !Input::PointerHeld(); }));
    // Button 3 is the right one. It should cause nothing that could be waited for, so a fixed 30
    // frames give the events time to arrive.
    Mouse(Move(270, 480) + " click 3");
    runner_->Run(30);
    EXPECT_FALSE(Input::PointerHeld());
    EXPECT_EQ(presses_, 0);
}

TEST_F(DesktopWindowTest, WhilePausedFramesStopAdvancingTheGame) {
    const int before = engine::Time::FrameCount();
    runner_->Run(5);
    EXPECT_EQ(engine::Time::FrameCount(), before + 5);
    runner_->HandleFocus(false);
    const int paused = engine::Time::FrameCount();
    for (int i = 0; i < 5; ++i)
        runner_->Step();
    // The five steps made while paused leave the count alone, and they are not made up for later:
    // after resuming, two frames add exactly two.
    EXPECT_EQ(engine::Time::FrameCount(), paused);
    runner_->HandleFocus(true);
    runner_->Run(2);
    EXPECT_EQ(engine::Time::FrameCount(), paused + 2);
}

}  // namespace

namespace {

// The desktop window before its first game frame.
class DesktopLoadingTest : public scene_test::SceneFixture {
protected:
    static void TearDownTestSuite() { XServer::Stop(); }
};

TEST_F(DesktopLoadingTest, TheWindowShowsTheLoadingScreenUntilTheFirstGameFrame) {
    std::string reason;
    if (!XServer::Ensure(&reason))
        GTEST_SKIP() << reason;
    // A scene that draws one flat colour all over, so the first game frame is easy to tell apart.
    Build(R"({"name": "Hud", "components": [ {"type": "UiCanvas"} ], "children": [
        { "name": "Cover", "components": [ {"type": "UiRect", "AnchorMin": [0, 0], "AnchorMax": [1, 1], "Size": [0, 0]},
                                           {"type": "ImageWidget", "Color": [1, 0, 0, 1]} ] } ] })");
    DesktopRunner runner(World());
    if (!runner.Open())
        GTEST_SKIP() << "no window with GL ES 3.0 on this display";
    // Read after Open and before any Run, so this is the loading screen. The sampled rows lie two
    // pixels in from the top and bottom edges.
    const engine::Image loading = runner.Window()->ReadPixels();
    const engine::Rgba8 top = loading.Pixel(loading.Width() / 2, 2);
    const engine::Rgba8 bottom = loading.Pixel(loading.Width() / 2, loading.Height() - 3);
    // The page's sky: deep blue at the top, pale at the bottom, nothing black.
    EXPECT_GT(top.b, 180);
    EXPECT_LT(top.r, 100);
    EXPECT_GT(bottom.r, top.r + 80);
    EXPECT_GT(bottom.b, 200);
    // A single frame has to be enough. The same spot had blue above 180 on the loading screen, so
    // blue below 60 can't be left over from it.
    runner.Run(1);
    const engine::Rgba8 drawn = runner.Window()->ReadPixels().Pixel(loading.Width() / 2, 2);
    EXPECT_GT(drawn.r, 200);
    EXPECT_LT(drawn.b, 60) << "the first game frame replaced it";
}

}  // namespace
