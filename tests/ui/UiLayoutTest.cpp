// Layout of interface elements: anchors, stretching, pivots and positions at several screen sizes,
// the canvas scale, nesting with object scale, grids, and hidden elements.

#include <cmath>
#include <tuple>

#include "UiFixture.h"
#include "engine/ui/GridLayout.h"
#include "engine/ui/UiCanvas.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"

using engine::SceneObject;
using engine::ScreenRect;
using engine::UiRect;
using engine::Vec2;

namespace {

// Rectangles carry the lower left corner plus a size, with y growing upwards from the bottom of
// the screen. The four checks are expectations, not assertions, so one failing rectangle reports
// each number that is off and the test carries on. The 0.01 pixel tolerance only absorbs float
// rounding.
void ExpectRect(const ScreenRect& actual, const ScreenRect& expected) {
    EXPECT_NEAR(actual.x, expected.x, 0.01f);
    EXPECT_NEAR(actual.y, expected.y, 0.01f);
    EXPECT_NEAR(actual.width, expected.width, 0.01f);
    EXPECT_NEAR(actual.height, expected.height, 0.01f);
}

// Anchors and pivot are fractions of the parent and of the element itself, position and size are
// in reference pixels, and the expected rectangle is in screen pixels. Where the two anchors
// differ on an axis, size is added to the span between them: StretchInsetFull has 1080 - 40 = 1040
// for its width.
struct PlacementCase {
    const char* name;
    Vec2 anchorMin, anchorMax, pivot, position, size;
    int screenWidth, screenHeight;
    ScreenRect expected;
};

// Test names and failure messages show the case by its name.
void PrintTo(const PlacementCase& c, std::ostream* out) {
    *out << c.name;
}

// UiFixture supplies the world, so the parameter comes in through WithParamInterface rather than
// through TestWithParam, which would bring a second test base.
class PlacementTest : public ui_test::UiFixture, public ::testing::WithParamInterface<PlacementCase> {};

// The pivot point lands at the anchor plus the scaled position, and the rectangle is then laid
// around it. TopRightHalf: scale 0.5, anchor at (540, 960), position -20 becomes -10, so the pivot
// is at (530, 950); with pivot (1, 1) and a 50 x 50 size the corner is (480, 900).
TEST_P(PlacementTest, PutsTheElementWhereItsAnchorsPivotAndSizeSay) {
    const PlacementCase& c = GetParam();
    SceneObject* canvas = World().CreateObject("Canvas");
    canvas->Add<engine::UiCanvas>();
    SceneObject* element = World().CreateObject("Element", canvas);
    UiRect* rect = element->Add<UiRect>();
    rect->SetAnchors(c.anchorMin, c.anchorMax);
    rect->SetPivot(c.pivot);
    rect->SetPosition(c.position);
    rect->SetSize(c.size);

    // The size comes from the row, not from the 540 x 960 screen the fixture sets.
    // TopRightLandscape keeps its 100 pixel size because the default blend of 1920 / 1080 and 1080
    // / 1920 is a scale of 1, which gives x = 1920 - 20 - 100 = 1800 and y = 1080 - 20 - 100 =
    // 960.
    const auto& layout = World().GetService<engine::UiSystem>().Layout(c.screenWidth, c.screenHeight);
    const engine::UiElement* placed = layout.Find(element);
    // An element missing from the layout is a null pointer, so the test has to end here before the
    // rectangle is read.
    ASSERT_NE(placed, nullptr);
    ExpectRect(placed->rect, c.expected);
}

// Reference resolution 1080 x 1920: the 540 x 960 rows are the same layouts at half scale.
INSTANTIATE_TEST_SUITE_P(
    Cases, PlacementTest,
    ::testing::Values(
        PlacementCase{"CentredFull",
                      {.5f, .5f},
                      {.5f, .5f},
                      {.5f, .5f},
                      {0, 0},
                      {200, 100},
                      1080,
                      1920,
                      {440, 910, 200, 100}},
        PlacementCase{"CentredHalf",
                      {.5f, .5f},
                      {.5f, .5f},
                      {.5f, .5f},
                      {0, 0},
                      {200, 100},
                      540,
                      960,
                      {220, 455, 100, 50}},
        PlacementCase{"TopRightFull",
                      {1, 1},
                      {1, 1},
                      {1, 1},
                      {-20, -20},
                      {100, 100},
                      1080,
                      1920,
                      {960, 1800, 100, 100}},
        PlacementCase{
            "TopRightHalf", {1, 1}, {1, 1}, {1, 1}, {-20, -20}, {100, 100}, 540, 960, {480, 900, 50, 50}},
        PlacementCase{"TopRightLandscape",
                      {1, 1},
                      {1, 1},
                      {1, 1},
                      {-20, -20},
                      {100, 100},
                      1920,
                      1080,
                      {1800, 960, 100, 100}},
        PlacementCase{"StretchInsetFull",
                      {0, 0},
                      {1, 1},
                      {.5f, .5f},
                      {0, 0},
                      {-40, -40},
                      1080,
                      1920,
                      {20, 20, 1040, 1880}},
        PlacementCase{
            "StretchInsetHalf", {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {-40, -40}, 540, 960, {10, 10, 520, 940}},
        PlacementCase{
            "BottomBandFull", {0, 0}, {1, 0}, {.5f, 0}, {0, 30}, {-100, 150}, 1080, 1920, {50, 30, 980, 150}},
        PlacementCase{
            "BottomBandHalf", {0, 0}, {1, 0}, {.5f, 0}, {0, 30}, {-100, 150}, 540, 960, {25, 15, 490, 75}},
        PlacementCase{"PivotCornerFull",
                      {.5f, .5f},
                      {.5f, .5f},
                      {0, 0},
                      {10, -10},
                      {300, 200},
                      1080,
                      1920,
                      {550, 950, 300, 200}},
        PlacementCase{"PivotCornerHalf",
                      {.5f, .5f},
                      {.5f, .5f},
                      {0, 0},
                      {10, -10},
                      {300, 200},
                      540,
                      960,
                      {275, 475, 150, 100}}),
    [](const ::testing::TestParamInfo<PlacementCase>& info) { return std::string(info.param.name); });

// The width ratio is taken against 1080 and the height ratio against 1920. A weight of 0 uses the
// width ratio alone, 1 the height ratio alone, and values between them blend the two.
struct ScaleCase {
    const char* name;
    float width, height, heightWeight, expected;
    // Defaulted so that the rows about blending can leave it out.
    bool fitWhole = false;
};

// Test names and failure messages show the case by its name.
void PrintTo(const ScaleCase& c, std::ostream* out) {
    *out << c.name;
}

// The scale is worked out by a canvas on its own, so these cases need neither a world nor the
// interface fixture.
class CanvasScaleTest : public ::testing::TestWithParam<ScaleCase> {};

// The blend is geometric, not a plain average. LandscapeBlend has ratios 1.778 and 0.5625; at
// weight 0.5 their geometric mean is 1.0, while an average would give about 1.17 and fail the row.
TEST_P(CanvasScaleTest, BlendsTheWidthAndHeightRatios) {
    engine::UiCanvas canvas;
    canvas.SetHeightWeight(GetParam().heightWeight);
    canvas.SetFitWhole(GetParam().fitWhole);
    EXPECT_NEAR(canvas.ScaleFactor(GetParam().width, GetParam().height), GetParam().expected, 1e-3f);
}

// The fitting rows are chosen so that either axis can be the limit: FitTallPhone takes the width
// (1.083 against 1.319) and FitTablet the height (1.067 against 1.422). FitLandscape has weight 0,
// which would give 1.778 in a blend, but must give 0.5625.
INSTANTIATE_TEST_SUITE_P(
    Cases, CanvasScaleTest,
    ::testing::Values(ScaleCase{"Reference", 1080, 1920, 0.5f, 1.0f},
                      ScaleCase{"HalfPhone", 540, 960, 0.5f, 0.5f},
                      ScaleCase{"LandscapeByWidth", 1920, 1080, 0.0f, 1920.0f / 1080.0f},
                      ScaleCase{"LandscapeByHeight", 1920, 1080, 1.0f, 1080.0f / 1920.0f},
                      ScaleCase{"LandscapeBlend", 1920, 1080, 0.5f, 1.0f},
                      ScaleCase{"TallPhoneByWidth", 720, 1600, 0.0f, 720.0f / 1080.0f},
                      // Fitting the whole reference size ignores the weight: the narrower ratio wins.
                      ScaleCase{"FitTallPhone", 1170, 2532, 0.5f, 1170.0f / 1080.0f, true},
                      ScaleCase{"FitTablet", 1536, 2048, 0.5f, 2048.0f / 1920.0f, true},
                      ScaleCase{"FitLandscape", 1920, 1080, 0.0f, 1080.0f / 1920.0f, true},
                      ScaleCase{"FitReference", 540, 960, 1.0f, 0.5f, true}),
    [](const ::testing::TestParamInfo<ScaleCase>& info) { return std::string(info.param.name); });

class UiLayoutTest : public ui_test::UiFixture {};

// An object's own scale multiplies the canvas scale for everything below it, so a child's size and
// offset both grow with the panel.
TEST_F(UiLayoutTest, ChildrenSitInTheirParentAndGrowWithItsScale) {
    SceneObject* root = Build(R"({
        "name": "Canvas", "components": [ {"type": "UiCanvas"} ],
        "children": [
            { "name": "Panel", "scale": [2, 2, 1],
              "components": [ {"type": "UiRect", "Anchor": [0.5, 0.5], "Size": [200, 100], "Position": [100, 0]} ],
              "children": [
                { "name": "Corner", "components": [ {"type": "UiRect", "Anchor": [1, 1], "Pivot": [1, 1],
                                                      "Position": [-10, -10], "Size": [20, 20]} ] } ] } ] })");
    // Build only records a failed expectation and still returns the null root, so the test must
    // stop here itself.
    ASSERT_NE(root, nullptr);
    const auto& layout = World().GetService<engine::UiSystem>().Layout(540, 960);
    // The panel is 100 x 50 screen pixels before its own scale doubles it about its centre at
    // (270 + 50, 480).
    const engine::UiElement* panel = layout.Find(root->FindChild("Panel"));
    ASSERT_NE(panel, nullptr);
    // Centre (320, 480) with the doubled size of 200 x 100 gives the corner (220, 430). The centre
    // stays put because the default pivot is the middle.
    ExpectRect(panel->rect, {220, 430, 200, 100});
    // Inside the doubled panel, reference pixels are one screen pixel each.
    const engine::UiElement* corner = layout.Find(root->FindChild("Panel/Corner"));
    ASSERT_NE(corner, nullptr);
    // The panel's top right is (420, 530). The offset of -10 moves the corner's pivot to (410,
    // 520), and its 20 pixel size then reaches down and left to (390, 500).
    ExpectRect(corner->rect, {390, 500, 20, 20});
}

// Inner is active itself and drops out only because its parent is hidden, so activity has to be
// judged along the whole chain of parents.
TEST_F(UiLayoutTest, HiddenElementsAndTheirChildrenAreNotLaidOut) {
    SceneObject* root = Build(R"({
        "name": "Canvas", "components": [ {"type": "UiCanvas"} ],
        "children": [
            { "name": "Shown", "components": [ {"type": "UiRect"} ] },
            { "name": "Hidden", "active": false, "components": [ {"type": "UiRect"} ],
              "children": [ { "name": "Inner", "components": [ {"type": "UiRect"} ] } ] } ] })");
    const auto& layout = World().GetService<engine::UiSystem>().Layout(540, 960);
    EXPECT_NE(layout.Find(root->FindChild("Shown")), nullptr);
    EXPECT_EQ(layout.Find(root->FindChild("Hidden")), nullptr);
    EXPECT_EQ(layout.Find(root->FindChild("Hidden/Inner")), nullptr);
    // The layout is asked for again after this change instead of reading the earlier reference,
    // and no frame is played between: a new request must already see the object shown.
    root->FindChild("Hidden")->SetActive(true);
    EXPECT_NE(World().GetService<engine::UiSystem>().Layout(540, 960).Find(root->FindChild("Hidden/Inner")),
              nullptr);
}

