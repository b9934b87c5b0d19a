// The flight tuning panel in the real game scene: it opens with the stored values and freezes the
// race, OK applies and stores them (or stops at a field that holds no number), close resumes.

#include <gtest/gtest.h>

#include "app/GameSession.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/PreferenceStore.h"
#include "engine/core/Time.h"
#include "engine/headless/HeadlessRunner.h"
#include "engine/ui/ImageWidget.h"
#include "engine/ui/InputFieldWidget.h"
#include "engine/ui/TextWidget.h"
#include "engine/ui/ToggleWidget.h"
#include "engine/ui/UiSystem.h"
#include "race/DebugGameScript.h"
#include "race/PlayerCameraScript.h"
#include "race/PlayerScript.h"
#include "race/StageControllerScript.h"

namespace {

// Starts a full game session for each test, plays it frame by frame and works the panel either by
// simulated taps or by calling its handlers directly. Results are read in three places: the
// panel's own widgets, the live player, camera and rivals, and the preference store. Opening the
// panel fills the widgets from the store, a camera button changes only the widgets, and OK carries
// the values to the live objects and the store. The panel's handler for its icon is a toggle, so
// each test has to keep track of whether the panel is open. The time scale is shared by all tests
// and is reset after each.
const char* const kFields[] = {"IptFingerPlay", "IptPlayerSpeed", "IptAmountOfFingerX", "IptAmountOfFingerY"};
// Runs parallel to kFields: entry n is the stored name of field n. The order is also the one in
// which OK works through the fields, which the last test relies on.
const char* const kKeys[] = {"FingerPlay", "PlayerSpeed", "AmountOfFingerX", "AmountOfFingerY"};

class DebugGamePanelTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetEchoToStderr(false);
        // Fixes the screen size before the session exists, since Tap takes its positions from the
        // screen layout.
        engine::Input::SetScreenSize(540, 960);
        session_ = std::make_unique<GameSession>(GameSession::Options{});
        ASSERT_TRUE(session_->Started());
        runner_ = std::make_unique<engine::HeadlessRunner>(session_->Runtime());
        // Lets the scene start up before the panel is looked up; the first test expects the
        // panel's init flag to be set by now.
        runner_->Play(2);
        panel_ = session_->Runtime().FindByName("ImgGameDebug")->Get<DebugGameScript>();
        ASSERT_NE(panel_, nullptr);
    }
    // Several tests end with the panel still open and the scale at 0. The scale outlives the
    // session, so the next test would start frozen without this.
    void TearDown() override { engine::Time::SetScale(1.0f); }

    engine::SceneObject* Part(const std::string& name) {
        // The search includes hidden objects because the panel's widgets are also needed while it
        // is closed.
        return session_->Runtime().FindByPathIncludingHidden("Canvas/PnlGameDebug/" + name);
    }
    engine::InputFieldWidget* Field(int n) { return Part(kFields[n])->Get<engine::InputFieldWidget>(); }
    engine::ToggleWidget* Toggle() { return Part("TglUpAndDown")->Get<engine::ToggleWidget>(); }
    engine::Color ButtonColour(int kind) {
        return Part("BtnPlayerCameraView" + std::to_string(kind))->Get<engine::ImageWidget>()->GetColor();
    }
    PlayerScript* Player() { return session_->Runtime().FindWithTag("Player")->Get<PlayerScript>(); }
    PlayerCameraScript* Camera() {
        return session_->Runtime().FindWithTag("MainCamera")->Get<PlayerCameraScript>();
    }
    StageControllerScript* Stage() {
        return session_->Runtime().FindWithTag("Stage")->Get<StageControllerScript>();
    }
    engine::PreferenceStore& Store() { return engine::PreferenceStore::Current(); }
    std::string Message() { return Part("TxtMessage")->Get<engine::TextWidget>()->Text(); }
    // Presses and releases at the centre of the control's place in the current layout. Each half
    // gets its own frame, so the UI sees a press and then a release rather than only the final
    // state. This works at time scale 0 too, because frames go on while game time stands still. A
    // control that isn't laid out fails the check, which leaves this helper but not the calling
    // test.
    void Tap(engine::SceneObject* control) {
        const engine::UiElement* element =
            session_->Runtime().GetService<engine::UiSystem>().Layout().Find(control);
        ASSERT_NE(element, nullptr) << control->Name() << " is not on screen";
        engine::Input::ReportPointer(true, element->rect.Center());
        runner_->Play(1);
        engine::Input::ReportPointer(false, element->rect.Center());
        runner_->Play(1);
    }

    std::unique_ptr<GameSession> session_;
    // Declared after session_ so that it is destroyed first, as it was built on that session's
    // runtime. panel_ points into the session and doesn't own anything.
    std::unique_ptr<engine::HeadlessRunner> runner_;
    DebugGameScript* panel_ = nullptr;
};

