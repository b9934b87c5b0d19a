// Input fields, toggles, gauges and scroll areas driven by the primary pointer and the keyboard.

#include "UiFixture.h"
#include "engine/headless/HeadlessRunner.h"
#include "engine/ui/ButtonWidget.h"
#include "engine/ui/GaugeWidget.h"
#include "engine/ui/ImageWidget.h"
#include "engine/ui/InputFieldWidget.h"
#include "engine/ui/ScrollArea.h"
#include "engine/ui/ToggleWidget.h"
#include "engine/ui/UiSystem.h"

using engine::InputFieldWidget;
using engine::KeyboardInput;
using engine::SceneObject;
using engine::ToggleWidget;
using engine::Vec2;

namespace {

// 540 x 960: the field spans x 120..420, y 690..750; the toggle x 240..300, y 450..510; the gauge
// sits around y 240; nothing is at kNowhere.
constexpr const char* kScreen = R"({
    "name": "Canvas", "components": [ {"type": "UiCanvas"} ],
    "children": [
        { "name": "Field", "components": [ {"type": "UiRect", "Anchor": [0.5, 0.75], "Size": [600, 120]},
                                           {"type": "ImageWidget"},
                                           {"type": "InputFieldWidget", "Placeholder": "Name", "MaxLength": 8} ] },
        { "name": "Toggle", "components": [ {"type": "UiRect", "Anchor": [0.5, 0.5], "Size": [120, 120]},
                                            {"type": "ImageWidget", "Picture": "Framework/Graphics/vibe_off"},
                                            {"type": "ToggleWidget", "OnPicture": "Framework/Graphics/vibe_on",
                                             "OffPicture": "Framework/Graphics/vibe_off"} ],
          "children": [ { "name": "Checkmark", "components": [ {"type": "ImageWidget"} ] } ] },
        { "name": "Gauge", "components": [ {"type": "UiRect", "Anchor": [0.5, 0.25], "Size": [800, 60]},
                                           {"type": "GaugeWidget", "MaxValue": 120, "Value": 60} ],
          "children": [ { "name": "Fill", "components": [ {"type": "ImageWidget"} ] } ] } ] })";

// The canvas counts two units to a pixel, so the field's 600 x 120 covers 300 x 60 pixels. Its
// anchor puts the centre at 0.5 * 540 = 270 and 0.75 * 960 = 720, which gives x 120..420. A change
// to an anchor or size in kScreen can move a widget out from under these points.
const Vec2 kOnField(200, 720);
const Vec2 kOnToggle(270, 480);
const Vec2 kNowhere(270, 100);

// Records what the widgets tell their handlers, so a test can check how often and in what order
// they were told as well as the state they end in.
class UiWidgetTest : public ui_test::UiFixture {
protected:
    // The handlers go on before any input is played, so the records start empty and miss nothing.
    // They capture this, and the raw pointers refer to objects in the built tree, which this class
    // never deletes.
    void SetUp() override {
        UiFixture::SetUp();
        root_ = Build(kScreen);
        field_ = root_->FindChild("Field")->Get<InputFieldWidget>();
        toggle_ = root_->FindChild("Toggle")->Get<ToggleWidget>();
        field_->AddEndEditHandler([this](const std::string& text) { ended_.push_back(text); });
        field_->AddChangeHandler([this](const std::string&) { ++changes_; });
        toggle_->AddChangeHandler([this](bool on) { flips_.push_back(on); });
    }
    // The whole string is one report followed by one frame, so the asserts after it see the field
    // already updated.
    void Type(const std::string& text) {
        KeyboardInput::ReportText(text);
        Play(1);
    }
    void Key(KeyboardInput::Key key) {
        KeyboardInput::ReportKey(key);
        Play(1);
    }
    // Looks at the image component's enabled flag, not at whether the Checkmark object is active.
    bool CheckmarkShown() const {
        return root_->FindChild("Toggle/Checkmark")->Get<engine::ImageWidget>()->Enabled();
    }

    SceneObject* root_ = nullptr;
    InputFieldWidget* field_ = nullptr;
    ToggleWidget* toggle_ = nullptr;
    std::vector<std::string> ended_;
    int changes_ = 0;
    std::vector<bool> flips_;
};