// The walk is depth first with a parent ahead of its children, which puts A1 before B. The canvas
// objects are listed too, and so are children that carry no UiRect.
TEST_F(UiLayoutTest, ElementsComeInHierarchyOrderAndHigherCanvasesLast) {
    engine::Resources::AddTemplateText("Test/Top", R"({
        "name": "Top", "components": [ {"type": "UiCanvas", "SortOrder": 5} ],
        "children": [ { "name": "TopChild" } ] })");
    // The canvas with the higher order is created first on purpose. Were it created second, plain
    // creation order would give the same list and SortOrder would go untested.
    World().Instantiate("Test/Top");
    SceneObject* root = Build(R"({
        "name": "Bottom", "components": [ {"type": "UiCanvas"} ],
        "children": [ { "name": "A", "children": [ { "name": "A1" } ] }, { "name": "B" } ] })");
    ASSERT_NE(root, nullptr);
    std::vector<std::string> names;
    for (const auto& element : World().GetService<engine::UiSystem>().Layout(540, 960).Elements())
        names.push_back(element.object->Name());
    EXPECT_EQ(names, (std::vector<std::string>{"Bottom", "A", "A1", "B", "Top", "TopChild"}));
}

// Only the active children count. The grid is anchored to the top edge with its pivot there, so a
// fitted height extends it downwards and leaves the top where it was.
TEST_F(UiLayoutTest, GridPlacesCellsRowByRowAndFitsItsHeight) {
    SceneObject* root = Build(R"({
        "name": "Canvas", "components": [ {"type": "UiCanvas"} ],
        "children": [ { "name": "Grid",
            "components": [ {"type": "UiRect", "AnchorMin": [0, 1], "AnchorMax": [1, 1], "Pivot": [0.5, 1], "Size": [0, 100]},
                            {"type": "GridLayout", "CellSize": [300, 200], "Spacing": [30, 20], "FitHeight": true} ],
            "children": [ {"name": "C0"}, {"name": "C1"}, {"name": "C2"}, {"name": "C3"},
                          {"name": "Off", "active": false}, {"name": "C4"}, {"name": "C5"}, {"name": "C6"} ] } ] })");
    // At the reference size the canvas scale is 1, so the numbers in the template are screen
    // pixels. Three cells take 3 * 300 + 2 * 30 = 960 of the width and a fourth would need 1290.
    // Three rows take 3 * 200 + 2 * 20 = 640, which replaces the declared height of 100.
    const auto& layout = World().GetService<engine::UiSystem>().Layout(1080, 1920);
    // 1080 pixels hold three 300-pixel cells with 30 between them; seven cells need three rows.
    ExpectRect(layout.Find(root->FindChild("Grid"))->rect, {0, 1920 - 640, 1080, 640});
    // Cells fill from the top left: the first one's lower edge is 1920 - 200 = 1720.
    ExpectRect(layout.Find(root->FindChild("Grid/C0"))->rect, {0, 1720, 300, 200});
    // The third cell is still in the first row, two steps of 300 + 30 to the right.
    ExpectRect(layout.Find(root->FindChild("Grid/C2"))->rect, {660, 1720, 300, 200});
    // The hidden child takes no cell.
    ExpectRect(layout.Find(root->FindChild("Grid/C4"))->rect, {330, 1500, 300, 200});
    // Index 6 opens the third row: 1920 - 2 * 220 - 200 = 1280, which is also the bottom edge of
    // the fitted grid.
    ExpectRect(layout.Find(root->FindChild("Grid/C6"))->rect, {0, 1280, 300, 200});
}