TEST_F(DebugGamePanelTest, ATapOpensThePanelWithTheDefaultsAndFreezesTheRace) {
    EXPECT_TRUE(panel_->GetInitFlg());
    EXPECT_FALSE(panel_->IsPanelOpen());
    Tap(session_->Runtime().FindByName("ImgGameDebug"));
    ASSERT_TRUE(panel_->IsPanelOpen());
    EXPECT_FLOAT_EQ(engine::Time::Scale(), 0.0f);
    // In the order of kFields, always with two decimals, so a stored 60 reads "60.00".
    const char* const shown[] = {"0.00", "60.00", "10.00", "10.00"};
    for (int n = 0; n < 4; ++n)
        EXPECT_EQ(Field(n)->Text(), shown[n]) << kFields[n];
    EXPECT_TRUE(Toggle()->IsOn()) << "UpAndDown -1 shows the toggle on";
    EXPECT_EQ(ButtonColour(1), (engine::Color{0, 1, 0, 1})) << "the back view is chosen";
    EXPECT_EQ(ButtonColour(0), (engine::Color{1, 1, 1, 1}));
    EXPECT_EQ(ButtonColour(2), (engine::Color{1, 1, 1, 1}));
    EXPECT_EQ(panel_->GetPanelCameraViewType(), 1);
}

TEST_F(DebugGamePanelTest, WhileOpenTheRaceHoldsAndClosingResumesFromTheSameMoment) {
    runner_->Play(60 * 5);  // past the countdown, flying
    ASSERT_EQ(StageControllerScript::StartMode(), StageControllerScript::E_StartMode::START);
    // Calls the handler instead of tapping, so no frame passes between opening the panel and
    // noting the position and time.
    panel_->PointerUpImgDebugGame();
    const engine::Vec3 held = Player()->Object()->Position();
    const double now = engine::Time::Now();
    runner_->Play(120);
    EXPECT_EQ(Player()->Object()->Position(), held);
    EXPECT_DOUBLE_EQ(engine::Time::Now(), now);
    Tap(Part("BtnClose"));
    EXPECT_FALSE(panel_->IsPanelOpen());
    EXPECT_FLOAT_EQ(engine::Time::Scale(), 1.0f);
    // Tap has played two frames by now, and the one that closed the panel still added no time. The
    // clock moves again only with the following frame.
    EXPECT_DOUBLE_EQ(engine::Time::Now(), now) << "no game time passed while it was open";
    runner_->Play(1);
    EXPECT_NEAR(engine::Time::Now(), now + 1.0 / 60.0, 1e-6) << "the next frame goes on from there";
    runner_->Play(10);
    EXPECT_NE(Player()->Object()->Position(), held) << "flying again";

    // The first call opens the panel and the second closes it, with no frame between them.
    panel_->PointerUpImgDebugGame();
    panel_->PointerUpImgDebugGame();
    EXPECT_FALSE(panel_->IsPanelOpen()) << "a second tap closes it too";
    EXPECT_FLOAT_EQ(engine::Time::Scale(), 1.0f);
}

