// The race result panel: its rows, the player's colours and numbers, the payout and the level's end,
// and when it closes.

#include "engine/ui/ButtonWidget.h"
#include "engine/ui/UiRect.h"
#include "race/RaceFixture.h"

using engine::SceneObject;
using engine::Vec2;
using Velmora::GlobalDataScript;
using Mode = GlobalDataScript::E_GAME_MODE;

namespace {

// Colours are compared exactly against what the labels report, so these two must match the panel's
// values channel for channel.
const engine::Color kPlayerRow{1.0f, 0.8835707f, 0.0f, 1.0f};
const engine::Color kWhite{1, 1, 1, 1};

// The real panel template shown over a stage whose goal holds a finished table: EnemyNum + 1
// finishers, the player at `playerSlot`.
class ResultScriptTest : public testing_support::RaceWorld {
protected:
    // Slot k of the goal's table holds place k + 1, so with `enemyNum` 3 the slots 0 to 3 are
    // filled and slot 1 reads "2", "0:41:25". The table is complete before the panel is
    // instantiated, and one frame is played so that the panel has run once before a test looks at
    // it.
    void ShowResult(int enemyNum, int playerSlot, int rings = 0) {
        LoadStage({});
        StageControllerScript::SetGetPointRingCount(rings);  // the race's rings, after its set-up
        controller_->EnemyNum = enemyNum;
        for (int k = 0; k <= enemyNum; ++k) {
            goal_->Ranking[k] = std::to_string(k + 1);
            goal_->GoalTime[k] = "0:4" + std::to_string(k) + ":25";
            // The tag alone marks the player's row; the place and the time are written the same
            // way for everyone.
            goal_->Tag[k] = k == playerSlot ? "Player" : "NPC";
        }
        panel_ = World().Instantiate("Result/ResultPanel", World().FindByName("Canvas"));
        ASSERT_NE(panel_, nullptr);
        result_ = panel_->Get<ResultScript>();
        Play(1);
    }
    // The child and its widget are used without a null check, so `name` has to exist in the panel
    // template, also for rows that are switched off.
    engine::TextWidget* Label(const std::string& name) const {
        return panel_->FindChild(name)->Get<engine::TextWidget>();
    }
    engine::ImageWidget* Line(int n) const {
        return panel_->FindChild("Line" + std::to_string(n))->Get<engine::ImageWidget>();
    }
    // Press and release fall in separate frames, so the press is down for one whole frame and a
    // following Tap begins a new press.
    void Tap(const Vec2& at) {
        engine::Input::ReportPointer(true, at);
        Play(1);
        engine::Input::ReportPointer(false, at);
        Play(1);
    }

