// The level-end flow: the layout of every level-end state, the reward scene due on entering the
// game scene, the store-review prompt, and the eight level-end buttons with their payments, press
// sounds, rewarded adverts and the faults that used to bank, pay or lock twice.

#include <map>
#include <string>
#include <vector>

#include "LevelEndFixture.h"
#include "engine/core/BuildSettings.h"
#include "engine/ui/ButtonWidget.h"
#include "engine/ui/ImageWidget.h"
#include "engine/ui/TextWidget.h"
#include "framework/CoinGetAnimScript.h"
#include "framework/GameModeControllerScript.h"
#include "framework/GlobalDataScript.h"
#include "framework/LanguageScript.h"
#include "framework/MsgboxScript.h"
#include "framework/UICoinScript.h"

using engine::SceneObject;
using Velmora::GlobalDataScript;
using Mode = GlobalDataScript::E_GAME_MODE;
using Reward = GlobalDataScript::E_REWARD_ID;
using AnimMode = Velmora::CoinGetAnimScript::E_ANIM_MODE;

namespace {

// A button at `y` (reference pixels above the screen's middle) that runs its behaviour's
// PointerUpUI and carries a looping sound, so that a press sound shows as playing. A label child
// "TxtNum" comes with `label`.
std::string Button(const std::string& name, const std::string& behaviour, int y,
                   const std::string& fields = "", const std::string& more = "", bool label = false) {
    // `fields` goes inside the behaviour's own component and `more` after the last component, so
    // both must begin with a comma or the JSON breaks. The object stays open until the end, which
    // lets the label child be added.
    std::string json = R"({"name": ")" + name +
                       R"(", "components": [ {"type": "UiRect", "Anchor": [0.5, 0.5], "Position": [0, )" +
                       std::to_string(y) + R"(], "Size": [300, 80]}, {"type": "ImageWidget"},
        {"type": "ButtonWidget", "OnPointerUp": [")" +
                       behaviour + R"(.PointerUpUI"]},
        {"type": ")" + behaviour +
                       R"(")" + fields +
                       R"(}, {"type": "SoundEmitter", "Clip": "Sound/button", "Loop": true})" + more + "]";
    // Callers that ask for the label also pass a "TxtNum" reference in `fields`; the behaviour
    // writes its amount there, such as "x5" or "+100".
    if (label)
        json += R"(, "children": [ {"name": "TxtNum", "components": [ {"type": "TextWidget"} ]} ])";
    return json + "}";
}

// Meant for Button's `more`, hence the leading comma. The references name CoinIcon and TxtCoin, so
// it works only in a canvas that holds both.
std::string CoinFlyIn() {
    return R"(, {"type": "CoinGetAnimScript", "ImgCoinPrefab": "Fixture/Coin", "GoalObj": {"ref": "CoinIcon"},
                 "CoinScript": {"ref": "TxtCoin"}, "audioEnd": "Sound/coin_total"})";
}