// The grid answers these questions from its own settings and the arguments, so it is used here
// without an object or a layout pass.
TEST_F(UiLayoutTest, GridWithFixedColumnsKeepsThemOnAnyWidth) {
    engine::GridLayout grid;
    grid.SetCellSize(Vec2(100, 50));
    grid.SetSpacing(Vec2(10, 10));
    grid.SetColumns(2);
    const ScreenRect area{0, 0, 1000, 500};
    // Nine cells would fit by width, as 9 * 100 + 8 * 10 = 980, so an answer of 2 shows the fixed
    // count winning over the fit.
    EXPECT_EQ(grid.ColumnsFor(area.width, Vec2(1.0f)), 2);
    // With two columns, index 3 is column 1 of row 1. At scale 0.5 a cell is 50 x 25 and a step is
    // 55 x 30, so x is 55 and the row starts 30 below the top of the area.
    ExpectRect(grid.CellRect(3, area, Vec2(0.5f)), {55, 500 - 30 - 25, 50, 25});
}

// A bar 200 wide and 40 tall, centred at (540, 960) on the reference screen, turned a quarter
// counter-clockwise, with a knob at its right end: the bar stands upright and the knob sits above it.
TEST_F(UiLayoutTest, TurnedElementsAreTouchedWhereTheyAreDrawnAndTurnTheirChildren) {
    SceneObject* root = Build(R"({
        "name": "Canvas", "components": [ {"type": "UiCanvas"} ],
        "children": [
            { "name": "Bar", "rotation": [0, 0, 90],
              "components": [ {"type": "UiRect", "Size": [200, 40]}, {"type": "ImageWidget"} ],
              "children": [
                { "name": "Knob", "components": [ {"type": "UiRect", "Anchor": [1, 0.5], "Size": [20, 20]},
                                                  {"type": "ImageWidget"} ] } ] } ] })");
    ASSERT_NE(root, nullptr);
    const auto& layout = World().GetService<engine::UiSystem>().Layout(1080, 1920);
    const engine::UiElement* bar = layout.Find(root->FindChild("Bar"));
    const engine::UiElement* knob = layout.Find(root->FindChild("Bar/Knob"));
    ASSERT_NE(bar, nullptr);
    ASSERT_NE(knob, nullptr);
    ExpectRect(bar->rect, {440, 940, 200, 40});  // kept as laid out before the turn
    EXPECT_NEAR(bar->turn.degrees, 90.0f, 1e-4f);
    // The rectangle stays unturned, so a point on it has to go through the turn to reach its place
    // on screen. The knob is laid out around (640, 960), which is 100 to the right of the bar's
    // centre; a quarter turn makes that 100 above it, at (540, 1060).
    const Vec2 knobCentre = knob->turn.Apply(knob->rect.Center());
    EXPECT_NEAR(knobCentre.x, 540.0f, 0.01f);
    EXPECT_NEAR(knobCentre.y, 1060.0f, 0.01f);

    struct Probe {
        Vec2 point;
        const char* expected;  // the element hit, or null
    };
    // Drawn upright, the bar covers x 520..560, y 860..1060, and the knob x 530..550, y
    // 1050..1070. The probes at x 620 and 460 lie inside the bar's unturned rectangle and must
    // miss; those at y 1030 and 880 lie outside it and must hit. The one at y 1062 is past the
    // bar's end, where only the knob reaches.
    for (const Probe& probe :
         {Probe{{540, 1030}, "Bar"}, Probe{{540, 1062}, "Knob"}, Probe{{620, 960}, nullptr},
          Probe{{460, 960}, nullptr}, Probe{{540, 880}, "Bar"}}) {
        const engine::UiElement* hit = layout.HitTest(probe.point);
        if (!probe.expected) {
            EXPECT_EQ(hit, nullptr) << "nothing is drawn at " << probe.point.x << ", " << probe.point.y;
        } else {
            ASSERT_NE(hit, nullptr) << probe.expected << " is drawn at " << probe.point.x << ", "
                                    << probe.point.y;
            EXPECT_EQ(hit->object->Name(), probe.expected);
        }
    }
}