TEST_F(DebugGamePanelTest, OkAppliesAndStoresTheValuesAndSetsTheRivalsSpeed) {
    panel_->PointerUpImgDebugGame();
    // All four differ from the defaults 0, 60, 10 and 10, so a value that wasn't applied can't
    // pass unnoticed.
    const char* const typed[] = {"2.5", "90", "12.25", "8"};
    for (int n = 0; n < 4; ++n)
        Field(n)->SetText(typed[n]);
    Toggle()->SetIsOn(false);
    Tap(Part("BtnPlayerCameraView2"));
    // The highlight moves as soon as the button is tapped, before OK.
    EXPECT_EQ(ButtonColour(2), (engine::Color{0, 1, 0, 1}));
    EXPECT_EQ(ButtonColour(1), (engine::Color{1, 1, 1, 1}));
    Tap(Part("BtnOk"));
    EXPECT_TRUE(panel_->IsPanelOpen()) << "OK leaves the panel open";
    EXPECT_FLOAT_EQ(engine::Time::Scale(), 0.0f) << "and the race frozen";
    EXPECT_FLOAT_EQ(Player()->FINGER_PLAY, 2.5f);
    EXPECT_FLOAT_EQ(Player()->Speed, 90.0f);
    EXPECT_FLOAT_EQ(Player()->TOUCH_CORRECTION_X, 12.25f);
    EXPECT_FLOAT_EQ(Player()->TOUCH_CORRECTION_Y, 8.0f);
    // The toggle is stored as a sign: on is -1, the default, and off is 1.
    EXPECT_FLOAT_EQ(Player()->UP_DIRECTION, 1.0f);
    EXPECT_EQ(Camera()->ViewType, 2);
    // With no rivals the loop below would pass without checking anything.
    ASSERT_GT(Stage()->EnemyNum, 0);
    for (int i = 0; i < Stage()->EnemyNum; ++i) {
        auto* rival = Stage()->GetNPC(i)->Get<ParagliderScript>();
        // Rivals get a speed within 10 of the player's, here 80 to 100. The same spread around the
        // default 60 would end at 70, so a rival left at its old speed fails.
        EXPECT_GE(rival->Speed, 90.0f - 10.0f) << "rival " << i;
        EXPECT_LE(rival->Speed, 90.0f + 10.0f) << "rival " << i;
    }
    EXPECT_FLOAT_EQ(Store().GetFloat("FingerPlay"), 2.5f);
    EXPECT_FLOAT_EQ(Store().GetFloat("PlayerSpeed"), 90.0f);
    EXPECT_FLOAT_EQ(Store().GetFloat("AmountOfFingerX"), 12.25f);
    EXPECT_FLOAT_EQ(Store().GetFloat("AmountOfFingerY"), 8.0f);
    EXPECT_FLOAT_EQ(Store().GetFloat("UpAndDown"), 1.0f) << "the toggle off stores 1";
    EXPECT_EQ(Store().GetInt("PlayerCameraView"), 2);

    panel_->OnClickBtnClose();
    panel_->PointerUpImgDebugGame();
    // Reopening fills the widgets from the store, so this checks the way back as well: the typed
    // "90" returns as "90.00".
    EXPECT_FALSE(Toggle()->IsOn()) << "the next opening shows the toggle off";
    EXPECT_EQ(Field(1)->Text(), "90.00");
    EXPECT_EQ(Field(2)->Text(), "12.25");
    EXPECT_EQ(ButtonColour(2), (engine::Color{0, 1, 0, 1}));
}

TEST_F(DebugGamePanelTest, ASpeedOfZeroIsRefusedSinceTheGliderWouldNeverArrive) {
    panel_->PointerUpImgDebugGame();
    // The other fields keep their defaults, among them a finger play of 0, which is accepted. The
    // lower limit of 1 therefore belongs to the speed and not to every field.
    Field(1)->SetText("0");
    panel_->OnClickBtnOk();
    EXPECT_EQ(panel_->GetRefusedField(), "PlayerSpeed");
    EXPECT_EQ(Message(), "PlayerSpeed: 1 to 1000");
    EXPECT_FLOAT_EQ(Store().GetFloat("PlayerSpeed"), 60.0f);
}