// Tests follow one order: stored values, ad controller, BuildScreen, then the race's coins, stars
// and mode, a frame for the controller to lay the screen out, and a tap. The ad controller has to
// exist before BuildScreen, because the advert buttons look for it as the screen starts and log an
// error without it.
class LevelEndTest : public testing_support::LevelEndWorld {
protected:
    void SetUp() override {
        LevelEndWorld::SetUp();
        // The prefab that the fly-in creates its coins from; its name has to match ImgCoinPrefab
        // in CoinFlyIn.
        engine::Resources::AddTemplateText("Fixture/Coin", R"({"name": "ImgCoin", "components": [
            {"type": "UiRect", "Size": [40, 40]}, {"type": "ImageWidget"} ]})");
        // The game scene around the level end, and the scenes it leaves for.
        for (const char* scene : {"GameMain", "ProgressResult", "StarRoulette", "ItemCollection"})
            engine::Resources::AddTemplateText(std::string("Scenes/") + scene, R"({"objects": []})");
        // The back button's test clears this name again to see where the button goes without it.
        GlobalDataScript::SetGameSceneName("GameMain");
    }

    // The game scene's interface: the controller, the race screen's buttons, the two level-end
    // interfaces with their buttons, the coin counter and the vibration button.
    SceneObject* BuildScreen() {
        // The buttons are 80 high and at least 100 apart, so a tap at the middle of one cannot
        // land on its neighbour. The controller's references use paths from the canvas, so moving
        // or renaming an object here means changing them too.
        const std::string screen =
            R"({"name": "Canvas", "components": [ {"type": "UiCanvas"} ], "children": [
            {"name": "Controller", "components": [ {"type": "GameModeControllerScript", "GameReview": "Framework/Prefab/Msgbox",
                "GameClearUI": {"ref": "GameClearUI"}, "GameFailedUI": {"ref": "GameFailedUI"},
                "ClearBonusBtn": {"ref": "GameClearUI/ClearBonusBtn"}, "ClearBonusNoThanks": {"ref": "GameClearUI/ClearBonusNoThanks"},
                "ClearRetry": {"ref": "GameClearUI/ClearRetry"}, "ClearNext": {"ref": "GameClearUI/ClearNext"},
                "PnlBg": {"ref": "PnlBg"}, "BtnSkins": {"ref": "BtnSkins"}, "BtnSkip": {"ref": "BtnSkip"},
                "PresentBox": {"ref": "PresentBox"}} ]},
            {"name": "CoinIcon", "components": [ {"type": "UiRect", "Anchor": [1, 1], "Position": [-80, -60], "Size": [60, 60]} ]},
            {"name": "TxtCoin", "components": [ {"type": "TextWidget"}, {"type": "UICoinScript"} ]},
            {"name": "PresentBox", "components": [ {"type": "UiRect", "Anchor": [0, 1], "Position": [80, -60]} ]},
            {"name": "PnlBg", "components": [ {"type": "UiRect", "Anchor": [0, 0], "Size": [10, 10]} ]},
            )" +
            Button("BtnSkins", "BtnNextCollectionScript", 800) + "," +
            Button("BtnSkip", "BtnSkipScript", 700) + "," + Button("BtnBack", "BtnGameBackScript", 600) +
            "," + Button("BtnVibe", "BtnSelectVibeScript", 500, R"(, "ImgVibe": {"ref": "BtnVibe"})") + R"(,
            {"name": "GameClearUI", "components": [ {"type": "UiRect", "Stretch": true} ], "children": [
                )" +
            Button("ClearNext", "BtnNextLvScript", 0) + "," + Button("ClearRetry", "BtnRetryScript", -100) +
            "," +
            Button("ClearBonusBtn", "BtnGameClearBonusScript", -200,
                   R"(, "TxtNum": {"ref": "GameClearUI/ClearBonusBtn/TxtNum"})", CoinFlyIn(), true) +
            "," + Button("ClearBonusNoThanks", "BtnNextLvScript", -300) + "," +
            Button("BtnRewardCoin", "BtnRewardCoinScript", -400,
                   R"(, "TxtNum": {"ref": "GameClearUI/BtnRewardCoin/TxtNum"})", CoinFlyIn(), true) +
            R"( ]},
            {"name": "GameFailedUI", "components": [ {"type": "UiRect", "Stretch": true} ], "children": [
                )" +
            Button("BtnRetry", "BtnRetryScript", -500) + R"( ]} ]})";
        engine::Resources::AddTemplateText("Fixture/GameScreen", screen);
        canvas_ = World().Instantiate("Fixture/GameScreen");
        EXPECT_NE(canvas_, nullptr);
        // The first frame starts the behaviours and applies the layout of the current mode. In
        // PLAY that hides both level-end interfaces, so their buttons cannot be tapped until a
        // mode shows them.
        Play(1);
        return canvas_;
    }
    SceneObject* Find(const std::string& path) const { return canvas_->FindChild(path); }
    // Reads the object's own flag and ignores its parents: ClearNext can count as shown while
    // GameClearUI is hidden.
    bool Shown(const std::string& path) const { return Find(path)->ActiveSelf(); }
    Velmora::GameModeControllerScript* Controller() const {
        return Find("Controller")->Get<Velmora::GameModeControllerScript>();
    }
    Velmora::CoinGetAnimScript* BonusAnim() const {
        return Find("GameClearUI/ClearBonusBtn")->Get<Velmora::CoinGetAnimScript>();
    }
    // Plays until the bonus's coins are in and the flow has moved on.
    void PlayUntilMovedOn(int maxFrames = 600) {
        runner_->PlayUntil([] { return GlobalDataScript::GameMode() == Mode::NEXT; }, maxFrames);
    }

    SceneObject* canvas_ = nullptr;
};

// ---- The layout of each state ------------------------------------------------------------------

// 'S' shown, 'H' hidden, '-' left as it was.
struct LayoutCase {
    const char* name;
    Mode mode;
    // One character per entry of kLayoutObjects, matched by index, so the string needs exactly ten
    // characters in that order.
    const char* expected;  // PnlBg, GameClearUI, GameFailedUI, ClearBonusBtn, ClearBonusNoThanks,
                           // ClearRetry, ClearNext, PresentBox, BtnSkins, BtnSkip
};

// GoogleTest finds this overload by its name and prints the case's name in messages instead of the
// struct's bytes.
void PrintTo(const LayoutCase& c, std::ostream* out) {
    *out << c.name;
}

// The order is that of the letters in LayoutCase::expected; a new object needs a letter at the
// same place in every row.
const char* const kLayoutObjects[] = {"PnlBg",
                                      "GameClearUI",
                                      "GameFailedUI",
                                      "GameClearUI/ClearBonusBtn",
                                      "GameClearUI/ClearBonusNoThanks",
                                      "GameClearUI/ClearRetry",
                                      "GameClearUI/ClearNext",
                                      "PresentBox",
                                      "BtnSkins",
                                      "BtnSkip"};