// Turns add up down the hierarchy, 30 - 30 = 0, but the parent's turn still moves the child's
// place.
TEST_F(UiLayoutTest, OppositeTurnsOfParentAndChildCancel) {
    SceneObject* root = Build(R"({
        "name": "Canvas", "components": [ {"type": "UiCanvas"} ],
        "children": [
            { "name": "Wheel", "rotation": [0, 0, 30], "components": [ {"type": "UiRect", "Size": [400, 400]} ],
              "children": [
                { "name": "Label", "rotation": [0, 0, -30],
                  "components": [ {"type": "UiRect", "Anchor": [0.5, 1], "Size": [100, 50]} ] } ] } ] })");
    const auto& layout = World().GetService<engine::UiSystem>().Layout(1080, 1920);
    const engine::UiElement* label = layout.Find(root->FindChild("Wheel/Label"));
    ASSERT_NE(label, nullptr);
    EXPECT_NEAR(label->turn.degrees, 0.0f, 1e-4f) << "the label stays upright";
    // Its centre rides on the wheel: 200 above the wheel's centre, turned 30 degrees to the left.
    const Vec2 centre = label->turn.Apply(label->rect.Center());
    // The label is laid out around (540, 1160), the middle of the wheel's top edge. Turning its
    // offset (0, 200) by 30 degrees gives (-200 * sin 30, 200 * cos 30), or about (-100, 173.2).
    EXPECT_NEAR(centre.x, 540.0f - 200.0f * 0.5f, 0.05f);
    EXPECT_NEAR(centre.y, 960.0f + 200.0f * std::sqrt(3.0f) * 0.5f, 0.05f);
    // A zero angle alone would not show that points are mapped without a turn. With 30 degrees
    // left over, the offset from this corner to the centre would be about (30.8, 46.7) instead of
    // (50, 25).
    const Vec2 corner = label->turn.Apply(Vec2(label->rect.x, label->rect.y));
    EXPECT_NEAR(centre.x - corner.x, 50.0f, 0.05f) << "no turn left: the corners keep their offsets";
    EXPECT_NEAR(centre.y - corner.y, 25.0f, 0.05f);
}

}  // namespace