TEST_F(DebugGamePanelTest, ACameraChoiceClosedWithoutOkChangesNothing) {
    panel_->PointerUpImgDebugGame();
    // Only the highlight follows this call; the camera and the store wait for OK, so closing drops
    // the choice.
    panel_->TapBtnPlayerCameraView(0);
    EXPECT_EQ(ButtonColour(0), (engine::Color{0, 1, 0, 1}));
    panel_->OnClickBtnClose();
    EXPECT_EQ(Store().GetInt("PlayerCameraView"), 1);
    EXPECT_EQ(Camera()->ViewType, 1);
    panel_->PointerUpImgDebugGame();
    EXPECT_EQ(ButtonColour(1), (engine::Color{0, 1, 0, 1})) << "reopened on the stored view";
    EXPECT_EQ(ButtonColour(0), (engine::Color{1, 1, 1, 1}));
}

TEST_F(DebugGamePanelTest, AFieldWithoutANumberStopsOkThereStoresNothingAndIsNamed) {
    // Not numbers, and numbers the stored values may not hold (the speed at least 1, all at most 1000).
    const char* const bad[] = {"60,5", "1e999", "nan", "", " 5", "abc", "-1", "1000.5"};
    // The numbers that goodText stands for. None equals a default or the -5 used as a marker
    // below, so each result shows where it came from.
    const float good[] = {3.0f, 70.0f, 11.0f, 9.0f};
    const char* const goodText[] = {"3", "70", "11", "9"};
    for (int refused = 0; refused < 4; ++refused) {
        // Each text catches a different slip: a parser that stops at the comma would take "60,5"
        // as 60, one that skips spaces would take " 5", and "1e999" is too large for a float. "-1"
        // and "1000.5" are proper numbers just outside the limits.
        for (const char* text : bad) {
            SCOPED_TRACE(std::string(kFields[refused]) + " = \"" + text + "\"");
            // -5 is outside the allowed range, so a member that still holds it after OK was not
            // written.
            Player()->FINGER_PLAY = -5;
            Player()->Speed = -5;
            Player()->TOUCH_CORRECTION_X = -5;
            Player()->TOUCH_CORRECTION_Y = -5;
            panel_->PointerUpImgDebugGame();
            for (int n = 0; n < 4; ++n)
                Field(n)->SetText(n == refused ? text : goodText[n]);
            // Taken after opening and before OK, so any key that a refused OK adds shows up as a
            // difference.
            const auto keysBefore = Store().Keys();
            panel_->OnClickBtnOk();
            EXPECT_EQ(panel_->GetRefusedField(), kKeys[refused]);
            EXPECT_NE(Message().find(kKeys[refused]), std::string::npos) << Message();
            const float applied[] = {Player()->FINGER_PLAY, Player()->Speed, Player()->TOUCH_CORRECTION_X,
                                     Player()->TOUCH_CORRECTION_Y};
            // Fields ahead of the refused one are already applied to the player when OK stops.
            // With refused = 2, finger play is 3 and speed 70, while both touch corrections stay
            // at -5.
            for (int n = 0; n < 4; ++n)
                EXPECT_FLOAT_EQ(applied[n], n < refused ? good[n] : -5.0f) << kFields[n];
            // Applying goes field by field but storing waits until all four are accepted, so even
            // values the player already received are not in the store.
            EXPECT_FLOAT_EQ(Store().GetFloat("FingerPlay"), 0.0f) << "nothing stored";
            EXPECT_FLOAT_EQ(Store().GetFloat("PlayerSpeed"), 60.0f) << "nothing stored";
            EXPECT_FLOAT_EQ(Store().GetFloat("UpAndDown"), -1.0f) << "nothing stored";
            EXPECT_EQ(Store().Keys(), keysBefore);
            // Needed before the next round, whose PointerUpImgDebugGame would otherwise close the
            // panel instead of opening it.
            panel_->OnClickBtnClose();
        }
    }
}

}  // namespace
