// The shared canvas space: where an element stands whatever its parents (anchors, stretching,
// scaled parents, grids, scrolling), on two screen sizes; moving elements that sit in different
// branches onto one point; and buttons that run operations their template names.

#include <string>

#include "UiFixture.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/ui/ButtonWidget.h"
#include "engine/ui/ScrollArea.h"
#include "engine/ui/UiCanvas.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"

using engine::SceneObject;
using engine::UiRect;
using engine::Vec2;

namespace {

// Reference 1080 x 1920. Left is stretched down the left quarter; its child Deep is scaled by 2
// and holds Dot 50 px right of its centre; Grid lays out three 100 x 100 cells from the top-left
// of the canvas; Scroll's content is scrolled; Turned is rotated a quarter turn, so its Arm, laid
// out to its right, is drawn above it.
constexpr const char* kScreen = R"({
    "name": "Canvas", "components": [ {"type": "UiCanvas"} ],
    "children": [
        { "name": "Left", "components": [ {"type": "UiRect", "AnchorMin": [0, 0], "AnchorMax": [0.25, 1], "Size": [0, 0]} ],
          "children": [
            { "name": "Deep", "scale": [2, 2, 1], "components": [ {"type": "UiRect", "Anchor": [0.5, 0.5], "Size": [100, 100]} ],
              "children": [ { "name": "Dot", "components": [ {"type": "UiRect", "Anchor": [0.5, 0.5], "Position": [50, 0],
                                                               "Size": [10, 10]} ] } ] } ] },
        { "name": "TopRight", "components": [ {"type": "UiRect", "Anchor": [1, 1], "Pivot": [1, 1], "Position": [-40, -60],
                                               "Size": [200, 100]} ] },
        { "name": "Grid", "components": [ {"type": "UiRect", "Anchor": [0, 1], "Pivot": [0, 1], "Size": [300, 100]},
                                          {"type": "GridLayout", "CellSize": [100, 100], "Columns": 3} ],
          "children": [ {"name": "Cell1"}, {"name": "Cell2", "components": [ {"type": "UiRect"} ]}, {"name": "Cell3"} ] },
        { "name": "Scroll", "components": [ {"type": "UiRect", "Anchor": [0.5, 0], "Pivot": [0.5, 0], "Size": [400, 400]},
                                            {"type": "ScrollArea"} ],
          "children": [ { "name": "Content", "components": [ {"type": "UiRect", "Anchor": [0.5, 1], "Pivot": [0.5, 1],
                                                                "Size": [400, 1200]} ] } ] },
        { "name": "Turned", "rotation": [0, 0, 90], "components": [ {"type": "UiRect", "Anchor": [0.5, 0.5], "Size": [200, 200]} ],
          "children": [ { "name": "Arm", "components": [ {"type": "UiRect", "Anchor": [0.5, 0.5], "Position": [100, 0],
                                                           "Size": [20, 20]} ] } ] },
        { "name": "Hidden", "active": false, "components": [ {"type": "UiRect"} ] } ] })";

// Reads an element's place in two ways, from CanvasPosition() and from the full layout, so the
// tests can hold one against the other. Both helpers start at root_, so Build must have run first.
class CanvasSpaceTest : public ui_test::UiFixture {
protected:
    // The path must name a child that has a UiRect. An element with no position is recorded as a
    // failure and becomes (-1, -1), so the test carries on to its other checks.
    Vec2 At(const char* path) {
        const std::optional<Vec2> at = root_->FindChild(path)->Get<UiRect>()->CanvasPosition();
        EXPECT_TRUE(at.has_value()) << path;
        return at.value_or(Vec2(-1.0f));
    }
    // The element's pivot point by the whole layout, in canvas units.
    Vec2 LaidOutAt(const char* path) {
        // The path must name an element that is shown, because hidden ones are absent from the
        // layout.
        SceneObject* object = root_->FindChild(path);
        const auto& layout = World().GetService<engine::UiSystem>().Layout();
        const engine::UiElement* placed = layout.Find(object);
        EXPECT_NE(placed, nullptr) << path;
        const Vec2 pivot = object->Get<UiRect>()->Pivot();
        // Layout() without arguments works for the screen size held by Input, so the factor is
        // taken for that same size. A different size here would put the two helpers in different
        // units.
        const float factor =
            root_->Get<engine::UiCanvas>()->ScaleFactor(static_cast<float>(engine::Input::ScreenWidth()),
                                                        static_cast<float>(engine::Input::ScreenHeight()));
        // The pivot is a fraction of the rectangle, measured from its lower left corner. TopRight
        // on a 540 x 960 screen is 100 x 50 pixels at (420, 880); with pivot (1, 1) that gives
        // (520, 930).
        const Vec2 laidOut =
            Vec2(placed->rect.x, placed->rect.y) + Vec2(placed->rect.width, placed->rect.height) * pivot;
        // The turn works in screen pixels, so it is applied before the division that leads back to
        // canvas units: (520, 930) / 0.5 = (1040, 1860).
        return placed->turn.Apply(laidOut) / factor;
    }
    // Null until a test stores the result of Build here.
    SceneObject* root_ = nullptr;
};

