// Backend pointer events (several buttons or fingers) becoming engine::Input's one primary pointer.

#include "UiFixture.h"
#include "engine/ui/ButtonWidget.h"
#include "engine/ui/PrimaryPointerTracker.h"

using engine::Input;
using engine::PrimaryPointerTracker;
using engine::Vec2;

namespace {

// Feeds pointer events to the tracker and lets it report to Input. This Frame hides the fixture's
// private one, which would report a pointer directly and bypass the tracker.
class PointerTrackerTest : public ui_test::UiFixture {
protected:
    // Plays one frame the way a backend does: pending events first, then the frame.
    void Frame() {
        // Must precede the frame, so that the frame already sees what the tracker passes on to
        // Input.
        tracker_.BeforeFrame();
        Play(1);
    }
    PrimaryPointerTracker tracker_;
};

TEST_F(PointerTrackerTest, TheFirstPointerDownIsThePrimaryAndOthersCannotMoveIt) {
    tracker_.Down(0, Vec2(100, 100));
    Frame();
    EXPECT_TRUE(Input::PointerPressed());
    // Pointer 1 goes down and moves while 0 is held. Both events must be dropped, so the position
    // below is the one from pointer 0's move.
    tracker_.Down(1, Vec2(400, 800));
    tracker_.Move(1, Vec2(410, 790));
    tracker_.Move(0, Vec2(120, 110));
    Frame();
    EXPECT_TRUE(Input::PointerHeld());
    EXPECT_EQ(Input::PointerPosition(), Vec2(120, 110));
    tracker_.Up(1, Vec2(410, 790));
    Frame();
    EXPECT_TRUE(Input::PointerHeld()) << "the second pointer's release is not the primary's";
    EXPECT_FALSE(Input::PointerReleased());
    // The release carries its own position, which differs from the last move, and Input must end
    // up at (130, 115).
    tracker_.Up(0, Vec2(130, 115));
    Frame();
    EXPECT_TRUE(Input::PointerReleased());
    EXPECT_EQ(Input::PointerPosition(), Vec2(130, 115));
}

TEST_F(PointerTrackerTest, APointerStillDownWhenThePrimaryLiftsDoesNotTakeOver) {
    // Both go down before the same frame, so the order of the calls decides that 0 is the primary.
    tracker_.Down(0, Vec2(10, 10));
    tracker_.Down(1, Vec2(300, 300));
    Frame();
    tracker_.Up(0, Vec2(10, 10));
    Frame();
    // Pointer 1 is still down but was never the primary, so its move leaves the position where 0
    // lifted.
    tracker_.Move(1, Vec2(320, 320));
    Frame();
    EXPECT_FALSE(Input::PointerHeld());
    EXPECT_EQ(Input::PointerPosition(), Vec2(10, 10));
    // Lifting 1 first leaves nothing down. The Down that follows, even before the same frame, then
    // starts a new primary.
    tracker_.Up(1, Vec2(320, 320));
    tracker_.Down(1, Vec2(50, 60));
    Frame();
    EXPECT_TRUE(Input::PointerPressed()) << "once nothing is held, any pointer may become the primary";
    EXPECT_EQ(tracker_.PrimaryId(), 1);
}

TEST_F(PointerTrackerTest, ATapFasterThanAFrameIsStillAPressAndARelease) {
    // All three events arrive before one frame. They must be spread over several frames, or the
    // press would be lost beneath the release.
    tracker_.Down(0, Vec2(50, 50));
    tracker_.Move(0, Vec2(52, 51));
    tracker_.Up(0, Vec2(53, 51));
    Frame();
    EXPECT_TRUE(Input::PointerPressed());
    EXPECT_EQ(Input::PointerPosition(), Vec2(50, 50)) << "the press keeps the place it happened";
    // The move lies between the press and the release, so the release is expected in the third
    // frame, not the second.
    Frame();
    Frame();
    EXPECT_TRUE(Input::PointerReleased());
    EXPECT_EQ(Input::PointerPosition(), Vec2(53, 51));
}

TEST_F(PointerTrackerTest, HoveringMovesThePointerWithoutPressing) {
    // No pointer is down, so both moves count, and after a single frame the later one stands.
    tracker_.Move(0, Vec2(200, 200));
    tracker_.Move(0, Vec2(210, 220));
    Frame();
    EXPECT_FALSE(Input::PointerHeld());
    EXPECT_EQ(Input::PointerPosition(), Vec2(210, 220));
}

TEST_F(PointerTrackerTest, CancelReleasesAHeldPrimaryWhereItWas) {
    tracker_.Down(0, Vec2(70, 80));
    Frame();
    // Cancel takes neither an id nor a position. The held pointer still ends in an ordinary
    // release on the next frame, so nothing stays pressed.
    tracker_.Cancel();
    Frame();
    EXPECT_TRUE(Input::PointerReleased());
    EXPECT_FALSE(tracker_.HasPrimary());
}

TEST_F(PointerTrackerTest, ASecondPointerNeverPressesAButtonOrStealsTheFirstOnesPress) {
    auto* root = Build(R"({
        "name": "Canvas", "components": [ {"type": "UiCanvas"} ],
        "children": [
            { "name": "Left", "components": [ {"type": "UiRect", "Anchor": [0.25, 0.5], "Size": [200, 200]},
                                              {"type": "ImageWidget"}, {"type": "ButtonWidget"} ] },
            { "name": "Right", "components": [ {"type": "UiRect", "Anchor": [0.75, 0.5], "Size": [200, 200]},
                                               {"type": "ImageWidget"}, {"type": "ButtonWidget"} ] } ] })");
    // Collects one letter for each completed press, so the order and number of presses can be
    // compared at once.
    std::string presses;
    root->FindChild("Left")->Get<engine::ButtonWidget>()->AddPointerUpHandler([&] { presses += "L"; });
    root->FindChild("Right")->Get<engine::ButtonWidget>()->AddPointerUpHandler([&] { presses += "R"; });
    // The buttons' centres in screen pixels: 0.25 and 0.75 of 540 across, and half of 960 up.
    const Vec2 left(135, 480);
    const Vec2 right(405, 480);
    tracker_.Down(0, left);
    Frame();
    // Pointer 1 goes down and up on Right while 0 holds Left. An empty string afterwards means
    // that Right did not fire and that Left was not released early.
    tracker_.Down(1, right);
    Frame();
    tracker_.Up(1, right);
    Frame();
    EXPECT_EQ(presses, "");
    // The first press survived the second pointer and completes exactly once.
    tracker_.Up(0, left);
    Frame();
    EXPECT_EQ(presses, "L");
}

}  // namespace
