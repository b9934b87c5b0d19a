// The goal line: the race clock and its time text, the ranking table, freezing at the line, the
// rank badge, the predicted times and the result panel.

#include <cstdlib>

#include "engine/physics/CollisionVolume.h"
#include "race/RaceFixture.h"

using engine::Contact;
using engine::SceneObject;
using engine::Vec3;
using Velmora::GlobalDataScript;

namespace {

// Hundredths of a second in a time text "m:ss:hh".
long long Hundredths(const std::string& text) {
    // Turns the text into one number so that times can be compared: "1:03:50" gives 1 * 6000 + 3 *
    // 100 + 50 = 6350. A text without two colons, such as an empty slot, gives -1 and so sorts
    // below a real time.
    const size_t first = text.find(':');
    const size_t second = text.find(':', first + 1);
    if (first == std::string::npos || second == std::string::npos)
        return -1;
    return std::atoll(text.substr(0, first).c_str()) * 6000 +
           std::atoll(text.substr(first + 1, second - first - 1).c_str()) * 100 +
           std::atoll(text.substr(second + 1).c_str());
}

struct TimeTextCase {
    int minute;
    float seconds;
    const char* text;
};

// Seconds are rounded to hundredths, not cut: 45.678 reads 45:68, and 9.996 becomes 10:00, which
// still has to fit the two-digit seconds field.
TEST(GoalTimeText, MinutesThenSecondsWithTwoDigitsAndTwoDecimals) {
    const TimeTextCase cases[] = {
        {0, 7.45f, "0:07:45"}, {1, 3.5f, "1:03:50"},   {0, 0.0f, "0:00:00"},   {12, 59.99f, "12:59:99"},
        {0, 10.0f, "0:10:00"}, {2, 0.004f, "2:00:00"}, {0, 9.996f, "0:10:00"}, {3, 45.678f, "3:45:68"},
    };
    for (const TimeTextCase& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(GoalScript::TimeText(c.minute, c.seconds), c.text);
    }
}

// A stage with `rivals` computer gliders whose crossings are handed to the goal directly, and the
// player's glider, all waiting at the start of the race.
class GoalScriptTest : public testing_support::RaceWorld {
protected:
    // Kinds and courses need one entry per rival, here all 0. A frame has already been played when
    // this returns, so tests that need an exact time call SetClock afterwards.
    void Load(int rivals) {
        StageLayout layout;
        layout.enemyNum = rivals;
        layout.kinds.assign(rivals, 0);
        layout.courses.assign(rivals, 0);
        LoadStage(layout);
        StartRace();
        Play(1);  // the gliders are released
    }
    // Calls the goal's trigger handler directly with a contact that names just the other object.
    // The crossing therefore happens between two frames, and a test can look at the state before
    // and after the goal's next frame step.
    void Cross(SceneObject* glider) { goal_->OnTriggerEntered(Contact{glider, nullptr, {}, {}}); }
    void CrossRival(int i) { Cross(controller_->GetNPC(i)); }
    void CrossPlayer() { Cross(player_->Object()); }
    bool Frozen(SceneObject* glider) const { return glider->Get<engine::PhysicsBody>()->Kinematic(); }
    bool VolumeOn(SceneObject* glider) const { return glider->Get<engine::CollisionVolume>()->Enabled(); }
    SceneObject* Panel() const { return goal_->GetResultPanel(); }
};

// At 1/60 s per frame, 60 + 150 frames make the 3.5 s of the countdown. The 60 frames after that
// are the first to count, and they read exactly one second.
TEST_F(GoalScriptTest, TheClockStartsAtZeroAndRunsOnlyOnceTheRaceHasStarted) {
    StageLayout layout;
    LoadStage(layout);
    EXPECT_EQ(ClockText(), "0:00:00");
    Play(60);  // counting down
    EXPECT_EQ(ClockText(), "0:00:00");
    Play(150);  // the start signal comes after 3.5 s
    Play(60);
    EXPECT_EQ(ClockText(), "0:01:00");
}

TEST_F(GoalScriptTest, AClockOfFiftyNineNinetyNinePlusAFrameOfTwoHundredthsReadsOneMinuteAndOneHundredth) {
    Load(0);
    goal_->SetClock(0, 59.99f);
    // A second runner on the same world sets the frame length for this one frame: 59.99 + 0.02 =
    // 60.01, so a minute is carried and 0.01 s remains. The 1.5 s frame below gives 59 + 1.5 =
    // 60.5, hence 2:00:50.
    engine::HeadlessRunner(World(), 0.02f).Play(1);
    EXPECT_EQ(ClockText(), "1:00:01");
    EXPECT_EQ(goal_->GetMinute(), 1);
    EXPECT_NEAR(goal_->GetTxtTime(), 0.01f, 1e-4f);
    // One minute is carried per frame, however long the frame.
    goal_->SetClock(1, 59.0f);
    engine::HeadlessRunner(World(), 1.5f).Play(1);
    EXPECT_EQ(ClockText(), "2:00:50");
}

TEST_F(GoalScriptTest, EachRecordedCrossingReadsTheClockOneFrameLater) {
    Load(2);
    goal_->SetClock(0, 10.0f);
    CrossRival(0);
    EXPECT_EQ(goal_->Ranking[0], "1");
    EXPECT_EQ(goal_->GoalTime[0], "0:10:02") << "10 s and one frame of 1/60 s";
    EXPECT_EQ(goal_->Tag[0], "NPC");
    CrossRival(1);
    EXPECT_EQ(goal_->Ranking[1], "2");
    EXPECT_EQ(goal_->GoalTime[1], "0:10:03");
    Play(1);
    EXPECT_EQ(ClockText(), "0:10:05") << "the frame's own step comes on top";
}

TEST_F(GoalScriptTest, RivalsAreFrozenWhereTheyCrossAndTheirVolumeGoesOffWithTheNextFrameStep) {
    Load(1);
    SceneObject* rival = controller_->GetNPC(0);
    CrossRival(0);
    EXPECT_TRUE(Frozen(rival));
    EXPECT_TRUE(VolumeOn(rival)) << "the rest of the physics step still hears of the crossing";
    Play(1);
    EXPECT_FALSE(VolumeOn(rival));
    const Vec3 at = rival->Position();
    Play(30);
    EXPECT_EQ(rival->Position(), at);
}

// The crossing itself ranks and freezes the player and makes the badge. The following frame step
// fills the remaining slots from the predictions and creates the result panel, so the checks
// before and after Play(1) must stay in this order.
TEST_F(GoalScriptTest, APlayerWhoCrossesFirstGetsRankOneAndEveryRivalALaterPredictedTime) {
    Load(3);
    goal_->SetClock(0, 41.5f);
    CrossPlayer();
    EXPECT_EQ(goal_->Ranking[0], "1");
    EXPECT_EQ(goal_->Tag[0], "Player");
    EXPECT_EQ(goal_->GetPlayerGoalTime(), goal_->GoalTime[0]);
    EXPECT_TRUE(Frozen(player_->Object()));
    EXPECT_EQ(Panel(), nullptr) << "the table is completed on the next frame step";
    ASSERT_NE(goal_->GetPlayerRankingBadge(), nullptr);
    EXPECT_EQ(goal_->GetPlayerRankingBadge()->Parent(), player_->Object());
    EXPECT_EQ(goal_->GetPlayerRankingBadge()->LocalPosition(), Vec3(0, 3, 0));
    EXPECT_EQ(goal_->GetPlayerRankingBadge()->Get<engine::ImageWidget>()->Picture(), "Ranking/rank1");

    Play(1);
    EXPECT_EQ(goal_->GetGoalCount(), 4);
    for (int k = 1; k <= 3; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(goal_->Ranking[k], std::to_string(k + 1));
        EXPECT_EQ(goal_->Tag[k], "NPC");
        // Predictions and table share their index: with the player in slot 0, slot k takes
        // forecast k.
        EXPECT_EQ(goal_->GoalTime[k], goal_->GetForecastingTime()[k]);
        EXPECT_GT(Hundredths(goal_->GoalTime[k]), Hundredths(goal_->GetPlayerGoalTime()));
        EXPECT_GE(Hundredths(goal_->GoalTime[k]), Hundredths(goal_->GoalTime[k - 1])) << "earliest first";
    }
    EXPECT_EQ(goal_->Ranking[4], "") << "slots past the table stay free";
    ASSERT_NE(Panel(), nullptr);
    EXPECT_EQ(Panel()->Parent(), World().FindByName("Canvas"));
    EXPECT_EQ(ClockText(), goal_->GetPlayerGoalTime());
}

// The clock as set just before the player crosses. The crossing adds 1/60 s, so 59.99 s ends up
// past the full minute, where a comparison of seconds alone would go wrong.
struct PredictionCase {
    int minute;
    float seconds;
};

TEST_F(GoalScriptTest, EveryPredictionIsLaterThanThePlayersTime) {
    const PredictionCase cases[] = {{0, 0.5f}, {0, 5.0f},  {0, 30.0f}, {0, 59.5f}, {0, 59.99f},
                                    {1, 0.2f}, {1, 30.0f}, {1, 58.9f}, {2, 10.0f}, {4, 59.0f}};
    for (const PredictionCase& c : cases) {
        for (int seed = 1; seed <= 25; ++seed) {
            SCOPED_TRACE(testing::Message() << c.minute << ":" << c.seconds << " seed " << seed);
            // Seeding before the stage is loaded makes each of the 25 rounds per case repeatable,
            // and the trace names the seed that failed.
            engine::Random::Seed(seed);
            Load(5);
            goal_->SetClock(c.minute, c.seconds);
            CrossPlayer();
            // No frame is played between the crossing and this read: the predictions already
            // exist, although the table takes them over later. Five rivals and the player give the
            // six entries.
            const std::vector<std::string>& forecasts = goal_->GetForecastingTime();
            ASSERT_EQ(forecasts.size(), 6u);
            EXPECT_EQ(forecasts[0], "") << "the unfilled entry sorts first";
            for (size_t k = 1; k < forecasts.size(); ++k) {
                EXPECT_GT(Hundredths(forecasts[k]), Hundredths(goal_->GetPlayerGoalTime())) << forecasts[k];
                // For k = 1 the neighbour is the empty entry, which Hundredths turns into -1, so
                // the order check holds there as well.
                EXPECT_GE(Hundredths(forecasts[k]), Hundredths(forecasts[k - 1]));
            }
            // The next round loads a stage of its own, so the HUD and stage of this one are
            // removed first and a frame is played before going on.
            World().Remove(hud_);
            World().Remove(raceStage_);
            Play(1);
        }
    }
}

TEST_F(GoalScriptTest, APlayerBehindEveryRivalFillsTheLastSlotAndUsesNoPrediction) {
    Load(5);
    for (int i = 0; i < 5; ++i)
        CrossRival(i);
    Play(1);
    // Crossings by rivals alone do not bring up the panel, even when all five are recorded; it
    // takes the player's.
    EXPECT_EQ(Panel(), nullptr);
    CrossPlayer();
    EXPECT_EQ(goal_->Ranking[5], "6");
    EXPECT_EQ(goal_->Tag[5], "Player");
    EXPECT_EQ(goal_->GetPlayerRankingBadge()->Get<engine::ImageWidget>()->Picture(), "Ranking/rank6");
    // A copy of the six times taken before the completing frame, to show that this frame
    // overwrites no recorded time with a prediction.
    const std::vector<std::string> times(goal_->GoalTime.begin(), goal_->GoalTime.begin() + 6);
    EXPECT_EQ(Panel(), nullptr);
    Play(1);
    EXPECT_NE(Panel(), nullptr) << "still made on the next frame";
    EXPECT_EQ(std::vector<std::string>(goal_->GoalTime.begin(), goal_->GoalTime.begin() + 6), times);
}

TEST_F(GoalScriptTest, ARivalCrossingBetweenThePlayerAndTheCompletionIsNeitherRankedNorFrozen) {
    Load(2);
    CrossPlayer();
    CrossRival(0);
    // Until the table is completed, the player's crossing blocks further entries: the count stays
    // at 1 and the rival flies on. The next frame adds both rivals by prediction, which makes 3.
    EXPECT_EQ(goal_->GetGoalCount(), 1);
    EXPECT_FALSE(Frozen(controller_->GetNPC(0)));
    Play(1);
    EXPECT_EQ(goal_->Tag[1], "NPC");
    EXPECT_EQ(goal_->GoalTime[1], goal_->GetForecastingTime()[1]) << "its time is a prediction";
    // Once the table is full, later crossings are frozen but not ranked.
    CrossRival(1);
    EXPECT_TRUE(Frozen(controller_->GetNPC(1)));
    EXPECT_EQ(goal_->GetGoalCount(), 3);
    EXPECT_EQ(goal_->Ranking[3], "");
}

TEST_F(GoalScriptTest, OtherObjectsAreIgnoredAndAGliderIsRecordedOnce) {
    Load(1);
    SceneObject* ball = World().Instantiate("Fixture/Ball", raceStage_);
    Cross(ball);
    // The interference range belongs to the player but is a separate object, so its contact must
    // not count as the player's crossing.
    Cross(player_->GetInterferenceRange());
    EXPECT_EQ(goal_->GetGoalCount(), 0);
    CrossRival(0);
    CrossRival(0);
    EXPECT_EQ(goal_->GetGoalCount(), 1);
    EXPECT_EQ(goal_->Ranking[1], "");
}

TEST_F(GoalScriptTest, TheClockStopsAtThePlayersCrossing) {
    Load(0);
    Play(90);
    CrossPlayer();
    const std::string time = goal_->GetPlayerGoalTime();
    Play(120);
    EXPECT_EQ(ClockText(), time);
    // Compares the stored minute and seconds as well as the displayed text, so a clock that kept
    // running behind a frozen text would be noticed.
    EXPECT_EQ(GoalScript::TimeText(goal_->GetMinute(), goal_->GetTxtTime()), time);
}

TEST_F(GoalScriptTest, NoResultPanelWhileTheLevelHasEnded) {
    Load(1);
    // The mode is set before the crossing, so it is already in force when the next frame completes
    // the table with the player and one rival.
    GlobalDataScript::SetGameMode(GlobalDataScript::E_GAME_MODE::FAILED);
    CrossPlayer();
    Play(3);
    EXPECT_EQ(goal_->GetGoalCount(), 2) << "the table is still completed";
    EXPECT_EQ(Panel(), nullptr);
}

TEST_F(GoalScriptTest, RemovingTheGoalRemovesTheResultPanel) {
    Load(0);
    CrossPlayer();
    Play(1);
    // An ObjectRef tests false once its object is gone, whereas a plain pointer could not be
    // examined after the removal. The panel's parent is the Canvas, not the goal, so its removal
    // does not follow from the goal's own child tree.
    const engine::ObjectRef panel = Panel();
    ASSERT_TRUE(panel);
    World().Remove(raceStage_);
    Play(1);
    EXPECT_FALSE(panel);
}

// The whole crossing through the physics: the player's own goal step runs as well as the goal's,
// though the goal freezes the glider in the same physics step.
TEST_F(GoalScriptTest, AGliderFlyingThroughTheLineIsRecordedFrozenAndStillHearsOfTheGoal) {
    StageLayout layout;
    layout.enemyNum = 1;
    layout.kinds = {2};  // a RIVAL flies straight on
    layout.courses = {0};
    layout.goalZ = 120;
    LoadStage(layout);
    // The player has no finger on the screen and sinks slowly straight ahead; the rival flies beside it.
    AutoScript* rival = Rival(0);
    // Waits for both gliders, since they need not arrive in the same frame. The run ends after 600
    // frames at the latest, and the assertion below then reports a player who never crossed.
    runner_->PlayUntil([&] { return goal_->GetPlayerGoalFlg() && rival->InvincibleFlg; }, 600);
    ASSERT_TRUE(goal_->GetPlayerGoalFlg());
    EXPECT_TRUE(player_->GetGoalFlg()) << "the player's glider saw the goal too";
    EXPECT_TRUE(Camera()->GoalFlg());
    EXPECT_TRUE(Frozen(player_->Object()));
    Play(1);
    EXPECT_FALSE(VolumeOn(player_->Object()));
    EXPECT_NEAR(player_->Object()->Position().z, 120, 3.0f) << "stopped where it crossed";
    EXPECT_TRUE(rival->InvincibleFlg) << "the rival's own goal step ran";
}

}  // namespace