// The tolerance absorbs float rounding from scaling and turning. The label tells apart checks that
// share this helper.
void ExpectNear(const Vec2& actual, const Vec2& expected, const char* what = "") {
    EXPECT_NEAR(actual.x, expected.x, 0.01f) << what;
    EXPECT_NEAR(actual.y, expected.y, 0.01f) << what;
}

// The fixture's screen is 540 x 960, yet the expected numbers are in the 1080 x 1920 reference,
// with y growing upwards from the bottom.
TEST_F(CanvasSpaceTest, AnElementStandsWhereTheLayoutPutsItInReferencePixels) {
    root_ = Build(kScreen);
    // Left covers x 0 to 270, so Deep is centred at (135, 960), and Dot's offset of 50 counts
    // double under Deep's scale.
    ExpectNear(At("Left/Deep/Dot"), Vec2(135 + 100, 960), "the scaled parent doubles the offset");
    // The pivot is the element's own top right corner, so the offset (-40, -60) applies directly
    // to (1080, 1920).
    ExpectNear(At("TopRight"), Vec2(1040, 1860));
    // The cell covers x 100 to 200 and y 1820 to 1920, and its pivot is in the middle.
    ExpectNear(At("Grid/Cell2"), Vec2(150, 1870), "the second grid cell");
    // Scroll is 400 tall and stands on the bottom edge; Content hangs from its top, so its pivot
    // starts at y 400.
    ExpectNear(At("Scroll/Content"), Vec2(540, 400));
    root_->FindChild("Scroll")->Get<engine::ScrollArea>()->SetOffset(Vec2(0, 300));
    ExpectNear(At("Scroll/Content"), Vec2(540, 700), "scrolled up by 300");
    // Arm's offset (100, 0) from the centre (540, 960) becomes (0, 100) after a quarter turn
    // counter-clockwise.
    ExpectNear(At("Turned/Arm"), Vec2(540, 1060), "turned with its parent");
    // The same places must come out of the full layout, with Content still scrolled by 300.
    for (const char* path : {"Left/Deep/Dot", "TopRight", "Grid/Cell2", "Scroll/Content", "Turned/Arm"})
        ExpectNear(At(path), LaidOutAt(path));
    // An inactive element has no place at all, which is why the result is optional.
    EXPECT_FALSE(root_->FindChild("Hidden")->Get<UiRect>()->CanvasPosition().has_value());
}

TEST_F(CanvasSpaceTest, ElementsInDifferentBranchesMovedToOnePointMeetOnEveryScreen) {
    root_ = Build(kScreen);
    // The phone's shape, then a square window where the stretched branch and the corner move apart.
    for (const Vec2& screen : {Vec2(540, 960), Vec2(960, 960)}) {
        // At 540 x 960 the canvas measures 1080 x 1920 units; at 960 x 960 the scale is 2/3 and it
        // measures 1440 x 1440.
        engine::Input::SetScreenSize(static_cast<int>(screen.x), static_cast<int>(screen.y));
        // Read again on each pass because the corner moves with the screen: (1040, 1860) first,
        // then (1400, 1380).
        const Vec2 target = At("TopRight");
        // The move has to undo the parent's placement and scale. On the first screen Dot's own
        // offset must become (1040 - 135, 1860 - 960) / 2 = (452.5, 450).
        ASSERT_TRUE(root_->FindChild("Left/Deep/Dot")->Get<UiRect>()->SetCanvasPosition(target));
        // No frame is played between the move and this check, so the new position must be visible
        // immediately.
        ExpectNear(At("Left/Deep/Dot"), target, "read back at once");
        ExpectNear(LaidOutAt("Left/Deep/Dot"), LaidOutAt("TopRight"), "and laid out there");
        // Here the parent's turn has to be undone: the offset (500, 900) from Turned's centre is
        // (900, -500) in Arm's own axes.
        ASSERT_TRUE(root_->FindChild("Turned/Arm")->Get<UiRect>()->SetCanvasPosition(target));
        ExpectNear(LaidOutAt("Turned/Arm"), LaidOutAt("TopRight"), "a turned parent's child too");
    }
    // A hidden element refuses the move and says so through the return value.
    EXPECT_FALSE(root_->FindChild("Hidden")->Get<UiRect>()->SetCanvasPosition(Vec2(0.0f)));
}

