// The primary pointer meeting interface elements: which control a press and a release reach, what
// blocks them, and whether the pointer is over the interface at all.

#include "UiFixture.h"
#include "engine/ui/ButtonWidget.h"
#include "engine/ui/DebugOverlay.h"
#include "engine/ui/ImageWidget.h"
#include "engine/ui/UiSystem.h"

using engine::SceneObject;
using engine::UiSystem;
using engine::Vec2;

namespace {

// On 540 x 960 (half the reference size): button A covers x 20..120, y 20..70; button B covers
// x 420..520, y 20..70; a cover picture lies over the right half of A (x 70..120); a label sits at
// the top; C is a button that cannot be pressed; D is hidden.
constexpr const char* kScreen = R"({
    "name": "Canvas", "components": [ {"type": "UiCanvas"} ],
    "children": [
        { "name": "A", "components": [ {"type": "UiRect", "Anchor": [0, 0], "Pivot": [0, 0], "Position": [40, 40], "Size": [200, 100]},
                                       {"type": "ImageWidget"}, {"type": "ButtonWidget"} ],
          "children": [ { "name": "Icon", "components": [ {"type": "UiRect", "Anchor": [0, 0.5], "Pivot": [0, 0.5], "Position": [10, 0], "Size": [40, 40]},
                                                          {"type": "ImageWidget"} ] } ] },
        { "name": "B", "components": [ {"type": "UiRect", "Anchor": [1, 0], "Pivot": [1, 0], "Position": [-40, 40], "Size": [200, 100]},
                                       {"type": "ImageWidget"}, {"type": "ButtonWidget"} ] },
        { "name": "Cover", "components": [ {"type": "UiRect", "Anchor": [0, 0], "Pivot": [0, 0], "Position": [140, 40], "Size": [100, 100]},
                                           {"type": "ImageWidget", "Color": [0, 0, 0, 0.5]} ] },
        { "name": "Label", "components": [ {"type": "UiRect", "Anchor": [0.5, 1], "Pivot": [0.5, 1], "Size": [600, 100]},
                                           {"type": "TextWidget", "Text": "Score"} ] },
        { "name": "Ghost", "components": [ {"type": "UiRect", "Anchor": [0.5, 0.5], "Size": [200, 200], "BlocksPointer": false},
                                           {"type": "ImageWidget"} ] },
        { "name": "C", "components": [ {"type": "UiRect", "Anchor": [0, 0.5], "Pivot": [0, 0.5], "Position": [40, 0], "Size": [200, 100]},
                                       {"type": "ImageWidget"}, {"type": "ButtonWidget", "Interactable": false} ] },
        { "name": "D", "active": false, "components": [ {"type": "UiRect", "Anchor": [1, 0.5], "Pivot": [1, 0.5], "Position": [-40, 0], "Size": [200, 100]},
                                       {"type": "ImageWidget"}, {"type": "ButtonWidget"} ] } ] })";

// The points are in screen pixels, half the numbers in the template. The icon ends at x 45 and the
// cover begins at x 70, so x 55 meets A alone.
const Vec2 kOnA(55, 60);       // A, between its icon and the cover
const Vec2 kOnIcon(35, 45);    // A's icon
const Vec2 kOnCover(100, 45);  // over A, under the cover
const Vec2 kOnB(470, 45);
// C covers x 20..120, y 455..505.
const Vec2 kOnC(60, 480);
// D would cover x 420..520, y 455..505 if it were shown.
const Vec2 kOnD(470, 480);
// Below the ghost, which starts at y 430, and above A and B, which end at y 70.
const Vec2 kNowhere(270, 300);
// The label covers x 120..420, y 910..960, and has text but no picture.
const Vec2 kOnLabel(270, 940);
// The ghost's picture covers x 220..320, y 430..530, but the element is set not to block the
// pointer.
const Vec2 kOnGhost(270, 480);

// Builds the screen anew for each test and has every button log its name, so a test can compare
// one string to learn which handlers ran, in which order and how often.
class UiPointerTest : public ui_test::UiFixture {
protected:
    void SetUp() override {
        // The base goes first: it prepares the world and registers the component types that the
        // template names.
        UiFixture::SetUp();
        root_ = Build(kScreen);
        // C and D get handlers as well, although no gesture should reach them; without these a
        // wrong press on them would go unnoticed.
        for (const char* name : {"A", "B", "C", "D"}) {
            auto* button = root_->FindChild(name)->Get<engine::ButtonWidget>();
            button->AddPointerUpHandler([this, name] { presses_ += name; });
        }
    }
    SceneObject* root_ = nullptr;
    // Names are appended, so two presses of B read "BB" and an empty string means that no handler
    // ran.
    std::string presses_;
};

// An empty presses string is a row where the gesture must do nothing.
struct Gesture {
    const char* name;
    Vec2 down;
    Vec2 up;
    const char* presses;  // the buttons whose handlers ran
};

// Test names and failure messages show the case by its name.
void PrintTo(const Gesture& c, std::ostream* out) {
    *out << c.name;
}

class UiGestureTest : public UiPointerTest, public ::testing::WithParamInterface<Gesture> {};