// "lost" is typed before the tap and must not turn up later in the field or in the change count.
TEST_F(UiWidgetTest, ATappedFieldTakesTypedTextUpToItsLengthAndEndsOnEnter) {
    Type("lost");
    ASSERT_FALSE(field_->IsEditing());
    Tap(kOnField);
    ASSERT_TRUE(field_->IsEditing());
    EXPECT_EQ(World().GetService<engine::UiSystem>().EditingField(), field_);
    Type("Ab");
    // Two characters plus seven make nine, so the last one is dropped. The limit counts
    // characters, not bytes: each of the Japanese ones takes three bytes in UTF-8, and the eight
    // that are kept fill 20 bytes.
    Type("こんにちは世界");
    EXPECT_EQ(field_->Text(), "Abこんにちは世") << "eight characters at most, and nothing typed before";
    // One change for each report that altered the text, not one for each character.
    EXPECT_EQ(changes_, 2);
    Key(KeyboardInput::Key::Backspace);
    EXPECT_EQ(field_->Text(), "Abこんにちは") << "backspace removes one whole character";
    EXPECT_TRUE(ended_.empty());
    Key(KeyboardInput::Key::Enter);
    EXPECT_FALSE(field_->IsEditing());
    EXPECT_EQ(ended_, (std::vector<std::string>{"Abこんにちは"}));
    Type("x");
    EXPECT_EQ(field_->Text(), "Abこんにちは") << "typing after the end goes nowhere";
}

TEST_F(UiWidgetTest, APressElsewhereEndsEditingOnce) {
    Tap(kOnField);
    Type("Kai");
    Tap(kNowhere);
    EXPECT_FALSE(field_->IsEditing());
    EXPECT_EQ(ended_, (std::vector<std::string>{"Kai"}));
    // Editing is already over here, so a second press on empty space must not report the same text
    // again.
    Tap(kNowhere);
    EXPECT_EQ(ended_.size(), 1u);
}

// The empty ended_ matters as much as IsEditing: a field that ended and reopened on the second tap
// would still be editing, but would have told its end handler.
TEST_F(UiWidgetTest, TappingTheFieldAgainKeepsEditing) {
    Tap(kOnField);
    Tap(kOnField);
    Type("ok");
    EXPECT_TRUE(field_->IsEditing());
    EXPECT_EQ(field_->Text(), "ok");
    EXPECT_TRUE(ended_.empty());
}

TEST_F(UiWidgetTest, SetTextTellsNoHandlerAndKeepsTheFieldsRules) {
    // The line break is removed and takes up none of the eight places: "linebreak and more" is cut
    // to "linebrea".
    field_->SetText("line\nbreak and more");
    EXPECT_EQ(field_->Text(), "linebrea");
    EXPECT_EQ(changes_, 0);
    EXPECT_TRUE(ended_.empty());
}

TEST_F(UiWidgetTest, AFieldThatIsNotInteractableDoesNotEdit) {
    field_->SetInteractable(false);
    Tap(kOnField);
    Type("no");
    EXPECT_FALSE(field_->IsEditing());
    EXPECT_EQ(field_->Text(), "");
}

TEST_F(UiWidgetTest, HidingTheFieldEndsItsEditing) {
    Tap(kOnField);
    Type("bye");
    // No frame is played before the check, so the end handler has to run within SetActive itself.
    root_->FindChild("Field")->SetActive(false);
    EXPECT_EQ(ended_, (std::vector<std::string>{"bye"}));
}

TEST_F(UiWidgetTest, ATapFlipsTheToggleShowsItsStateAndTellsTheHandlers) {
    EXPECT_FALSE(toggle_->IsOn());
    EXPECT_FALSE(CheckmarkShown());
    Tap(kOnToggle);
    EXPECT_TRUE(toggle_->IsOn());
    EXPECT_TRUE(CheckmarkShown());
    EXPECT_EQ(root_->FindChild("Toggle")->Get<engine::ImageWidget>()->Picture(),
              "Framework/Graphics/vibe_on");
    Tap(kOnToggle);
    EXPECT_FALSE(toggle_->IsOn());
    EXPECT_FALSE(CheckmarkShown());
    EXPECT_EQ(root_->FindChild("Toggle")->Get<engine::ImageWidget>()->Picture(),
              "Framework/Graphics/vibe_off");
    EXPECT_EQ(flips_, (std::vector<bool>{true, false}));
}