// Buttons bound by name to operations of behaviours.
struct Counter : engine::Component {
    void Bump() { ++bumps; }
    void Reset() { bumps = 0; }
    // Compared as an exact number, so both a missed run and a repeated one show up.
    int bumps = 0;
};

// Registers Counter under a name, so that templates can create it and buttons can refer to its
// operations as "TestCounter.Bump".
class ButtonBindingTest : public ui_test::UiFixture {
protected:
    void SetUp() override {
        // The base prepares the world and the interface components before the test adds its own
        // type.
        UiFixture::SetUp();
        // Must happen before a test calls Build, since the templates use this type name.
        engine::ComponentRegistry::Register<Counter>("TestCounter");
        engine::ComponentRegistry::RegisterOperation<Counter>("TestCounter", "Bump", &Counter::Bump);
        engine::ComponentRegistry::RegisterOperation<Counter>("TestCounter", "Reset", &Counter::Reset);
    }
    int Bumps(const char* path) { return root_->FindChild(path)->Get<Counter>()->bumps; }
    // Searches the error messages gathered since the log was last cleared for one that contains
    // the given part.
    bool Logged(const std::string& part) const {
        return log_.CountHolding(engine::LogLevel::Error, part) > 0;
    }
    SceneObject* root_ = nullptr;
};

TEST_F(ButtonBindingTest, ATapRunsTheNamedOperationsOnTheButtonOrItsTarget) {
    // Own sits bottom-left (x 0..100, y 0..50 on screen); Other bottom-right presses Panel's counter.
    root_ = Build(R"({"name": "Canvas", "components": [ {"type": "UiCanvas"} ], "children": [
        {"name": "Own", "components": [ {"type": "UiRect", "Anchor": [0, 0], "Pivot": [0, 0], "Size": [200, 100]},
            {"type": "ButtonWidget", "OnPointerUp": ["TestCounter.Bump", "TestCounter.Bump"]}, {"type": "TestCounter"} ]},
        {"name": "Other", "components": [ {"type": "UiRect", "Anchor": [1, 0], "Pivot": [1, 0], "Size": [200, 100]},
            {"type": "ButtonWidget", "OnPointerUp": ["TestCounter.Bump"], "Target": {"ref": "Panel"}} ]},
        {"name": "Panel", "components": [ {"type": "TestCounter"} ]} ]})");
    // The operations hang on the pointer's release, the second of the two frames that Tap plays.
    // Bump is listed twice, so one tap counts two.
    Tap(Vec2(50, 25));
    EXPECT_EQ(Bumps("Own"), 2) << "each named operation, in order";
    // Other covers x 440 to 540. It has no counter itself, so the run must reach Panel through
    // Target while Own's count stays at 2.
    Tap(Vec2(500, 25));
    EXPECT_EQ(Bumps("Panel"), 1);
    EXPECT_EQ(Bumps("Own"), 2);
    root_->FindChild("Panel")->Get<Counter>()->SetEnabled(false);
    // Cleared so that the message found below can only come from the next tap.
    log_.Clear();
    Tap(Vec2(500, 25));
    EXPECT_EQ(Bumps("Panel"), 1) << "a disabled behaviour does not run";
    EXPECT_TRUE(Logged("no enabled component runs TestCounter.Bump"));
}

TEST_F(ButtonBindingTest, AnUnknownOperationIsReportedWhenTheScreenLoadsAndTheOthersStillRun) {
    root_ = Build(R"({"name": "Canvas", "components": [ {"type": "UiCanvas"} ], "children": [
        {"name": "Own", "components": [ {"type": "UiRect", "Anchor": [0, 0], "Pivot": [0, 0], "Size": [200, 100]},
            {"type": "ButtonWidget", "OnPointerUp": ["TestCounter.Bmp", "TestCounter.Bump"]}, {"type": "TestCounter"} ]} ]})");
    // Checked before any tap: building the screen is enough to report the misspelt name.
    EXPECT_TRUE(Logged("TestCounter.Bmp, which no component registers"));
    Tap(Vec2(50, 25));
    // The unknown name comes first in the list, so this also shows that it does not stop the
    // entries after it.
    EXPECT_EQ(Bumps("Own"), 1);
}

}  // namespace
