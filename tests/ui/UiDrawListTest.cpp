// What the interface asks to be drawn: order, sizes, tints, fills, and what stays hidden.

#include "UiFixture.h"
#include "engine/ui/DebugOverlay.h"
#include "engine/ui/GaugeWidget.h"
#include "engine/ui/ImageWidget.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiSystem.h"

using engine::SceneObject;
using engine::UiDrawCommand;
using engine::Vec2;

namespace {

// Back fills the screen, Play has a picture with a caption that has no UiRect of its own, and
// Speed is a gauge whose picture is its child Fill. Secret is inactive as a whole, while Quiet
// stays active and carries both a picture and a text.
constexpr const char* kHud = R"({
    "name": "Hud", "components": [ {"type": "UiCanvas"} ],
    "children": [
        { "name": "Back", "components": [ {"type": "UiRect", "Stretch": true}, {"type": "ImageWidget", "Color": [0, 0, 0, 0.3]} ] },
        { "name": "Play", "components": [ {"type": "UiRect", "Anchor": [0.5, 0.5], "Size": [400, 160]},
                                          {"type": "ImageWidget", "Picture": "Framework/Graphics/button", "Color": [1, 0.5, 0.2, 1]},
                                          {"type": "ButtonWidget"} ],
          "children": [ { "name": "Caption", "components": [ {"type": "TextWidget", "Text": "スタート", "FontSize": 64} ] } ] },
        { "name": "Speed", "components": [ {"type": "UiRect", "Anchor": [0.5, 0.1], "Size": [800, 40]},
                                           {"type": "GaugeWidget", "Value": 0.25} ],
          "children": [ { "name": "Fill", "components": [ {"type": "UiRect", "Stretch": true}, {"type": "ImageWidget", "Color": [1, 0.8, 0.2, 1]} ] } ] },
        { "name": "Secret", "active": false, "components": [ {"type": "TextWidget", "Text": "hidden"} ] },
        { "name": "Quiet", "components": [ {"type": "ImageWidget", "Picture": "x"}, {"type": "TextWidget", "Text": "still here"} ] } ] })";

// Every test starts from the same built Hud, changes it or the pointer, and then asks for a fresh
// list of draw commands.
class UiDrawListTest : public ui_test::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        root_ = Build(kHud);
        // Switches off the picture component alone; the object stays active, so its text must
        // still be drawn.
        root_->FindChild("Quiet")->Get<engine::ImageWidget>()->SetEnabled(false);
    }
    // Builds the list from the present state without playing a frame, so a change made just before
    // the call already shows. The result is a separate copy that later calls do not alter.
    std::vector<UiDrawCommand> Commands() {
        std::vector<UiDrawCommand> commands;
        engine::UiDrawList::Build(World().GetService<engine::UiSystem>(), 540, 960, &commands);
        return commands;
    }
    // Reduces each command to its owner's name and its kind, so a whole list can be compared in
    // order. Commands of the debug overlay have no object and are named "overlay".
    static std::vector<std::string> Describe(const std::vector<UiDrawCommand>& commands) {
        std::vector<std::string> out;
        for (const UiDrawCommand& c : commands) {
            const std::string owner = c.object ? c.object->Name() : "overlay";
            out.push_back(owner + (c.kind == UiDrawCommand::Kind::Text ? ":text" : ":picture"));
        }
        return out;
    }
    // Returns the first match, or null when there is none. The pointer leads into the given
    // vector, so it may be used only while that vector lives; for a temporary list that is until
    // the end of the full expression.
    const UiDrawCommand* Find(const std::vector<UiDrawCommand>& commands, const std::string& name,
                              UiDrawCommand::Kind kind) {
        for (const UiDrawCommand& c : commands) {
            // The overlay's commands have a null object, so that is tested before the name is
            // read.
            if (c.object && c.object->Name() == name && c.kind == kind)
                return &c;
        }
        return nullptr;
    }
    SceneObject* root_ = nullptr;
};