namespace {

// The insets are set by each test after the interface is built, so the same elements can be laid
// out with and without them.
class SafeAreaTest : public ui_test::UiFixture {
protected:
    // Fill stretches over the whole area, so its rectangle is the area itself. The two fixed
    // elements sit in opposite corners, touch all four edges between them, and show the scale
    // through their size.
    SceneObject* BuildEdges() {
        return Build(R"({
            "name": "Canvas", "components": [ {"type": "UiCanvas"} ],
            "children": [
                { "name": "Fill", "components": [ {"type": "UiRect", "AnchorMin": [0, 0], "AnchorMax": [1, 1], "Size": [0, 0]} ] },
                { "name": "TopLeft", "components": [ {"type": "UiRect", "Anchor": [0, 1], "Pivot": [0, 1], "Size": [200, 100]} ] },
                { "name": "BottomRight", "components": [ {"type": "UiRect", "Anchor": [1, 0], "Pivot": [1, 0], "Size": [200, 100]} ] } ] })");
    }
};

TEST_F(SafeAreaTest, TheInterfaceIsLaidOutInsideTheInsetsAtTheSafeAreasScale) {
    SceneObject* root = BuildEdges();
    ASSERT_NE(root, nullptr);
    // No frame is played after this: the next layout request has to pick the insets up by itself.
    engine::Input::SetSafeArea({20, 34, 10, 88});  // left, bottom, right, top
    const auto& layout = World().GetService<engine::UiSystem>().Layout();
    // What is left of 540 x 960 is 540 - 20 - 10 = 510 wide and 960 - 34 - 88 = 838 high, starting
    // at the left and bottom insets.
    ExpectRect(layout.Find(root->FindChild("Fill"))->rect, {20, 34, 510, 838});
    // The factor belongs to the reduced area, about 0.454 here, not to the full screen's 0.5.
    // Asking the canvas keeps the test free of a second copy of the blend.
    const float f = root->Get<engine::UiCanvas>()->ScaleFactor(510, 838);
    // 872 is the top edge of the area, 34 + 838, and the element hangs down from it by its scaled
    // height.
    ExpectRect(layout.Find(root->FindChild("TopLeft"))->rect, {20, 872 - 100 * f, 200 * f, 100 * f});
    // 530 is the right edge of the area, 20 + 510.
    ExpectRect(layout.Find(root->FindChild("BottomRight"))->rect, {530 - 200 * f, 34, 200 * f, 100 * f});
    // Drawn into a target twice the screen's size, the insets double with it.
    ExpectRect(World().GetService<engine::UiSystem>().Layout(1080, 1920).Find(root->FindChild("Fill"))->rect,
               {40, 68, 1020, 1676});
}

TEST_F(SafeAreaTest, NoInsetsUseTheWholeScreenAndOversizedOnesLeaveNothingNegative) {
    SceneObject* root = BuildEdges();
    ASSERT_NE(root, nullptr);
    const auto& whole = World().GetService<engine::UiSystem>().Layout();
    ExpectRect(whole.Find(root->FindChild("Fill"))->rect, {0, 0, 540, 960});
    // Left and right together ask for 800 of 540 pixels and the top for 2000 of 960, so plain
    // subtraction would give a negative width and height.
    engine::Input::SetSafeArea({400, -5, 400, 2000});
    EXPECT_EQ(engine::Input::SafeArea().bottom, 0.0f) << "a negative inset counts as none";
    const ScreenRect fill =
        World().GetService<engine::UiSystem>().Layout().Find(root->FindChild("Fill"))->rect;
    // Only the bounds are checked. How overlapping insets share the screen is left open, as long
    // as the area is not negative and stays within the right and top edges.
    EXPECT_GE(fill.width, 0.0f);
    EXPECT_GE(fill.height, 0.0f);
    EXPECT_LE(fill.Right(), 540.0f);
    EXPECT_LE(fill.Top(), 960.0f);
}

}  // namespace
