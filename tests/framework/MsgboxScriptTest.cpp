// The message box from the framework's template: its three set-ups, its modal background, the
// owner's reference across a scene load, and the cases where no box can be made.

#include <string>

#include "engine/core/Input.h"
#include "engine/ui/ButtonWidget.h"
#include "engine/ui/UiComponents.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"
#include "framework/FrameworkComponents.h"
#include "framework/MsgboxScript.h"
#include "support/TestWorld.h"

using engine::LogLevel;
using engine::SceneObject;
using engine::Vec2;
using Velmora::MsgboxScript;

namespace {

// Runs message boxes in a simulated world and checks what they show, where taps land and when no
// box appears. The fixture puts a full-area button on a canvas, Open creates a box over it, and
// Tap sends presses through the input layer. Two counters, one on that button and one on OK, tell
// which widget took a tap. Pointer reports and layout take effect as frames are played, so a test
// plays a frame before it relies on either. The later tests cover a scene load that removes the
// box and templates or scenes for which Create returns null.
constexpr const char* kBoxTemplate = "Framework/Prefab/Msgbox";

// A 540 x 960 screen (half the reference size) with a canvas whose whole area is a button: the
// race's widgets that a box must shield.
class MsgboxScriptTest : public testing_support::TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        engine::RegisterUiComponents();
        Velmora::RegisterFrameworkComponents();
        engine::Input::SetScreenSize(540, 960);
        engine::Resources::AddTemplateText("Test/Canvas", R"({"name": "Canvas",
            "components": [ {"type": "UiCanvas"} ],
            "children": [ {"name": "Beneath", "components": [
                {"type": "UiRect", "Stretch": true, "Size": [0, 0]},
                {"type": "ImageWidget"}, {"type": "ButtonWidget"} ]} ]})");
        canvas_ = World().Instantiate("Test/Canvas");
        canvas_->FindChild("Beneath")->Get<engine::ButtonWidget>()->AddPointerUpHandler(
            [this] { ++beneathPresses_; });
        // Gives the canvas a first layout, so a tap can reach the button beneath even before a box
        // exists.
        Play(1);
    }

    // Plays a frame after creation so that ScreenCentre, which reads the last layout, can find the
    // new box's buttons.
    MsgboxScript* Open() {
        MsgboxScript* box = MsgboxScript::Create(World(), kBoxTemplate);
        EXPECT_NE(box, nullptr);
        Play(1);
        return box;
    }
    // Press and release get a frame apiece, so the UI sees the pointer go down and then up at the
    // same point. The handlers count on release.
    void Tap(Vec2 at) {
        engine::Input::ReportPointer(true, at);
        Play(1);
        engine::Input::ReportPointer(false, at);
        Play(1);
    }
    // This is the rect's own position, not a screen point: a centred button has x 0 here but x 270
    // on the screen. Use ScreenCentre for tapping.
    static Vec2 OkPosition(MsgboxScript& box) { return box.ImgBtnOk->Get<engine::UiRect>()->Position(); }
    // The centre of an element on the screen, by the last frame's layout.
    Vec2 ScreenCentre(SceneObject* object) {
        // A layout rect is stored by its corner, so half the size is added: x 200 with width 140
        // gives a centre of 270.
        for (const engine::UiElement& element : World().GetService<engine::UiSystem>().Layout().Elements()) {
            if (element.object == object)
                return Vec2(element.rect.x + element.rect.width / 2,
                            element.rect.y + element.rect.height / 2);
        }
        // ADD_FAILURE marks the test as failed but lets it run on, hence the placeholder point
        // that follows.
        ADD_FAILURE() << object->Name() << " is not laid out";
        return Vec2(0.0f);
    }

    SceneObject* canvas_ = nullptr;
    int beneathPresses_ = 0;
};

TEST_F(MsgboxScriptTest, InitFillsTheMessageAndBothCaptionsAndKeepsBothButtons) {
    MsgboxScript* box = Open();
    const Vec2 okPlace = OkPosition(*box);
    box->Init("Enjoying the game?", "★5", "no thanks");
    EXPECT_EQ(box->Message(), "Enjoying the game?");
    EXPECT_EQ(box->OkCaption(), "★5");
    EXPECT_EQ(box->CancelCaption(), "no thanks");
    EXPECT_TRUE(box->ImgBtnOk->ActiveSelf());
    EXPECT_TRUE(box->ImgBtnCancel->ActiveSelf());
    EXPECT_EQ(OkPosition(*box), okPlace);
    // A non-zero x also gives the MsgOkInit test its meaning, since there the button has to move
    // to x 0.
    EXPECT_NE(okPlace.x, 0.0f) << "the template places the two buttons side by side";
}

TEST_F(MsgboxScriptTest, MsgOnlyInitHidesBothButtonsSoNothingOnTheBoxClosesIt) {
    MsgboxScript* box = Open();
    // Taken while OK is still shown, so that the later tap lands exactly where the button used to
    // be.
    const Vec2 okCentre = ScreenCentre(box->ImgBtnOk.Get());
    box->MsgOnlyInit("Connecting…");
    EXPECT_EQ(box->Message(), "Connecting…");
    EXPECT_FALSE(box->ImgBtnOk->ActiveSelf());
    EXPECT_FALSE(box->ImgBtnCancel->ActiveSelf());
    int okPresses = 0;
    box->AddOkHandler([&okPresses] { ++okPresses; });
    Tap(okCentre);
    EXPECT_EQ(okPresses, 0);
    // With OK hidden the tap falls on the box's background, which must still hold it back from the
    // canvas button.
    EXPECT_EQ(beneathPresses_, 0);
    EXPECT_TRUE(box->Object()->ActiveInHierarchy()) << "only its owner removes the box";
}