    // `panel_` turns false once the panel has been removed, which the tests use to see it close.
    // `result_` is a plain pointer into the same panel and must not be used after that.
    engine::ObjectRef panel_;
    ResultScript* result_ = nullptr;
};

TEST_F(ResultScriptTest, ShowsARowPerFinisherUpToFive) {
    // From a lone finisher to six: five enemies make one finisher more than the panel has rows.
    for (int enemyNum : {0, 2, 4, 5}) {
        SCOPED_TRACE(enemyNum);
        ShowResult(enemyNum, 0);
        // Two enemies give min(2, 4) + 1 = 3 rows; five give min(5, 4) + 1 = 5, so the sixth
        // finisher is left out.
        const int rows = std::min(enemyNum, 4) + 1;
        for (int n = 1; n <= 5; ++n) {
            SCOPED_TRACE(n);
            const bool shown = n <= rows;
            EXPECT_EQ(Label("Ranking" + std::to_string(n))->Enabled(), shown);
            EXPECT_EQ(Label("GoalTime" + std::to_string(n))->Enabled(), shown);
            EXPECT_EQ(Line(n)->Enabled(), shown);
            if (shown) {
                EXPECT_EQ(Label("Ranking" + std::to_string(n))->Text(), std::to_string(n));
                EXPECT_EQ(Label("GoalTime" + std::to_string(n))->Text(),
                          "0:4" + std::to_string(n - 1) + ":25");
            }
        }
        // ShowResult loads a stage and a panel on each pass, so the previous ones are taken out
        // and a frame is played before the next pass.
        World().Remove(panel_.Get());
        World().Remove(hud_);
        World().Remove(raceStage_);
        Play(1);
    }
}

TEST_F(ResultScriptTest, ThePlayersRowIsColouredAndItsNumbersShown) {
    // Set before the stage loads, so the "7" expected below also shows that loading keeps the
    // picked-up coins.
    GlobalDataScript::SetTempCoin(7);
    ShowResult(3, 1, 12);
    EXPECT_EQ(ErrorLines(), std::vector<std::string>{});
    for (int n = 1; n <= 4; ++n) {
        SCOPED_TRACE(n);
        // Rows count from 1 and slots from 0: the player in slot 1 is in row 2.
        const engine::Color expected = n == 2 ? kPlayerRow : kWhite;
        EXPECT_EQ(Label("Ranking" + std::to_string(n))->GetColor(), expected);
        EXPECT_EQ(Label("GoalTime" + std::to_string(n))->GetColor(), expected);
    }
    EXPECT_EQ(Label("TxtCoinNum")->Text(), "7");
    EXPECT_EQ(Label("TxtPointRingNum")->Text(), "12");
    // The 7 coins and 12 rings are displayed but add nothing here; the total is the 10 entry coins
    // alone.
    EXPECT_EQ(Label("TxtTotalNum")->Text(), "10") << "second place pays the entry coins";
    EXPECT_EQ(result_->GetVictory(), 2);
    EXPECT_EQ(result_->GetTotalCoin(), 10);
}

// One finished race and the state expected after it. A win leaves the purse at 100 and raises the
// temporary coins to 12 + 10 * 2 = 32, with the 7 rings not counted; any other place empties the
// temporary coins and adds 10 to the purse.
struct OutcomeCase {
    const char* what;
    int enemyNum;
    int playerSlot;
    int level;
    int victory;
    Mode mode;
    int tempCoin;  // after the result, with 12 coins picked up and 7 rings passed
    int purse;     // after the result, from 100
};

TEST_F(ResultScriptTest, OnlyAWinClearsTheLevelAndAnyOtherPlacePaysTheEntryIntoThePurse) {
    // The level matters only for a win: level 5 gives BONUS_CLEAR in first place but FAILED in
    // fifth. Sixth place reports victory 0, as no row holds the player, and is still paid.
    const OutcomeCase cases[] = {
        {"a win", 5, 0, 1, 1, Mode::CLEAR, 12 + 10 * 2, 100},
        {"a win on the fifth level", 5, 0, 5, 1, Mode::BONUS_CLEAR, 32, 100},
        {"a win on the tenth level", 2, 0, 10, 1, Mode::BONUS_CLEAR, 32, 100},
        {"second place", 3, 1, 1, 2, Mode::FAILED, 0, 110},
        {"fifth place, the last row", 5, 4, 5, 5, Mode::FAILED, 0, 110},
        {"sixth place has no row", 5, 5, 1, 0, Mode::FAILED, 0, 110},
    };
    for (const OutcomeCase& c : cases) {
        SCOPED_TRACE(c.what);
        // These values are global and the previous case's ClearResult has changed them, so each
        // case starts again from the same mode, purse and coins.
        GlobalDataScript::SetGameMode(Mode::PLAY);
        GlobalDataScript::SetNowLevel(c.level);
        GlobalDataScript::SetCoinCount(100);
        GlobalDataScript::SetTempCoin(12);
        ShowResult(c.enemyNum, c.playerSlot, 7);
        EXPECT_EQ(result_->GetVictory(), c.victory);
        result_->ClearResult();
        EXPECT_EQ(GlobalDataScript::GameMode(), c.mode);
        EXPECT_EQ(GlobalDataScript::TempCoin(), c.tempCoin);
        EXPECT_EQ(GlobalDataScript::CoinCount(), c.purse);
        // The fallback of -1 matches no expected purse, so a value that was never saved fails
        // here.
        EXPECT_EQ(Store().GetInt("CoinCount", -1), c.purse) << "paid through the saved purse";
        Play(1);
        EXPECT_FALSE(panel_) << "the panel goes";
        World().Remove(hud_);
        World().Remove(raceStage_);
        Play(1);
    }
}

TEST_F(ResultScriptTest, TheResultIsDecidedOnceEvenWhenATapAndTheAutomaticCloseMeet) {
    GlobalDataScript::SetCoinCount(100);
    ShowResult(1, 1);
    // Second of two, so one payment makes 110 and a repeated one would make 120. No frame is
    // played between the calls, so the panel's removal cannot hide a second payment.
    result_->ClearResult();
    result_->ClearResult();
    EXPECT_EQ(GlobalDataScript::CoinCount(), 110);
}

TEST_F(ResultScriptTest, ATapOutsideTheInterfaceClosesThePanelBeforeTheCameraHasArrived) {
    ShowResult(2, 0);
    // Neither a tap nor the camera's arrival has happened yet, so these frames must leave the
    // panel open.
    Play(30);
    EXPECT_TRUE(panel_);
    EXPECT_EQ(GlobalDataScript::GameMode(), Mode::PLAY);
    engine::Input::ReportPointer(true, Vec2(40, 40));  // the bottom-left corner, away from the panel
    Play(1);
    EXPECT_EQ(GlobalDataScript::GameMode(), Mode::CLEAR) << "closed in the frame the press began";
    EXPECT_FALSE(panel_);
}

TEST_F(ResultScriptTest, ATapOnAnInterfaceElementDoesNotCloseThePanel) {
    ShowResult(2, 0);
    // A button of the interface in the bottom-left corner, and the panel itself in the middle.
    SceneObject* button = World().CreateObject("BtnSomething", World().FindByName("Canvas"));
    // Anchors and pivot at (0, 0) make the button reach 200 units up and right from the
    // bottom-left corner, so it covers (40, 40), the very point that closes the panel in the test
    // before.
    auto* rect = button->Add<engine::UiRect>();
    rect->SetAnchors(Vec2(0, 0), Vec2(0, 0));
    rect->SetPivot(Vec2(0, 0));
    rect->SetSize(Vec2(200, 200));
    button->Add<engine::ButtonWidget>();
    Tap(Vec2(40, 40));
    Tap(Vec2(kWidth / 2, kHeight / 2));
    Play(10);
    EXPECT_EQ(GlobalDataScript::GameMode(), Mode::PLAY);
    EXPECT_TRUE(panel_);
    // The counterpart to the two taps above: the same panel is still listening, so it was the
    // elements under the pointer that held it open.
    Tap(Vec2(kWidth - 30, 30));  // the bottom-right corner holds nothing
    EXPECT_EQ(GlobalDataScript::GameMode(), Mode::CLEAR);
}

TEST_F(ResultScriptTest, ClosesOnceOneSecondAfterTheCameraHasArrived) {
    GlobalDataScript::SetCoinCount(100);
    ShowResult(2, 2);
    Play(120);
    EXPECT_TRUE(panel_) << "waits for the camera";
    Camera()->SetGoalCameraMoveFinishFlg(true);  // and it stays set
    Play(1);
    EXPECT_TRUE(result_->GetOnceAutoResultFlg());
    EXPECT_TRUE(World().GetScheduler().IsScheduled(result_, "ClearResult"));
    // 55 frames stay just short of the second, and the 6 after them pass it, so the delay is
    // pinned from both sides.
    Play(55);
    EXPECT_EQ(GlobalDataScript::GameMode(), Mode::PLAY);
    Play(6);
    EXPECT_EQ(GlobalDataScript::GameMode(), Mode::FAILED);
    EXPECT_FALSE(panel_);
    // The camera's flag is still set during these frames; a close scheduled again would pay once
    // more and leave 120.
    Play(180);
    EXPECT_EQ(GlobalDataScript::CoinCount(), 110) << "paid once";
}

TEST_F(ResultScriptTest, OnceTheLevelHasEndedThePanelNoLongerListens) {
    ShowResult(2, 0);
    // The mode changes while the panel is already up and before either way of closing is tried.
    // The player is first, so a close would show as CLEAR and as more than 5 temporary coins.
    GlobalDataScript::SetGameMode(Mode::NEXT);
    GlobalDataScript::SetTempCoin(5);
    Camera()->SetGoalCameraMoveFinishFlg(true);
    Tap(Vec2(40, 40));
    Play(120);
    EXPECT_TRUE(panel_);
    EXPECT_EQ(GlobalDataScript::GameMode(), Mode::NEXT);
    EXPECT_EQ(GlobalDataScript::TempCoin(), 5);
    EXPECT_FALSE(result_->GetOnceAutoResultFlg());
}

}  // namespace