// Takes the screen helpers from LevelEndTest and one row of the layout table as its parameter.
class LevelEndLayout : public LevelEndTest, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(LevelEndLayout, EachStateShowsAndHidesWhatItsRowSays) {
    const LayoutCase& c = GetParam();
    AddAdController();
    BuildScreen();
    // Twice, from everything shown and from everything hidden, so a dash shows as untouched.
    for (bool startShown : {true, false}) {
        for (const char* path : kLayoutObjects)
            Find(path)->SetActive(startShown);
        // Set after the objects have been switched by hand, so the frame that follows applies the
        // mode's layout on top of them.
        GlobalDataScript::SetGameMode(c.mode);
        Play(1);
        for (size_t i = 0; i < std::size(kLayoutObjects); ++i) {
            const char want = c.expected[i];
            // A dash expects the starting state. In the Failed row GameClearUI is a dash, so it
            // must stay shown in the first pass and hidden in the second; a controller that set it
            // either way would fail one of them.
            const bool expected = want == '-' ? startShown : want == 'S';
            EXPECT_EQ(Shown(kLayoutObjects[i]), expected)
                << kLayoutObjects[i] << " (starting " << (startShown ? "shown" : "hidden") << ")";
        }
        // A frame can change the mode by itself, as REVIEW_CLEAR becomes CLEAR, so both passes are
        // started from PLAY.
        GlobalDataScript::SetGameMode(Mode::PLAY);
    }
}