// A flip needs both press and release on the toggle. The quiet setter still updates the checkmark,
// and only a real change of state reaches the handlers.
TEST_F(UiWidgetTest, AToggleReleasedOutsideOrSetQuietlyTellsNoHandler) {
    Down(kOnToggle);
    Up(kNowhere);
    EXPECT_FALSE(toggle_->IsOn());
    toggle_->SetIsOnWithoutNotify(true);
    EXPECT_TRUE(CheckmarkShown());
    // The toggle is already on from the quiet call, so this changes nothing and flips_ stays
    // empty.
    toggle_->SetIsOn(true);
    EXPECT_TRUE(flips_.empty());
    toggle_->SetIsOn(false);
    EXPECT_EQ(flips_, (std::vector<bool>{false}));
}

TEST_F(UiWidgetTest, TheGaugeFillFollowsItsValue) {
    auto* gauge = root_->FindChild("Gauge")->Get<engine::GaugeWidget>();
    auto* fill = root_->FindChild("Gauge/Fill")->Get<engine::ImageWidget>();
    EXPECT_FLOAT_EQ(fill->FillAmount(), 0.5f) << "the template's value shows from the start";
    gauge->SetValue(30);
    EXPECT_FLOAT_EQ(fill->FillAmount(), 0.25f);
    // The value is held to the maximum of 120 when it is set, which fills the gauge completely.
    gauge->SetValue(500);
    EXPECT_FLOAT_EQ(fill->FillAmount(), 1.0f);
    // Shows that the clamped value was stored: 120 / 240 gives 0.5, whereas a remembered 500 would
    // still fill the gauge.
    gauge->SetMaxValue(240);
    EXPECT_FLOAT_EQ(fill->FillAmount(), 0.5f);
}