// A parent comes before its child, as with Play and Caption. Hud and Speed have no picture or text
// of their own and add no command.
TEST_F(UiDrawListTest, DrawsShownElementsInHierarchyOrder) {
    // The hidden label and the switched-off picture are missing; the label beside that picture stays.
    EXPECT_EQ(Describe(Commands()), (std::vector<std::string>{"Back:picture", "Play:picture", "Caption:text",
                                                              "Fill:picture", "Quiet:text"}));
}

TEST_F(UiDrawListTest, SizesFollowTheScreenAndTheGaugeFillsItsPicture) {
    const auto commands = Commands();
    const UiDrawCommand* caption = Find(commands, "Caption", UiDrawCommand::Kind::Text);
    ASSERT_NE(caption, nullptr);
    EXPECT_FLOAT_EQ(caption->fontSize, 32.0f) << "64 reference pixels on a half-size screen";
    EXPECT_EQ(caption->text, "スタート");
    EXPECT_FLOAT_EQ(caption->rect.width, 200.0f) << "a label without a rectangle fills its parent";
    const UiDrawCommand* fill = Find(commands, "Fill", UiDrawCommand::Kind::Picture);
    ASSERT_NE(fill, nullptr);
    // The gauge hands its value to the picture as a fraction; the rectangle keeps its full width
    // of 800 x 0.5 = 400 pixels.
    EXPECT_FLOAT_EQ(fill->fill, 0.25f);
    EXPECT_FLOAT_EQ(fill->rect.width, 400.0f);
    root_->FindChild("Speed")->Get<engine::GaugeWidget>()->SetValue(0.75f);
    // The list is built again because the earlier one still holds 0.25.
    EXPECT_FLOAT_EQ(Find(Commands(), "Fill", UiDrawCommand::Kind::Picture)->fill, 0.75f);
}

TEST_F(UiDrawListTest, AHeldButtonLooksPressedWhileThePointerIsOnIt) {
    // The centre of Play, which covers x 170 to 370 and y 440 to 520 on this screen.
    const Vec2 onPlay(270, 480);
    // Copies the number out, since the list it comes from is gone after this statement.
    const float normal = Find(Commands(), "Play", UiDrawCommand::Kind::Picture)->color.r;
    Down(onPlay);
    const float held = Find(Commands(), "Play", UiDrawCommand::Kind::Picture)->color.r;
    EXPECT_LT(held, normal);
    // The pointer is still down here but has left Play, so the look depends on where it is and not
    // just on the press.
    Drag(Vec2(20, 20));
    EXPECT_FLOAT_EQ(Find(Commands(), "Play", UiDrawCommand::Kind::Picture)->color.r, normal)
        << "dragged off, it looks normal again";
    // Lets go, so the test does not end with the pointer held.
    Up(Vec2(20, 20));
}

// Asks for its label from OnFrame, so a frame must be played before the label can appear in a draw
// list.
struct OverlayLabel : engine::Component {
    void OnFrame() override { engine::DebugOverlay::Label("fps 60", engine::ScreenRect{10, 900, 200, 50}); }
};

TEST_F(UiDrawListTest, TheDebugOverlayDrawsLastAboveEveryCanvas) {
    // The object stands outside the Hud, so the label's place in the list does not come from that
    // canvas.
    World().CreateObject("Debug")->Add<OverlayLabel>();
    Play(1);
    const auto commands = Commands();
    // The checks below read the last two commands; with fewer than two, the unsigned index would
    // wrap round.
    ASSERT_GE(commands.size(), 2u);
    EXPECT_EQ(commands.back().text, "fps 60");
    EXPECT_EQ(commands.back().object, nullptr);
    // The label takes two commands, with the picture directly before the text so that the text
    // lies on top.
    EXPECT_EQ(commands[commands.size() - 2].kind, UiDrawCommand::Kind::Picture) << "on its own backing";
}

}  // namespace