// The gesture spans three frames: down, halfway, up. The control has to be remembered from the
// first of them, since the halfway point may lie elsewhere: between A and B it is (262.5, 52.5),
// over neither.
TEST_P(UiGestureTest, PressesOnlyWhenReleasedOverTheControlItWentDownOn) {
    Down(GetParam().down);
    Drag((GetParam().down + GetParam().up) * 0.5f);
    EXPECT_EQ(presses_, "") << "nothing is pressed before the release";
    Up(GetParam().up);
    EXPECT_EQ(presses_, GetParam().presses);
    // Further frames with the pointer still up must not be taken for new releases.
    Play(2);
    EXPECT_EQ(presses_, GetParam().presses) << "a release presses once";
}

// The icon has no button of its own, so a press on it goes up to its parent A. The cover is not a
// child of A and has no button, so it swallows the press even though it is half transparent.
INSTANTIATE_TEST_SUITE_P(
    Cases, UiGestureTest,
    ::testing::Values(
        Gesture{"TapOnA", kOnA, kOnA, "A"}, Gesture{"TapOnB", kOnB, kOnB, "B"},
        Gesture{"TapOnAChildIcon", kOnIcon, kOnIcon, "A"}, Gesture{"DownOnIconUpOnA", kOnIcon, kOnA, "A"},
        Gesture{"ReleaseOutside", kOnA, kNowhere, ""}, Gesture{"ReleaseOnAnotherButton", kOnA, kOnB, ""},
        Gesture{"DownOutsideUpOnA", kNowhere, kOnA, ""}, Gesture{"CoveredPartOfA", kOnCover, kOnCover, ""},
        Gesture{"ReleaseOnCover", kOnA, kOnCover, ""}, Gesture{"NotInteractable", kOnC, kOnC, ""},
        Gesture{"HiddenButton", kOnD, kOnD, ""}, Gesture{"ThroughTextAndGhost", kOnLabel, kOnLabel, ""}),
    [](const ::testing::TestParamInfo<Gesture>& info) { return std::string(info.param.name); });

// The handler is added once, in SetUp, so the second tap also shows that hiding a button does not
// lose its handlers.
TEST_F(UiPointerTest, AHiddenButtonShownAgainTakesPressesAgain) {
    root_->FindChild("A")->SetActive(false);
    Tap(kOnA);
    EXPECT_EQ(presses_, "");
    root_->FindChild("A")->SetActive(true);
    Tap(kOnA);
    EXPECT_EQ(presses_, "A");
}

TEST_F(UiPointerTest, HidingAButtonWhileHeldCancelsItsPress) {
    Down(kOnA);
    root_->FindChild("A")->SetActive(false);
    // This frame runs while A is hidden. A is back under the pointer before the release, so the
    // log stays empty only if the press was dropped meanwhile.
    Play(1);
    root_->FindChild("A")->SetActive(true);
    Up(kOnA);
    EXPECT_EQ(presses_, "");
}

// A backend asks between frames (a browser opens an address within the release itself): the
// answer follows the last frame's end, though no press made that frame lay the screen out.
TEST_F(UiPointerTest, BetweenFramesTheLastFramesLayoutAnswers) {
    auto& ui = World().GetService<UiSystem>();
    root_->FindChild("B")->Get<engine::ButtonWidget>()->SetOpensAddress("https://example.org/b");
    Down(kOnB);
    EXPECT_EQ(ui.AddressPressedAt(kOnB), "https://example.org/b");
    Up(kOnB);
    root_->FindChild("B")->SetActive(false);
    Play(1);
    EXPECT_EQ(ui.AddressPressedAt(kOnB), "") << "hidden at the last frame";
    root_->FindChild("B")->SetActive(true);
    Play(1);
    // The pointer is up by now: the answer goes by the point asked about, not by a press in
    // progress.
    EXPECT_EQ(ui.AddressPressedAt(kOnB), "https://example.org/b") << "shown again at the last frame";
}

// Handlers add up instead of replacing each other: the fixture's one hears both taps, the new one
// only the tap made after it was added.
TEST_F(UiPointerTest, AHandlerAddedAtRunTimeHearsLaterPresses) {
    int extra = 0;
    Tap(kOnB);
    root_->FindChild("B")->Get<engine::ButtonWidget>()->AddPointerUpHandler([&extra] { ++extra; });
    Tap(kOnB);
    EXPECT_EQ(presses_, "BB");
    EXPECT_EQ(extra, 1);
}

TEST_F(UiPointerTest, TheControlHeldDownIsKnownUntilTheRelease) {
    auto& ui = World().GetService<UiSystem>();
    Down(kOnIcon);
    // The pointer went down on the icon, but the control reported is the object with the button,
    // A.
    EXPECT_EQ(ui.PressedControl(), root_->FindChild("A"));
    // The release is off the control, which runs no handler but must still clear the held control.
    Up(kNowhere);
    EXPECT_EQ(ui.PressedControl(), nullptr);
}

struct OverCase {
    const char* name;
    Vec2 point;
    bool over;
};

// Test names and failure messages show the case by its name.
void PrintTo(const OverCase& c, std::ostream* out) {
    *out << c.name;
}