// The two plain clears share a row with retry and next shown, and the bonus and REVIEW_CLEAR share
// one with the bonus and its decline control. REVIEW_CLEAR holds that row for its first frame
// only, since the mode is CLEAR afterwards.
INSTANTIATE_TEST_SUITE_P(States, LevelEndLayout,
                         ::testing::Values(LayoutCase{"Play", Mode::PLAY, "HHH----SSS"},
                                           LayoutCase{"Clear", Mode::CLEAR, "SSHHHSSSHH"},
                                           LayoutCase{"ClearInst", Mode::CLEAR_INST, "SSHHHSSSHH"},
                                           LayoutCase{"BonusClear", Mode::BONUS_CLEAR, "SSHSSHHSHH"},
                                           LayoutCase{"ReviewClear", Mode::REVIEW_CLEAR, "SSHSSHHSHH"},
                                           LayoutCase{"Failed", Mode::FAILED, "S-S-----HS"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LevelEndTest, NextTouchesNothingAndFailedKeepsTheClearInterfaceAsThePlayLayoutLeftIt) {
    AddAdController();
    BuildScreen();
    EXPECT_FALSE(Shown("GameClearUI")) << "hidden during the race";
    // The bootstrap is not in this screen, so NEXT stays and the controller leaves everything be.
    Find("BtnSkins")->SetActive(false);
    // BtnSkins was just hidden by hand and the PLAY layout would show it, so its staying hidden
    // proves that NEXT applies no layout.
    GlobalDataScript::SetGameMode(Mode::NEXT);
    Play(2);
    EXPECT_FALSE(Shown("BtnSkins"));
    // FAILED has no say over GameClearUI and PresentBox. Coming from PLAY, the first is still
    // hidden and the second still shown.
    GlobalDataScript::SetGameMode(Mode::FAILED);
    Play(1);
    EXPECT_FALSE(Shown("GameClearUI"));
    EXPECT_TRUE(Shown("PresentBox"));
    EXPECT_TRUE(Shown("GameFailedUI"));
}

// ---- A reward scene due on entering the game scene ---------------------------------------------

struct EntryCase {
    // `progress` and `stars` are the stored totals found on entry, not what a level has just
    // earned.
    const char* name;
    int progress;
    int stars;
    const char* scene;  // the scene after the first frame
};

void PrintTo(const EntryCase& c, std::ostream* out) {
    *out << c.name;
}

// The parameter is a pair of stored totals with the scene they should lead to.
class LevelEndEntry : public LevelEndTest, public ::testing::WithParamInterface<EntryCase> {};

TEST_P(LevelEndEntry, EnteringTheGameSceneOffersTheRewardThatIsDue) {
    const EntryCase& c = GetParam();
    // The world has to be in the game scene before the controller's first frame, which BuildScreen
    // plays; a rewardless entry then stays in "GameMain".
    World().LoadSceneNow("GameMain");
    GlobalDataScript::SetGameProgress(c.progress);
    GlobalDataScript::SetStarCount(c.stars);
    AddAdController();
    BuildScreen();
    // Only the scene name is looked at, because a reward scene may already have replaced the one
    // the canvas was built in.
    EXPECT_EQ(World().SceneName(), c.scene);
}

// 95 and 2 lie just under the limits of 100 and 3, so nothing is due. With 100 and 3 both rewards
// are due and the full meter goes first.
INSTANTIATE_TEST_SUITE_P(Rewards, LevelEndEntry,
                         ::testing::Values(EntryCase{"Nothing", 95, 2, "GameMain"},
                                           EntryCase{"FullMeter", 100, 0, "ProgressResult"},
                                           EntryCase{"FullMeterBeforeThreeStars", 100, 3, "ProgressResult"},
                                           EntryCase{"ThreeStars", 40, 3, "StarRoulette"}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- The store-review prompt --------------------------------------------------------------------

TEST_F(LevelEndTest, ReviewClearShowsTheClearLayoutFromTheSecondFrameAndOnePromptASecondLater) {
    // The mode moves to CLEAR within one frame, yet the buttons on screen are those of CLEAR only
    // from the second, and the prompt waits a second more. The checks follow these steps in turn.
    AddAdController();
    BuildScreen();
    GlobalDataScript::SetGameMode(Mode::REVIEW_CLEAR);
    Play(1);
    EXPECT_EQ(GlobalDataScript::GameMode(), Mode::CLEAR);
    Play(1);
    EXPECT_TRUE(Shown("GameClearUI/ClearNext")) << "the CLEAR layout holds from the second frame";
    EXPECT_FALSE(Shown("GameClearUI/ClearBonusBtn"));
    // Two frames in, the prompt must not be up yet; it would cover the clear interface as it
    // appears.
    EXPECT_EQ(Controller()->MsgBox(), nullptr);
    Play(60);
    ASSERT_NE(Controller()->MsgBox(), nullptr) << "one second after the clear interface";
    auto* box = Controller()->MsgBox()->Get<Velmora::MsgboxScript>();
    EXPECT_EQ(box->Message(),
              Velmora::LanguageScript::GetStr(Velmora::LanguageScript::eDISPLAY_NO::REVIEW_MESSAGE));
    EXPECT_EQ(box->OkCaption(), "★5");
    EXPECT_EQ(box->CancelCaption(), "no thanks");
    engine::SceneObject* first = Controller()->MsgBox();
    // Asking again while a box is open must keep the same object, or the controller would lose its
    // hold on the first box.
    Controller()->ReviewShow();
    EXPECT_EQ(Controller()->MsgBox(), first) << "a second request leaves the open box";
    // Two more seconds, long enough for a repeating timer to open another box.
    Play(120);
    int boxes = 0;
    // Walks the active objects of the whole world, so a box that the controller no longer points
    // to would be counted as well.
    World().VisitActive([&boxes](SceneObject& o) { boxes += o.Get<Velmora::MsgboxScript>() ? 1 : 0; });
    EXPECT_EQ(boxes, 1) << "exactly one prompt";
}

TEST_F(LevelEndTest, NoThanksClosesThePromptAndStarFiveOpensThisAppsStorePage) {
    AddAdController();
    BuildScreen();
    GlobalDataScript::SetGameMode(Mode::CLEAR);
    // Called directly, which opens the box without the one-second wait.
    Controller()->ReviewShow();
    // The box needs a frame to be placed on the screen before Tap can find it.
    Play(1);
    auto* box = Controller()->MsgBox()->Get<Velmora::MsgboxScript>();
    Tap(box->ImgBtnCancel.Get());
    EXPECT_EQ(Controller()->MsgBox(), nullptr);
    EXPECT_EQ(GlobalDataScript::GameMode(), Mode::CLEAR) << "the state is left as it was";
    EXPECT_TRUE(OpenedAddresses().empty());

    // Closing has cleared the controller's box, so the next request opens a new one. The pointer
    // to the old behaviour is of no use any more and is fetched again below.
    Controller()->ReviewShow();
    Play(1);
    box = Controller()->MsgBox()->Get<Velmora::MsgboxScript>();
    EXPECT_EQ(box->ImgBtnOk->Get<engine::ButtonWidget>()->OpensAddress(),
              Velmora::GameModeControllerScript::ReviewAddress())
        << "a browser opens it within the tap";
    Tap(box->ImgBtnOk.Get());
    EXPECT_EQ(Controller()->MsgBox(), nullptr);
    // Exactly one address: the button carries the address itself and the box also handles the tap,
    // and together they must open the page once.
    ASSERT_EQ(OpenedAddresses().size(), 1u);
    EXPECT_EQ(OpenedAddresses()[0], Velmora::GameModeControllerScript::ReviewAddress());
    EXPECT_NE(OpenedAddresses()[0].find(engine::build::kApplicationId), std::string::npos)
        << "this application's page";
    EXPECT_EQ(GlobalDataScript::GameMode(), Mode::CLEAR);
}

// ---- The buttons ---------------------------------------------------------------------------------

TEST_F(LevelEndTest, NextLevelBanksTheLevelReportsTheNextLevelAndMovesOn) {
    // The stored totals are set before the screen and the race's winnings after it. The tap banks
    // 50 + 30 = 80 coins and 0 + 1 star, and adds the standard step of 5 to the progress, 20 to
    // 25.
    AddAdController();
    GlobalDataScript::SetCoinCount(50);
    GlobalDataScript::SetNowLevel(3);
    GlobalDataScript::SetGameProgress(20);
    BuildScreen();
    GlobalDataScript::SetTempCoin(30);
    GlobalDataScript::SetTempStar(1);
    GlobalDataScript::SetGameMode(Mode::CLEAR);
    Play(1);
    Tap(Find("GameClearUI/ClearNext"));
    EXPECT_EQ(GlobalDataScript::CoinCount(), 80);
    EXPECT_EQ(GlobalDataScript::StarCount(), 1);
    EXPECT_EQ(GlobalDataScript::GameProgress(), 25);
    EXPECT_EQ(GlobalDataScript::NowLevel(), 4);
    EXPECT_EQ(GlobalDataScript::GameMode(), Mode::NEXT);
    // The event carries the level after the count-up, 4 and not the 3 just finished. The bonus
    // button reports the finished one, so the two must not be made alike by accident.
    EXPECT_EQ(EventLevels("LevelClear"), (std::vector<std::string>{"Level4"})) << "the level that follows";
    // 25 progress and one star are below both limits, and no scene was loaded here, so the name is
    // still empty.
    EXPECT_EQ(World().SceneName(), "") << "no reward scene was due";
    // NEXT: a second tap (the button still shows, nothing reloads here) banks nothing more.
    Tap(Find("GameClearUI/ClearNext"));
    EXPECT_EQ(GlobalDataScript::NowLevel(), 4);
    EXPECT_EQ(GlobalDataScript::CoinCount(), 80);
}

// The first two numbers are stored totals and `tempStar` is what the level earned. The clear adds
// it and 5 progress before the limits are checked.
struct MoveOnCase {
    const char* name;
    int progressBefore;
    int starsBefore;
    int tempStar;
    const char* scene;
};

void PrintTo(const MoveOnCase& c, std::ostream* out) {
    *out << c.name;
}

// The parameter gives the totals before the clear and the scene expected after it.
class LevelEndMoveOn : public LevelEndTest, public ::testing::WithParamInterface<MoveOnCase> {};

TEST_P(LevelEndMoveOn, AfterTheClearTheDueRewardSceneFollows) {
    const MoveOnCase& c = GetParam();
    // Starts in the game scene, so that the case without a reward shows that the name is
    // unchanged.
    World().LoadSceneNow("GameMain");
    AddAdController();
    BuildScreen();
    GlobalDataScript::SetGameProgress(c.progressBefore);
    GlobalDataScript::SetStarCount(c.starsBefore);
    GlobalDataScript::SetTempStar(c.tempStar);
    GlobalDataScript::SetGameMode(Mode::CLEAR);
    Play(1);
    Tap(Find("GameClearUI/ClearNext"));
    EXPECT_EQ(World().SceneName(), c.scene);
    EXPECT_EQ(GlobalDataScript::GameMode(), Mode::NEXT) << "NEXT holds when the game scene comes back";
}

// MeterFills reaches both limits, 95 + 5 = 100 and 2 + 1 = 3, and the meter's scene wins.
// ThirdStar stops at 45 progress, so the stars alone decide.
INSTANTIATE_TEST_SUITE_P(Scenes, LevelEndMoveOn,
                         ::testing::Values(MoveOnCase{"NoneDue", 50, 0, 1, "GameMain"},
                                           MoveOnCase{"MeterFills", 95, 2, 1, "ProgressResult"},
                                           MoveOnCase{"ThirdStar", 40, 2, 1, "StarRoulette"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LevelEndTest, TheClearBonusMultipliesTheCoinsFliesThemInBanksOnceAndReportsTheClearedLevel) {
    AddAdController();
    GlobalDataScript::SetCoinCount(200);
    GlobalDataScript::SetNowLevel(5);
    BuildScreen();
    // The label shows the multiplier used below: 20 coins become 20 x 5 = 100.
    EXPECT_EQ(Find("GameClearUI/ClearBonusBtn/TxtNum")->Get<engine::TextWidget>()->Text(), "x5");
    GlobalDataScript::SetTempCoin(20);
    GlobalDataScript::SetGameMode(Mode::BONUS_CLEAR);
    Play(1);
    Tap(Find("GameClearUI/ClearBonusBtn"));
    // The advert paid at once (debug skip); the bonus is paid on the next frame.
    Play(1);
    // The coins are already in the purse while the fly-in has just begun; the animation is for
    // show and does not decide what is paid.
    EXPECT_EQ(BonusAnim()->AnimMode, AnimMode::GENERATE_COIN);
    // The counter starts at the old purse plus the level's plain coins, 200 + 20, and climbs to
    // 300. Without TmpNum it would jump to the banked total at once.
    EXPECT_EQ(Find("TxtCoin")->Get<Velmora::UICoinScript>()->TmpNum, 220) << "from CoinCount + 20";
    EXPECT_EQ(GlobalDataScript::CoinCount(), 300) << "banked at once: 20 x 5";
    EXPECT_EQ(GlobalDataScript::NowLevel(), 6);
    // Taken before the level goes up: 5 is reported while NowLevel is already 6.
    EXPECT_EQ(EventLevels("LevelClear"), (std::vector<std::string>{"Level5"})) << "the level just cleared";
    EXPECT_FALSE(Shown("GameClearUI/ClearBonusNoThanks")) << "no declining a bonus being paid";

    // A tap on the bonus while its coins fly does nothing; nor does the decline control.
    Play(5);
    Tap(Find("GameClearUI/ClearBonusBtn"));
    // The decline control is hidden, so Tap would fail on it. Press reaches the button directly
    // and shows that the payment also holds without the hiding.
    Find("GameClearUI/ClearBonusNoThanks")->Get<engine::ButtonWidget>()->Press();
    EXPECT_EQ(GlobalDataScript::CoinCount(), 300);
    EXPECT_EQ(GlobalDataScript::NowLevel(), 6);

    int highest = 0;
    runner_->PlayUntil(
        [&] {
            // The highest value is gathered frame by frame, because TmpNum need not still hold it
            // when the loop ends.
            highest = std::max(highest, Find("TxtCoin")->Get<Velmora::UICoinScript>()->TmpNum);
            return GlobalDataScript::GameMode() == Mode::NEXT;
        },
        600);
    // PlayUntil also stops after 600 frames, so the mode has to be checked again here.
    EXPECT_EQ(GlobalDataScript::GameMode(), Mode::NEXT) << "moved on when the coins were in";
    EXPECT_EQ(highest, 300) << "the counter ran up to CoinCount + 100";
    EXPECT_EQ(BonusAnim()->AnimMode, AnimMode::IDLE);
    EXPECT_EQ(GlobalDataScript::CoinCount(), 300);
    EXPECT_EQ(GlobalDataScript::NowLevel(), 6);
    // One event for the tap, the blocked taps and the whole flight together.
    EXPECT_EQ(EventLevels("LevelClear").size(), 1u);
}

TEST_F(LevelEndTest, AClearBonusOfNothingClearsTheLevelAndMovesOnInTheSameFrame) {
    AddAdController();
    BuildScreen();
    // 0 x 5 leaves no coins to fly, so the flow cannot wait for an animation to end; the mode has
    // to move on in the frame that pays.
    GlobalDataScript::SetTempCoin(0);
    GlobalDataScript::SetGameMode(Mode::BONUS_CLEAR);
    Play(1);
    Tap(Find("GameClearUI/ClearBonusBtn"));
    Play(1);
    EXPECT_EQ(GlobalDataScript::GameMode(), Mode::NEXT);
    // The level counts up from its starting value of 1 even though nothing was paid.
    EXPECT_EQ(GlobalDataScript::NowLevel(), 2);
}

TEST_F(LevelEndTest, RetryGivesUpTheRaceAndKeepsTheLevel) {
    AddAdController();
    GlobalDataScript::SetNowLevel(4);
    BuildScreen();
    // These winnings must be dropped and not banked: the purse stays at 0 instead of 40, and the
    // level stays 4.
    GlobalDataScript::SetTempCoin(40);
    GlobalDataScript::SetTempStar(2);
    GlobalDataScript::SetGameMode(Mode::CLEAR);
    Play(1);
    // Retry ends in NEXT as the next-level button does; the difference lies in what is banked
    // before.
    Tap(Find("GameClearUI/ClearRetry"));
    EXPECT_EQ(GlobalDataScript::TempCoin(), 0);
    EXPECT_EQ(GlobalDataScript::TempStar(), 0);
    EXPECT_EQ(GlobalDataScript::NowLevel(), 4);
    EXPECT_EQ(GlobalDataScript::CoinCount(), 0);
    EXPECT_EQ(GlobalDataScript::GameMode(), Mode::NEXT);
}

TEST_F(LevelEndTest, SkipDuringTheRaceMovesOnWithoutPaying) {
    AddAdController();
    GlobalDataScript::SetNowLevel(7);
    GlobalDataScript::SetCoinCount(10);
    GlobalDataScript::SetGameProgress(30);
    BuildScreen();
    GlobalDataScript::SetTempCoin(25);
    // The mode is still PLAY, whose layout shows the skip button. The tap asks for the advert,
    // which is granted at once, and the frame after it does the skipping.
    Tap(Find("BtnSkip"));
    Play(1);
    EXPECT_EQ(GlobalDataScript::NowLevel(), 8);
    // The 25 coins of the broken-off race are lost, and the purse and the progress stay as they
    // were. Only the level moves, from 7 to 8.
    EXPECT_EQ(GlobalDataScript::TempCoin(), 0);
    EXPECT_EQ(GlobalDataScript::CoinCount(), 10);
    EXPECT_EQ(GlobalDataScript::GameProgress(), 30);
    EXPECT_EQ(GlobalDataScript::GameMode(), Mode::NEXT);
    // Names the level skipped to, not the one skipped.
    EXPECT_EQ(EventLevels("LevelSkip"), (std::vector<std::string>{"Level8"}));
}

TEST_F(LevelEndTest, TheRewardCoinButtonPaysAndCanBeUsedAgainOrHidesWithoutAnOffer) {
    AddAdController();
    // Read as the screen starts, so it is set before BuildScreen.
    GlobalDataScript::SetRewardCoinNum(0);
    BuildScreen();
    GlobalDataScript::SetGameMode(Mode::CLEAR);
    Play(1);
    EXPECT_FALSE(Shown("GameClearUI/BtnRewardCoin")) << "RewardCoinNum 0 hides it";

    // A new world for the second half, which is why the ad controller and the stored values are
    // set up again.
    Restart();
    AddAdController();
    GlobalDataScript::SetRewardCoinNum(100);
    GlobalDataScript::SetCoinCount(40);
    BuildScreen();
    GlobalDataScript::SetGameMode(Mode::CLEAR);
    Play(1);
    ASSERT_TRUE(Shown("GameClearUI/BtnRewardCoin"));
    EXPECT_EQ(Find("GameClearUI/BtnRewardCoin/TxtNum")->Get<engine::TextWidget>()->Text(), "+100");
    // The second round shows that the button is not used up: 40 + 100 = 140, then 240. In each
    // round one tap pays and one is ignored.
    for (int use = 1; use <= 2; ++use) {
        Tap(Find("GameClearUI/BtnRewardCoin"));
        Play(1);
        EXPECT_EQ(GlobalDataScript::CoinCount(), 40 + 100 * use);
        Tap(Find("GameClearUI/BtnRewardCoin"));  // while its coins fly: ignored
        Play(1);
        EXPECT_EQ(GlobalDataScript::CoinCount(), 40 + 100 * use);
        const auto* anim = Find("GameClearUI/BtnRewardCoin")->Get<Velmora::CoinGetAnimScript>();
        // The next round's tap would be ignored while coins still fly, so the loop waits for IDLE
        // first.
        runner_->PlayUntil([anim] { return anim->AnimMode == AnimMode::IDLE; }, 600);
        EXPECT_EQ(anim->AnimMode, AnimMode::IDLE) << "the finished animation is reset, ready again";
    }
}

// The vibration setting's three stored values.
TEST_F(LevelEndTest, TheVibrationButtonFollowsAndFlipsTheStoredSetting) {
    // 0 hides the button, 1 is on and 2 is off. With 0 there is no picture to compare.
    struct Case {
        int stored;
        bool shown;
        const char* picture;
    };
    for (const Case& c : {Case{0, false, ""}, Case{1, true, "Framework/Graphics/vibe_on"},
                          Case{2, true, "Framework/Graphics/vibe_off"}}) {
        SCOPED_TRACE(c.stored);
        // Each case starts from a new world, so the picture comes from the stored value and not
        // from the taps of the case before.
        Restart();
        AddAdController();
        GlobalDataScript::SetVibeSelectFlg(c.stored);
        BuildScreen();
        SceneObject* vibe = Find("BtnVibe");
        EXPECT_EQ(vibe->ActiveSelf(), c.shown);
        if (!c.shown)
            continue;
        auto* picture = vibe->Get<engine::ImageWidget>();
        EXPECT_EQ(picture->Picture(), c.picture);
        Tap(vibe);
        // The first tap has to change the setting; without this check a button that did nothing
        // would pass the one below.
        EXPECT_NE(GlobalDataScript::VibeSelectFlg(), c.stored);
        Tap(vibe);
        EXPECT_EQ(GlobalDataScript::VibeSelectFlg(), c.stored) << "twice returns the setting";
        // The default of -1 is none of the three values, so a key that was never written fails the
        // check.
        EXPECT_EQ(Store().GetInt("VibeSelect", -1), c.stored) << "stored at once";
        EXPECT_EQ(picture->Picture(), c.picture) << "and the picture";
    }
}

TEST_F(LevelEndTest, OnlyTheFourButtonsThatLeaveOrMoveOnPlayAPressSound) {
    AddAdController();
    // The vibration button hides at 0 and the coin button hides without an offer, so both are
    // given a value that shows them.
    GlobalDataScript::SetVibeSelectFlg(GlobalDataScript::VIBE_SELECT_FLG_ON);
    GlobalDataScript::SetRewardCoinNum(100);
    BuildScreen();
    // On a silent device no button would sound and the four false rows would pass without proving
    // a thing.
    ASSERT_TRUE(SoundOutputWorks());
    // The map is walked in order of the paths, not in the order written here, so no row may count
    // on the one before it.
    const std::map<std::string, bool> buttons = {{"BtnSkins", true},
                                                 {"BtnBack", true},
                                                 {"GameClearUI/ClearNext", true},
                                                 {"GameClearUI/ClearRetry", true},
                                                 {"BtnSkip", false},
                                                 {"BtnVibe", false},
                                                 {"GameClearUI/ClearBonusBtn", false},
                                                 {"GameClearUI/BtnRewardCoin", false}};
    for (const auto& [path, sounds] : buttons) {
        SCOPED_TRACE(path);
        // Pressed in place, with no frame after: the scene loads some of them ask for never happen.
        const bool clear = path.rfind("GameClearUI", 0) == 0;
        // The mode is set to one in which the button is in use: BONUS_CLEAR for the bonus, CLEAR
        // for the rest of the clear interface, PLAY for the race screen.
        GlobalDataScript::SetGameMode(path == "GameClearUI/ClearBonusBtn" ? Mode::BONUS_CLEAR
                                      : clear                             ? Mode::CLEAR
                                                                          : Mode::PLAY);
        // No frame is played, so the controller does not lay the screen out. The interface and the
        // button are switched on by hand, the parent included, or its children would not be
        // active.
        Find("GameClearUI")->SetActive(true);
        Find(path)->SetActive(true);
        ASSERT_TRUE(Find(path)->Get<engine::ButtonWidget>()->Press());
        EXPECT_EQ(Sounding(Find(path)), sounds);
        // The clip loops, so it would sound on until stopped.
        Find(path)->Get<engine::SoundEmitter>()->Stop();
    }
}

// ---- Rewards that arrive when the asking screen has gone -----------------------------------------

// A reward granted after the skip button had gone used to be paid, unasked, the next time the race
// screen showed it.
TEST_F(LevelEndTest, ARewardLeftByAHiddenButtonIsDroppedNotPaidWhenTheButtonIsNextShown) {
    Velmora::AdMobControllerScript* adMob = AddAdController();
    GlobalDataScript::SetNowLevel(2);
    BuildScreen();
    // The skip button has asked; its advert has not paid yet when the race ends and it hides.
    GlobalDataScript::SetRewardID(Reward::SKIP);
    GlobalDataScript::SetGameMode(Mode::CLEAR);
    Play(1);
    ASSERT_FALSE(Shown("BtnSkip"));
    // The button gives up its request when it is hidden. If the id stayed, the grant below would
    // find a button waiting for it.
    EXPECT_EQ(GlobalDataScript::RewardID(), Reward::NONE) << "dropped as the button left";
    // The late grant, then the race screen again: nothing is skipped unasked.
    GlobalDataScript::SetRewardFlg(true);
    GlobalDataScript::SetGameMode(Mode::PLAY);
    Play(2);
    ASSERT_TRUE(Shown("BtnSkip"));
    EXPECT_EQ(GlobalDataScript::NowLevel(), 2);
    // Nor does that stray grant pay the next request: only an advert watched for it does.
    adMob->SetDebugSkip(false);
    adMob->ErrorType = Velmora::AdMobControllerScript::ADMOB_ERROR_TYPE::ALL_ERROR;  // no advert, no reward
    Find("BtnSkip")->Get<engine::ButtonWidget>()->Press();  // (its error box covers the screen)
    // The level stays 2, so the new request does not pick up the old flag.
    Play(2);
    EXPECT_EQ(GlobalDataScript::NowLevel(), 2);
    // The same button now pays, 2 to 3, so neither the dropped request nor the failed advert has
    // locked it.
    adMob->SetDebugSkip(true);
    // Pressed directly again, since a tap would have to get through the error box.
    Find("BtnSkip")->Get<engine::ButtonWidget>()->Press();
    Play(1);
    EXPECT_EQ(GlobalDataScript::NowLevel(), 3);
}

TEST_F(LevelEndTest, WithoutAnAdControllerTheAdvertButtonsLogAndStayIdle) {
    // No ad controller is added here, and the missing one is already logged while the screen
    // starts.
    BuildScreen();
    EXPECT_TRUE(Logged("no ad controller"));
    Tap(Find("BtnSkip"));
    Play(1);
    EXPECT_EQ(GlobalDataScript::NowLevel(), 1);
    // The tap must leave no request behind, or a later grant would be paid for it.
    EXPECT_EQ(GlobalDataScript::RewardID(), Reward::NONE);
}

TEST_F(LevelEndTest, BackGoesToTheGameSceneEvenWhenNoGameSceneNamedIt) {
    AddAdController();
    // Takes back the name that SetUp stored, so the button has to fall back on "GameMain".
    GlobalDataScript::SetGameSceneName("");
    // Starting elsewhere makes the arrival in "GameMain" a real change of scene.
    World().LoadSceneNow("StarRoulette");
    BuildScreen();
    Tap(Find("BtnBack"));
    EXPECT_EQ(World().SceneName(), "GameMain");
}

TEST_F(LevelEndTest, TheSkinsButtonGivesUpTheRaceAndLeavesForTheCollection) {
    AddAdController();
    BuildScreen();
    // Set after the screen is built, as coins and a star picked up in a race under way.
    GlobalDataScript::SetTempCoin(12);
    GlobalDataScript::SetTempStar(1);
    Tap(Find("BtnSkins"));
    EXPECT_EQ(World().SceneName(), "ItemCollection");
    EXPECT_EQ(GlobalDataScript::TempCoin(), 0);
    EXPECT_EQ(GlobalDataScript::TempStar(), 0);
    // Unlike retry and skip, leaving for the collection does not set NEXT; the mode is still the
    // race's own.
    EXPECT_EQ(GlobalDataScript::GameMode(), Mode::PLAY);
}

}  // namespace