TEST_F(MsgboxScriptTest, MsgOkInitCentresTheOkButtonAtItsHeightAndHidesCancel) {
    MsgboxScript* box = Open();
    const Vec2 okPlace = OkPosition(*box);
    // Gives Cancel a known caption first; without it, a MsgOkInit that cleared the caption could
    // not be told from one that left it alone.
    box->Init("", "", "kept");
    box->MsgOkInit("Could not load", "OK");
    EXPECT_EQ(OkPosition(*box), Vec2(0.0f, okPlace.y));
    EXPECT_TRUE(box->ImgBtnOk->ActiveSelf());
    EXPECT_FALSE(box->ImgBtnCancel->ActiveSelf());
    EXPECT_EQ(box->Message(), "Could not load");
    EXPECT_EQ(box->OkCaption(), "OK");
    EXPECT_EQ(box->CancelCaption(), "kept") << "the Cancel caption is left as it was";

    // MsgOkInit moved the button after the last layout, so a new frame is needed before its screen
    // centre is read.
    Play(1);
    const Vec2 okCentre = ScreenCentre(box->ImgBtnOk.Get());
    EXPECT_FLOAT_EQ(okCentre.x, 270.0f) << "centred on the 540-pixel screen";
    int okPresses = 0;
    box->AddOkHandler([&okPresses] { ++okPresses; });
    Tap(okCentre);
    EXPECT_EQ(okPresses, 1);
    EXPECT_EQ(beneathPresses_, 0);
}

TEST_F(MsgboxScriptTest, ATapOnTheBackgroundReachesNothingBeneath) {
    // A control tap at the first point used in the loop below: it counts here, so a count that
    // stays at 1 later is the box's doing.
    Tap(Vec2(30, 900));
    ASSERT_EQ(beneathPresses_, 1) << "without a box the tap reaches the widget";

    MsgboxScript* box = Open();
    box->MsgOkInit("Could not load", "OK");
    int okPresses = 0;
    box->AddOkHandler([&okPresses] { ++okPresses; });
    // Two points near opposite corners and the exact middle of the screen, none of them on the OK
    // button.
    for (Vec2 at : {Vec2(30, 900), Vec2(270, 480), Vec2(510, 40)}) {
        Tap(at);
        // Reports the pointer as up once more, so the question whether it is over an element is
        // asked for a raised pointer too.
        engine::Input::ReportPointer(false, at);
        Play(1);
        EXPECT_TRUE(engine::UiSystem::IsPointerOverElement()) << "gameplay ignores the touch at " << at.x;
    }
    EXPECT_EQ(beneathPresses_, 1);
    EXPECT_EQ(okPresses, 0);
}

TEST_F(MsgboxScriptTest, TheOwnersReferenceIsEmptyOnceASceneLoadRemovedTheBox) {
    engine::Resources::AddTemplateText("Scenes/Other", R"({"objects": [ {"name": "Other"} ]})");
    MsgboxScript* box = Open();
    // The raw box pointer can't tell that its object has gone; the ObjectRef can be tested after
    // the load, which is why an owner should hold one.
    engine::ObjectRef held = box->Object();
    ASSERT_TRUE(held);
    World().LoadScene("Other");
    Play(1);
    EXPECT_FALSE(held);
    EXPECT_EQ(World().FindByName("Msgbox"), nullptr);
}

TEST_F(MsgboxScriptTest, ASceneWithoutCanvasGetsNoBox) {
    World().Remove(canvas_);
    Play(1);
    EXPECT_EQ(MsgboxScript::Create(World(), kBoxTemplate), nullptr);
    EXPECT_TRUE(log_.Contains(LogLevel::Error, "MsgboxScript: this scene has no Canvas; the message box " +
                                                   std::string(kBoxTemplate) + " is not shown"));
    Play(1);
    EXPECT_EQ(World().FindByName("Msgbox"), nullptr);
}

TEST_F(MsgboxScriptTest, ATemplateWithoutTheBoxBehaviourLeavesNothingBehind) {
    // Two ways to fail: this template exists but lacks the behaviour, while Test/Missing is never
    // registered. Both must give null.
    engine::Resources::AddTemplateText("Test/NotABox", R"({"name": "NotABox"})");
    EXPECT_EQ(MsgboxScript::Create(World(), "Test/NotABox"), nullptr);
    EXPECT_EQ(MsgboxScript::Create(World(), "Test/Missing"), nullptr);
    Play(1);
    EXPECT_EQ(World().FindByName("NotABox"), nullptr);
    EXPECT_TRUE(
        log_.Contains(LogLevel::Error, "MsgboxScript: the template Test/NotABox carries no MsgboxScript"));
}

TEST_F(MsgboxScriptTest, TheLoadingTemplateIsAMessageBox) {
    MsgboxScript* box = MsgboxScript::Create(World(), "Framework/Prefab/Loading");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->Object()->Name(), "Loading");
    // The box has to hang under the scene's canvas, not at the root of the world.
    EXPECT_EQ(box->Object()->Parent(), canvas_);
}

}  // namespace