class PointerOverTest : public UiPointerTest, public ::testing::WithParamInterface<OverCase> {};

// The pointer is reported as up, so this is about hovering: no press is needed for an element to
// count.
TEST_P(PointerOverTest, AnswersWhetherThePointerIsOverAnElement) {
    engine::Input::ReportPointer(false, GetParam().point);
    Play(1);
    EXPECT_EQ(UiSystem::IsPointerOverElement(), GetParam().over);
}

// Blocking and pressing are separate matters. The disabled button and the cover run no handler in
// the gesture cases, yet both keep the pointer from what lies behind the interface.
INSTANTIATE_TEST_SUITE_P(
    Cases, PointerOverTest,
    ::testing::Values(OverCase{"Button", kOnA, true}, OverCase{"ChildPicture", kOnIcon, true},
                      OverCase{"Cover", kOnCover, true}, OverCase{"DisabledButtonStillBlocks", kOnC, true},
                      OverCase{"Nowhere", kNowhere, false}, OverCase{"TextOnly", kOnLabel, false},
                      OverCase{"NotBlocking", kOnGhost, false}, OverCase{"Hidden", kOnD, false}),
    [](const ::testing::TestParamInfo<OverCase>& info) { return std::string(info.param.name); });

TEST_F(UiPointerTest, APictureSwitchedOffNoLongerBlocks) {
    engine::Input::ReportPointer(false, kOnCover);
    Play(1);
    ASSERT_TRUE(UiSystem::IsPointerOverElement());
    root_->FindChild("Cover")->Get<engine::ImageWidget>()->SetEnabled(false);
    // A lies under the cover at this point, so its picture and button have to go as well before
    // nothing is left there.
    root_->FindChild("A")->Get<engine::ImageWidget>()->SetEnabled(false);
    root_->FindChild("A")->Get<engine::ButtonWidget>()->SetEnabled(false);
    // No frame is played after the switches, so the answer has to follow the components as they
    // are now.
    EXPECT_FALSE(UiSystem::IsPointerOverElement());
}

TEST_F(UiPointerTest, WithoutAnyInterfaceThePointerIsOverNothing) {
    World().Remove(root_);
    Play(1);
    engine::Input::ReportPointer(false, kOnA);
    Play(1);
    EXPECT_FALSE(UiSystem::IsPointerOverElement());
}

// A debug panel: a button drawn from code each frame at x 200..340, y 600..660.
class OverlayProbe : public engine::Component {
public:
    // The overlay keeps no button object: the component asks for it again in every frame, and the
    // call returns true in the frame where a click completes.
    void OnFrame() override {
        if (engine::DebugOverlay::Button("Reset", engine::ScreenRect{200, 600, 140, 60}))
            ++clicks;
        engine::DebugOverlay::Label("speed 12", engine::ScreenRect{200, 700, 200, 40});
    }
    int clicks = 0;
};

TEST_F(UiPointerTest, DebugButtonsPressLikeControlsAndBlockThePointer) {
    auto* probe = World().CreateObject("Debug")->Add<OverlayProbe>();
    // One frame draws the button before the pointer first goes down on it.
    Play(1);
    const Vec2 onButton(270, 630);
    const Vec2 onLabel(250, 720);
    Tap(onButton);
    EXPECT_EQ(probe->clicks, 1);
    // Two broken gestures follow, one leaving the button and one arriving on it. Each has only
    // half of a click.
    Down(onButton);
    Up(kNowhere);
    Down(kNowhere);
    Up(onButton);
    EXPECT_EQ(probe->clicks, 1) << "releases off the button, or downs elsewhere, do nothing";
    engine::Input::ReportPointer(false, onButton);
    Play(1);
    EXPECT_TRUE(UiSystem::IsPointerOverElement());
    engine::Input::ReportPointer(false, onLabel);
    Play(1);
    EXPECT_FALSE(UiSystem::IsPointerOverElement()) << "labels do not take the pointer";
    const auto& overlay = World().GetService<UiSystem>().LastOverlay();
    // Two entries after many frames show that the list holds the last frame's drawing alone, in
    // the order of the calls. The size is asserted first because the entries are then read by
    // index.
    ASSERT_EQ(overlay.size(), 2u);
    EXPECT_EQ(overlay[0].text, "Reset");
    EXPECT_EQ(overlay[1].text, "speed 12");
}

TEST_F(UiPointerTest, ADebugButtonOverACanvasButtonTakesThePressFromIt) {
    // The debug button covers x 20..60, y 20..70, so the tap at (55, 60) lies on it and on A at
    // once.
    struct Over : engine::Component {
        void OnFrame() override {
            if (engine::DebugOverlay::Button("Over A", engine::ScreenRect{20, 20, 40, 50}))
                ++clicks;
        }
        int clicks = 0;
    };
    auto* over = World().CreateObject("Debug")->Add<Over>();
    Play(1);
    Tap(kOnA);
    EXPECT_EQ(over->clicks, 1);
    // The same tap presses A when no overlay is there, so an empty log means the overlay took it.
    EXPECT_EQ(presses_, "");
}

}  // namespace
