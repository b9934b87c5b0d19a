// A whole race on the first stage with the real resources, flown headless by the scripted bot:
// countdown, release, the rivals flying their kinds, the crossings, the completed table, the result
// panel and the level's end; and the same race again from the same seed.

#include <algorithm>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/GameSession.h"
#include "app/RaceBot.h"
#include "course/AutoScript.h"
#include "course/GoalScript.h"
#include "course/ResultScript.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/headless/HeadlessRunner.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/ui/ImageWidget.h"
#include "framework/GlobalDataScript.h"
#include "race/PlayerCameraScript.h"
#include "race/PlayerScript.h"
#include "race/StageControllerScript.h"

using engine::SceneObject;
using Velmora::GlobalDataScript;
using StartMode = StageControllerScript::E_StartMode;
using Kind = ParagliderScript::E_AutoType;

namespace {

// Flies complete races with a scripted bot and checks what they showed. PlayRace builds a session,
// plays it frame by frame until the game mode leaves PLAY, and samples the scene after each frame
// into a RaceRecord. The suite flies seed 7 once and the tests only read that shared record, so
// their order does not matter. The last test flies the seed again and compares the two records.
constexpr int kFramesPerSecond = 60;
// 9000 frames. A race that never ends stops here with clearFrame still at -1, and the tests then
// fail instead of hanging.
constexpr int kMaxRaceFrames = 150 * kFramesPerSecond;

// Hundredths of a second in a time text "m:ss:hh".
long long Hundredths(const std::string& text) {
    // "1:02:35" gives 6000 + 200 + 35 = 6235. Text with fewer than two colons gives -1. With no
    // colon at all, first + 1 wraps to 0 and the second search finds nothing either.
    const size_t first = text.find(':');
    const size_t second = text.find(':', first + 1);
    if (first == std::string::npos || second == std::string::npos)
        return -1;
    // Whole numbers, so two times can be compared exactly.
    return std::atoll(text.substr(0, first).c_str()) * 6000 +
           std::atoll(text.substr(first + 1, second - first - 1).c_str()) * 100 +
           std::atoll(text.substr(second + 1).c_str());
}

std::vector<std::string> ErrorLines(const engine::LogCapture& log) {
    std::vector<std::string> errors;
    for (const auto& line : log.Lines()) {
        if (line.level == engine::LogLevel::Error)
            errors.push_back(line.text);
    }
    return errors;
}

// What one race showed, frame by frame where it matters.
struct RaceRecord {
    // Copied out of the session, which is gone once PlayRace returns. Frame numbers stay at -1
    // when the event was never seen.
    nlohmann::json summary;
    std::vector<std::string> countdownPictures;  // each picture as it first appeared
    int startFrame = -1;                         // first frame played with START
    // Overwritten on every frame before the start, so it tells the state on the last of them.
    bool playerKinematicBeforeStart = false;
    bool playerDynamicAfterStart = false;
    std::map<std::string, Kind> kinds;
    std::map<std::string, float> travelled;  // along z, by rival name
    std::set<std::string> normalsThatReachedAMarker;
    int crossingFrame = -1;  // the frame whose step saw the player cross
    bool tableCompleteAtCrossing = false;
    bool panelAtCrossing = false;
    bool panelBeforeCrossing = false;
    bool panelUnderCanvas = false;
    int clearFrame = -1;
    int cameraArrivedFrame = -1;
    int enemyNum = 0;
    // Parallel lists by finishing place, with index 0 for the winner.
    std::vector<std::string> ranking, times, tags;
    std::string playerTime;
    std::vector<std::string> forecasts;
    GlobalDataScript::E_GAME_MODE mode = GlobalDataScript::E_GAME_MODE::PLAY;
    int tempCoin = -1;
    int coinCount = -1;
    std::vector<std::string> errors;
};

RaceRecord PlayRace(uint64_t seed) {
    engine::Log::SetEchoToStderr(false);
    // Templates and search folders are static, so texts registered by other tests in this process
    // could otherwise take the place of the real stage files.
    engine::Resources::ClearTemplateTexts();
    engine::Resources::ClearSearchFolders();
    // Opened before the session, so errors logged while it starts are caught too.
    engine::LogCapture log;
    RaceRecord record;
    GameSession::Options options;
    options.seed = seed;
    GameSession session(options);
    // A fatal assertion is not possible here, because it needs a function that returns void.
    EXPECT_TRUE(session.Started());
    engine::Runtime& world = session.Runtime();
    engine::HeadlessRunner runner(world);
    RaceBot bot(world);
    bot.Attach(runner);

    StageControllerScript* controller = nullptr;
    GoalScript* goal = nullptr;
    std::map<std::string, float> startZ;
    for (int frame = 0; frame < kMaxRaceFrames; ++frame) {
        runner.Play(1);
        if (!controller) {
            controller = world.FindComponent<StageControllerScript>();
            goal = world.FindComponent<GoalScript>();
            if (!controller || !goal)
                continue;
            record.enemyNum = controller->EnemyNum;
            for (int i = 0; i < controller->EnemyNum; ++i) {
                SceneObject* rival = controller->GetNPC(i);
                record.kinds[rival->Name()] = rival->Get<AutoScript>()->AutoType;
                // Taken when the stage is first seen, as the base for the distance flown.
                startZ[rival->Name()] = rival->Position().z;
            }
        }
        // Looked up anew on every frame, since the object may not be there. A picture is noted
        // only when it differs from the last one, so one shown for many frames appears once.
        SceneObject* countdown = world.FindByName("ImgCountdown");
        auto* picture = countdown ? countdown->Get<engine::ImageWidget>() : nullptr;
        if (picture && picture->Enabled() &&
            (record.countdownPictures.empty() || record.countdownPictures.back() != picture->Picture()))
            record.countdownPictures.push_back(picture->Picture());

        SceneObject* player = world.FindWithTag("Player");
        auto* body = player ? player->Get<engine::PhysicsBody>() : nullptr;
        if (StageControllerScript::StartMode() != StartMode::START) {
            record.playerKinematicBeforeStart = body && body->Kinematic();
        } else if (record.startFrame < 0) {
            // The mode is read after the frame has run. START seen after frame 210 therefore gives
            // 211.
            record.startFrame = frame + 1;  // the next frame is the first one played in START
        } else if (frame == record.startFrame + 1) {
            // Sampled once, one frame after the first frame in START: with a start at 211, after
            // frame 212.
            record.playerDynamicAfterStart = body && !body->Kinematic();
        }

        for (int i = 0; i < controller->EnemyNum; ++i) {
            SceneObject* rival = controller->GetNPC(i);
            auto* pilot = rival->Get<AutoScript>();
            // Overwritten on every frame, so the last value is the whole distance flown.
            record.travelled[rival->Name()] = rival->Position().z - startZ[rival->Name()];
            // A set, so a pilot that passes several markers still counts once.
            if (pilot->AutoType == Kind::NORMAL && pilot->GetCheckPointCount() > 0)
                record.normalsThatReachedAMarker.insert(rival->Name());
        }

        // The goal flag can stay up, so crossingFrame lets only the first frame with it be
        // sampled.
        if (goal->GetPlayerGoalFlg() && record.crossingFrame < 0) {
            record.crossingFrame = frame;
            // The rivals plus the player: six entries with five rivals.
            record.tableCompleteAtCrossing = goal->GetGoalCount() == controller->EnemyNum + 1;
            record.panelAtCrossing = goal->GetResultPanel() != nullptr;
            SceneObject* panel = goal->GetResultPanel();
            record.panelUnderCanvas = panel && panel->Parent() && panel->Parent()->Name() == "Canvas" &&
                                      panel->Get<ResultScript>() != nullptr;
        } else if (record.crossingFrame < 0 && goal->GetResultPanel()) {
            // Reached only while the player has not crossed, so a single early sighting is enough
            // to set it.
            record.panelBeforeCrossing = true;
        }
        SceneObject* camera = world.FindWithTag("MainCamera");
        auto* chase = camera ? camera->Get<PlayerCameraScript>() : nullptr;
        if (chase && chase->GoalCameraMoveFinishFlg() && record.cameraArrivedFrame < 0)
            record.cameraArrivedFrame = frame;
        // Checked last, so the samples above also cover the frame that ends the level.
        if (GlobalDataScript::GameMode() != GlobalDataScript::E_GAME_MODE::PLAY) {
            record.clearFrame = frame;
            break;
        }
    }
    if (goal) {
        const int slots = record.enemyNum + 1;
        // Copies only the places in use, since the goal's tables may be longer than the field.
        record.ranking.assign(goal->Ranking.begin(), goal->Ranking.begin() + slots);
        record.times.assign(goal->GoalTime.begin(), goal->GoalTime.begin() + slots);
        record.tags.assign(goal->Tag.begin(), goal->Tag.begin() + slots);
        record.playerTime = goal->GetPlayerGoalTime();
        record.forecasts = goal->GetForecastingTime();
    }
    record.mode = GlobalDataScript::GameMode();
    record.tempCoin = GlobalDataScript::TempCoin();
    record.coinCount = GlobalDataScript::CoinCount();
    record.summary = session.Summary();
    record.errors = ErrorLines(log);
    return record;
}

class HeadlessRaceTest : public ::testing::Test {
protected:
    // One race serves all tests that only read it, which saves flying thousands of frames for
    // each.
    static void SetUpTestSuite() { race_ = new RaceRecord(PlayRace(7)); }
    static void TearDownTestSuite() {
        delete race_;
        race_ = nullptr;
    }
    static RaceRecord* race_;
};
RaceRecord* HeadlessRaceTest::race_ = nullptr;

TEST_F(HeadlessRaceTest, CountsDownInFourPicturesAndReleasesTheGlidersAtThreeAndAHalfSeconds) {
    const RaceRecord& race = *race_;
    EXPECT_EQ(race.countdownPictures,
              (std::vector<std::string>{"Start/start3", "Start/start2", "Start/start1", "Start/start"}));
    // The stage is loaded on the first frame; its countdown takes 3.5 s of 1/60 s frames.
    EXPECT_EQ(race.startFrame, 1 + 210);
    EXPECT_TRUE(race.playerKinematicBeforeStart);
    EXPECT_TRUE(race.playerDynamicAfterStart);
    EXPECT_EQ(race.errors, std::vector<std::string>{});
}

TEST_F(HeadlessRaceTest, TheRivalsFlyTheirKinds) {
    const RaceRecord& race = *race_;
    ASSERT_EQ(race.enemyNum, 5);
    std::map<Kind, int> kinds;
    for (const auto& [name, kind] : race.kinds)
        ++kinds[kind];
    // A kind that no rival flies reads as 0 here, because the map adds missing keys with that
    // value.
    EXPECT_EQ(kinds[Kind::RIVAL], 2);
    EXPECT_EQ(kinds[Kind::NORMAL], 2);
    EXPECT_EQ(kinds[Kind::LOSER], 1);
    // From the start signal to the end of the result every rival flies on down the course at
    // close to the race's speed of 60 (dodges, routes and the half-way slow-down cost a little).
    const float seconds = static_cast<float>(race.clearFrame - race.startFrame) / kFramesPerSecond;
    // Also stops a race that never ended: clearFrame would be -1 and the time negative, and the
    // speeds below would mean nothing.
    ASSERT_GT(seconds, 10.0f);
    for (const auto& [name, z] : race.travelled) {
        SCOPED_TRACE(name);
        // The distance is measured along z only, so sideways and vertical movement lowers the
        // result; 40 leaves room for that below the nominal 60.
        EXPECT_GT(z / seconds, 40.0f);
    }
    EXPECT_EQ(race.normalsThatReachedAMarker.size(), 2u) << "both NORMAL pilots follow their routes";
}

TEST_F(HeadlessRaceTest, ThePlayerCrossesAndTheTableIsCompletedWithLaterPredictions) {
    const RaceRecord& race = *race_;
    ASSERT_GE(race.crossingFrame, 0) << "the bot brings the player over the line";
    const auto slot = std::find(race.tags.begin(), race.tags.end(), "Player") - race.tags.begin();
    // If the player is missing, the search returns the list's size, and this stops the test before
    // that is used as an index.
    ASSERT_LT(slot, static_cast<long>(race.tags.size()));
    EXPECT_EQ(race.summary["rank"], slot + 1);
    EXPECT_EQ(race.summary["race_time"], race.playerTime);
    EXPECT_EQ(race.times[slot], race.playerTime);
    // The clock ran on every frame from the start signal to the crossing, and the crossing read it
    // once more.
    const int ticks = race.crossingFrame - race.startFrame + 1;
    // A start at frame 211 and a crossing at frame 1410 make 1200 ticks, or 2000 hundredths. The
    // tolerance covers the cut to whole hundredths in the text.
    EXPECT_NEAR(Hundredths(race.playerTime), ticks * 100.0 / kFramesPerSecond, 1.0);
    for (size_t k = 0; k < race.tags.size(); ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(race.ranking[k], std::to_string(k + 1));
        EXPECT_FALSE(race.times[k].empty());
        if (static_cast<long>(k) != slot) {
            EXPECT_EQ(race.tags[k], "NPC");
        }
        if (static_cast<long>(k) < slot) {
            // Equal times are allowed, because two gliders may cross within the same hundredth.
            EXPECT_LE(Hundredths(race.times[k]), Hundredths(race.playerTime)) << "crossed before the player";
        }
        if (static_cast<long>(k) > slot) {
            // Rivals still flying when the player crosses get the forecast of their own place, so
            // both lists share the index k.
            EXPECT_EQ(race.times[k], race.forecasts[k]) << "a predicted time";
            EXPECT_GT(Hundredths(race.times[k]), Hundredths(race.playerTime));
        }
    }
    ASSERT_EQ(race.forecasts.size(), race.tags.size());
    // The first place never needs a forecast: predictions fill only the places behind the player,
    // who takes at least the first one.
    EXPECT_EQ(race.forecasts[0], "");
    for (size_t k = 1; k < race.forecasts.size(); ++k)
        EXPECT_GT(Hundredths(race.forecasts[k]), Hundredths(race.playerTime)) << race.forecasts[k];
}

TEST_F(HeadlessRaceTest, TheResultPanelComesWithTheFrameStepAfterTheCrossing) {
    const RaceRecord& race = *race_;
    EXPECT_FALSE(race.panelBeforeCrossing);
    EXPECT_TRUE(race.tableCompleteAtCrossing);
    // PlayRace looks only after a whole frame, so the crossing and the panel made in the step
    // after it show up in the same sample.
    EXPECT_TRUE(race.panelAtCrossing);
    EXPECT_TRUE(race.panelUnderCanvas);
}

TEST_F(HeadlessRaceTest, TheResultClosesOneSecondAfterTheCameraArrivesAndEndsTheLevel) {
    const RaceRecord& race = *race_;
    // Without an arrival the frame would be -1 and the difference below meaningless.
    ASSERT_GE(race.cameraArrivedFrame, 0);
    // One second of game time; an operation scheduled from a frame step counts from that frame's
    // start, so it may come one frame early.
    EXPECT_NEAR(race.clearFrame - race.cameraArrivedFrame, kFramesPerSecond, 1);
    const bool won = race.summary["rank"] == 1;
    EXPECT_EQ(race.mode, won ? GlobalDataScript::E_GAME_MODE::CLEAR : GlobalDataScript::E_GAME_MODE::FAILED);
    EXPECT_EQ(race.summary["game_mode"], won ? "CLEAR" : "FAILED");
    EXPECT_EQ(race.summary["temp_coin"], race.tempCoin);
    if (won) {
        // 10 entry coins times 1 + ⌈rings ÷ 10⌉, on top of the coins picked up.
        const int rings = race.summary["rings"];
        const int coins = race.summary["coins_picked"];
        // The division rounds up: 23 rings give (23 + 9) / 10 = 3, so 10 * (1 + 3) = 40 coins on
        // top of those picked up. No rings still pay 10.
        EXPECT_EQ(race.tempCoin, coins + 10 * (1 + (rings + 9) / 10));
        // A win moves the 10 entry coins into the temporary count; after a loss they are still in
        // the coin count and the temporary one is empty.
        EXPECT_EQ(race.coinCount, 0);
    } else {
        EXPECT_EQ(race.tempCoin, 0);
        EXPECT_EQ(race.coinCount, 10);
    }
}

TEST_F(HeadlessRaceTest, TheSameSeedFliesTheSameRace) {
    // A second session in the same process, so static state left by the first race would show as a
    // difference.
    const RaceRecord again = PlayRace(7);
    EXPECT_EQ(again.summary, race_->summary);
    EXPECT_EQ(again.times, race_->times);
    EXPECT_EQ(again.tags, race_->tags);
    // Exact equality of floats on purpose: the same seed has to repeat every step, not merely come
    // close.
    EXPECT_EQ(again.travelled, race_->travelled);
    EXPECT_EQ(again.crossingFrame, race_->crossingFrame);
}

}  // namespace