// A 200 x 200 pixel window (x 170..370, y 380..580) onto a column of ten 50-pixel buttons.
class ScrollAreaTest : public ui_test::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        std::string items;
        for (int i = 0; i < 10; ++i) {
            // Every item but the first is preceded by a comma, which keeps the joined JSON list
            // valid.
            items += std::string(i ? "," : "") + R"({"name": "Item)" + std::to_string(i) +
                     R"(", "components": [ {"type": "ImageWidget"}, {"type": "ButtonWidget"} ]})";
        }
        // Content hangs from the top edge of the list and starts with no height. FitHeight gives
        // it ten rows of 100 units, 1000 in all; less the window's 400, that leaves a range of
        // 600.
        root_ = Build(R"({
            "name": "Canvas", "components": [ {"type": "UiCanvas"} ],
            "children": [ { "name": "List",
                "components": [ {"type": "UiRect", "Anchor": [0.5, 0.5], "Size": [400, 400]}, {"type": "ScrollArea"} ],
                "children": [ { "name": "Content",
                    "components": [ {"type": "UiRect", "AnchorMin": [0, 1], "AnchorMax": [1, 1], "Pivot": [0.5, 1], "Size": [0, 0]},
                                    {"type": "GridLayout", "CellSize": [400, 100], "Columns": 1, "FitHeight": true} ],
                    "children": [ )" +
                      items + R"( ] } ] } ] })");
        for (int i = 0; i < 10; ++i) {
            // The index is captured by value because the handler runs long after the loop variable
            // is gone.
            root_->FindChild("List/Content/Item" + std::to_string(i))
                ->Get<engine::ButtonWidget>()
                ->AddPointerUpHandler([this, i] { presses_.push_back(i); });
        }
        area_ = root_->FindChild("List")->Get<engine::ScrollArea>();
    }
    // Item i's centre before any scrolling is at y 555 - 50 i.
    static Vec2 ItemCentre(int i, float scrolledPixels = 0) {
        // The window's top is y 580 and a row is 50 pixels high, so item 0 is centred at 555.
        // Scrolling moves items up, hence the plus: item 5 goes from 305, below the window, to 405
        // after 100 pixels.
        return Vec2(270, 555 - 50 * i + scrolledPixels);
    }
    // Moves in equal steps and releases at the last step's position, so the release adds no
    // distance. The number of steps sets the finger's speed, and with it any fling.
    void DragBy(Vec2 from, float dy, int steps) {
        Down(from);
        for (int s = 1; s <= steps; ++s)
            Drag(from + Vec2(0, dy * s / steps));
        Up(from + Vec2(0, dy));
    }

    SceneObject* root_ = nullptr;
    engine::ScrollArea* area_ = nullptr;
    std::vector<int> presses_;
};

TEST_F(ScrollAreaTest, ATapPressesAVisibleItemButNotOneClippedAway) {
    Tap(ItemCentre(0));
    Tap(ItemCentre(5));  // below the window
    EXPECT_EQ(presses_, (std::vector<int>{0}));
    // The clipped item must not count as something under the pointer either.
    EXPECT_FALSE(World().GetService<engine::UiSystem>().IsOverElement(ItemCentre(5)));
}

TEST_F(ScrollAreaTest, ADragScrollsInsteadOfPressingAndStopsAtTheEnd) {
    DragBy(ItemCentre(2), 100, 4);
    EXPECT_TRUE(presses_.empty()) << "a drag that starts on an item does not press it";
    // Offsets are in canvas units, two to a pixel, so a drag of 100 pixels scrolls 200.
    EXPECT_NEAR(area_->Offset().y, 200, 0.01f);
    EXPECT_NEAR(area_->Range().y, 600, 0.01f);
    Tap(ItemCentre(5, 100));
    EXPECT_EQ(presses_, (std::vector<int>{5})) << "scrolled into view, it takes taps";
    // Each drag asks for 300 units: from 200 the two would reach 800, past the range of 600.
    DragBy(ItemCentre(4, 100), 150, 3);
    DragBy(ItemCentre(4, 100), 150, 3);
    EXPECT_NEAR(area_->Offset().y, 600, 0.01f);
    DragBy(ItemCentre(1), -500, 5);
    EXPECT_NEAR(area_->Offset().y, 0, 0.01f);
}

TEST_F(ScrollAreaTest, ASmallWobbleIsStillATap) {
    Down(ItemCentre(1));
    // The move is 5 pixels long, short enough to leave the press alive and the content unmoved.
    Drag(ItemCentre(1) + Vec2(3, 4));
    Up(ItemCentre(1) + Vec2(3, 4));
    EXPECT_EQ(presses_, (std::vector<int>{1}));
    EXPECT_NEAR(area_->Offset().y, 0, 0.01f);
}

// A quick upward flick of 60 pixels over three frames (120 reference pixels, about 2400 per second).
TEST_F(ScrollAreaTest, AFlickFliesOnAfterTheReleaseAndComesToRest) {
    DragBy(ItemCentre(3), 60, 3);
    const float released = area_->Offset().y;
    EXPECT_NEAR(released, 120, 0.01f);
    EXPECT_NEAR(area_->Velocity().y, 120.0f / (3.0f / 60.0f), 1.0f)
        << "the release hands the finger's speed on";
    Play(10);
    const float flying = area_->Offset().y;
    EXPECT_GT(flying, released + 100) << "the content flies on";
    Play(240);
    EXPECT_EQ(area_->Velocity(), Vec2(0.0f)) << "and comes to rest";
    const float rest = area_->Offset().y;
    EXPECT_GT(rest, flying);
    EXPECT_LE(rest, 600.0f) << "never past the end";
    Play(30);
    EXPECT_FLOAT_EQ(area_->Offset().y, rest);
    EXPECT_TRUE(presses_.empty());
}

// A drag whose moves reach the game only every fourth frame (a slow page, a busy phone): the
// frames between them are not a finger held still, and the release still flings.
TEST_F(ScrollAreaTest, AnUnevenDragStillFlings) {
    Down(ItemCentre(3));
    for (int s = 1; s <= 3; ++s) {
        Drag(ItemCentre(3) + Vec2(0, 20.0f * s));
        for (int still = 0; still < 3; ++still)
            Drag(ItemCentre(3) + Vec2(0, 20.0f * s));
    }
    Up(ItemCentre(3) + Vec2(0, 60));
    // The 120 units take twelve frames, still ones included, an average of 600 a second; the bound
    // asks for half of that.
    EXPECT_GT(area_->Velocity().y, 300.0f);
    Play(30);
    EXPECT_GT(area_->Offset().y, 150.0f) << "the content flew on past the drag's 120";
}

// At ten frames a second the lift often reaches the game a frame after the last move.
TEST_F(ScrollAreaTest, AtTenFramesASecondAFlickWithOneStillFrameStillFlings) {
    // A runner with its own step of 0.1 s drives the world here, so the pointer is reported
    // directly and not through the fixture's helpers.
    engine::HeadlessRunner slow(World(), 0.1f);
    auto frame = [&](bool down, Vec2 at) {
        engine::Input::ReportPointer(down, at);
        slow.Play(1);
    };
    frame(true, ItemCentre(3));
    frame(true, ItemCentre(3) + Vec2(0, 30));
    frame(true, ItemCentre(3) + Vec2(0, 60));
    frame(true, ItemCentre(3) + Vec2(0, 60));
    frame(false, ItemCentre(3) + Vec2(0, 60));
    // Only the two moving frames count as time. With the still one included, the speed would be
    // 120 / 0.3 = 400.
    EXPECT_NEAR(area_->Velocity().y, 120.0f / 0.2f, 1.0f);
    frame(true, ItemCentre(3));
    frame(true, ItemCentre(3) + Vec2(0, 30));
    frame(true, ItemCentre(3) + Vec2(0, 30));
    frame(true, ItemCentre(3) + Vec2(0, 30));
    frame(false, ItemCentre(3) + Vec2(0, 30));
    EXPECT_EQ(area_->Velocity(), Vec2(0.0f)) << "two still frames, a fifth of a second: held, no fling";
}

TEST_F(ScrollAreaTest, ADragThatStopsBeforeTheReleaseDoesNotFling) {
    Down(ItemCentre(3));
    for (int s = 1; s <= 3; ++s)
        Drag(ItemCentre(3) + Vec2(0, 20.0f * s));
    // Ten still frames last about 0.17 s, enough to count as held, while the single still frame of
    // 0.1 s in the test above is not.
    for (int still = 0; still < 10; ++still)
        Drag(ItemCentre(3) + Vec2(0, 60));
    Up(ItemCentre(3) + Vec2(0, 60));
    Play(30);
    EXPECT_NEAR(area_->Offset().y, 120, 1.0f);
}

TEST_F(ScrollAreaTest, ATouchStopsAFlingAndNoInertiaMeansNoFling) {
    DragBy(ItemCentre(3), 60, 3);
    Play(3);
    Down(ItemCentre(2));
    // Read after the press, since the content was still flying until then.
    const float caught = area_->Offset().y;
    Play(20);
    EXPECT_FLOAT_EQ(area_->Offset().y, caught) << "held by the finger, the content stays";
    Up(ItemCentre(2));

    // Back to the top, so that the 60-pixel drag alone accounts for the 120 expected below.
    area_->SetOffset(Vec2(0.0f));
    area_->SetInertia(false);
    DragBy(ItemCentre(3), 60, 3);
    Play(20);
    EXPECT_NEAR(area_->Offset().y, 120, 0.01f);
}

// The frame's end lays the screen out only when something reads it, except while a scroll area
// is on screen: its range follows its content on every frame, touched or not.
TEST_F(ScrollAreaTest, TheRangeFollowsTheContentWithNoPointerDown) {
    Play(1);
    EXPECT_NEAR(area_->Range().y, 600, 0.01f);
    root_->FindChild("List/Content/Item9")->SetActive(false);
    root_->FindChild("List/Content/Item8")->SetActive(false);
    Play(1);
    // Hidden items take no row: eight rows make 800 units, less the window's 400.
    EXPECT_NEAR(area_->Range().y, 400, 0.01f) << "two items fewer, two rows less to scroll";
    root_->FindChild("List")->SetActive(false);
    Play(1);
    root_->FindChild("List")->SetActive(true);
    // Item8 stays hidden, so nine rows are laid out: 900 - 400 = 500.
    root_->FindChild("List/Content/Item9")->SetActive(true);
    Play(1);
    EXPECT_NEAR(area_->Range().y, 500, 0.01f) << "shown again, it is laid out again";
}

}  // namespace
