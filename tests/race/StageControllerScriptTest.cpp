// The race controller: set-up and rivals, countdown, gauges, coins by rank, the half-way slow-down,
// the re-pacing of the rivals and the sky.

#include "engine/scene/SkyDome.h"
#include "race/RaceFixture.h"

using engine::SceneObject;
using engine::Vec3;
using StartMode = StageControllerScript::E_StartMode;
using Kind = ParagliderScript::E_AutoType;

namespace {

// Adds nothing to the fixture; it gives these tests a suite name of their own.
class StageControllerTest : public testing_support::RaceWorld {};

// Both lists need enemyNum entries, because the test indexes them by rival number.
struct EnemyCase {
    int enemyNum;
    std::vector<int> kinds;
    std::vector<int> courses;
};

// Runs two races one after the other in the same world, so it also shows that nothing of the first
// race disturbs the second.
TEST_F(StageControllerTest, SpawnsEnemyNumRivalsAtTheirSpawnPointsWithTheirKindAndCourse) {
    const EnemyCase cases[] = {
        {0, {}, {}},
        {3, {2, 1, 0}, {0, 1, 0}},
    };
    for (const EnemyCase& c : cases) {
        SCOPED_TRACE(c.enemyNum);
        StageLayout layout;
        layout.enemyNum = c.enemyNum;
        layout.kinds = c.kinds;
        layout.courses = c.courses;
        SceneObject* stage = LoadStage(layout);
        ASSERT_EQ(controller_->EnemyNum, c.enemyNum);
        const std::vector<ParagliderScript*> chara = controller_->GetChara();
        // The list holds the rivals in spawn order and then the player: three rivals give four
        // entries, with the player at index 3.
        ASSERT_EQ(chara.size(), static_cast<size_t>(c.enemyNum + 1));
        EXPECT_EQ(chara.back(), player_) << "the player's glider comes last";
        for (int i = 0; i < c.enemyNum; ++i) {
            SCOPED_TRACE(i);
            SceneObject* rival = stage->FindChild("NPC" + std::to_string(i));
            ASSERT_NE(rival, nullptr);
            EXPECT_EQ(rival->Parent(), stage);
            EXPECT_EQ(rival->Position(), SpawnPoint(layout, i));
            EXPECT_TRUE(stage->FindChild("NPCPos" + std::to_string(i))->ActiveSelf())
                << "its spawn point shown";
            EXPECT_EQ(chara[i], rival->Get<ParagliderScript>());
            EXPECT_EQ(static_cast<int>(chara[i]->AutoType), c.kinds[i]);
            EXPECT_EQ(chara[i]->AutoTypeNormalCheckPointCourse, c.courses[i]);
            EXPECT_FLOAT_EQ(chara[i]->Speed, 60) << "the rival's own set-up takes the player's speed";
        }
        // The first index past the last rival shows that spawning stopped in time: with three
        // rivals there is no NPC3, and NPCPos3 is still inactive.
        EXPECT_EQ(stage->FindChild("NPC" + std::to_string(c.enemyNum)), nullptr);
        EXPECT_FALSE(stage->FindChild("NPCPos" + std::to_string(c.enemyNum))->ActiveSelf());
        // With three rivals, markers 1 to 3 are shown and 4 and 5 are hidden.
        for (int n = 1; n <= 5; ++n)
            EXPECT_EQ(MarkerShown(n), n <= c.enemyNum) << "marker of gauge " << n;
        EXPECT_FLOAT_EQ(GaugeNamed("DistanceGoal")->MaxValue(), 100);
        // Both halves of the race have to go, since the next LoadStage instantiates a new
        // interface and a new stage with the same names.
        World().Remove(hud_);
        World().Remove(stage);
        Play(1);
    }
    EXPECT_EQ(ErrorLines(), std::vector<std::string>{});
}

// Two ways to ask for more than fits: seven rivals are cut to the limit of five, and three rivals
// with two spawn points are cut to two. In both cases EnemyNum itself is lowered, so code that
// loops up to it stays within the rivals that exist.
TEST_F(StageControllerTest, TooManyRivalsOrAMissingSpawnPointRaceWithWhatTheStageCanHold) {
    StageLayout tooMany;
    tooMany.enemyNum = 7;
    tooMany.kinds = {0, 0, 0, 0, 0, 0, 0};
    tooMany.courses = {0, 0, 0, 0, 0, 0, 0};
    LoadStage(tooMany);
    EXPECT_EQ(controller_->EnemyNum, 5);
    // Five rivals and the player.
    EXPECT_EQ(controller_->GetChara().size(), 6u);
    EXPECT_EQ(ErrorLinesWith("EnemyNum 7 is outside 0 to 5"), 1);
    World().Remove(hud_);
    World().Remove(raceStage_);
    Play(1);

    StageLayout missing;
    missing.enemyNum = 3;
    missing.kinds = {1, 1, 1};
    missing.courses = {0, 0, 0};
    // Leaves NPCPos0 and NPCPos1, so the third rival, index 2, is the first without a place.
    missing.spawnPoints = 2;
    LoadStage(missing);
    EXPECT_EQ(controller_->EnemyNum, 2);
    EXPECT_NE(controller_->GetNPC(1), nullptr);
    EXPECT_EQ(controller_->GetNPC(2), nullptr);
    EXPECT_EQ(ErrorLinesWith("no spawn point NPCPos2"), 1);
}

// The frame numbers are totals since set-up, not steps from row to row.
struct CountdownCase {
    int frames;  // played since the set-up frame
    const char* picture;
    bool shown;
    StartMode mode;
};

// Sixty frames make one second, so the picture changes at 60, 120 and 180 and the signal falls at
// 210. The rows at 59 and 209 pin the last frame before a change.
TEST_F(StageControllerTest, CountsDownThreeTwoOneStartAndGivesTheSignalAfterThreeAndAHalfSeconds) {
    LoadStage({});
    engine::ImageWidget* image = World().FindByName("ImgCountdown")->Get<engine::ImageWidget>();
    const CountdownCase cases[] = {
        {0, "Start/start3", true, StartMode::COUNTDOWN},  {59, "Start/start3", true, StartMode::COUNTDOWN},
        {60, "Start/start2", true, StartMode::COUNTDOWN}, {120, "Start/start1", true, StartMode::COUNTDOWN},
        {180, "Start/start", true, StartMode::COUNTDOWN}, {209, "Start/start", true, StartMode::COUNTDOWN},
        {210, "Start/start", false, StartMode::START},
    };
    int played = 0;
    for (const CountdownCase& c : cases) {
        SCOPED_TRACE(c.frames);
        // Plays just the difference to the previous row, for example 60 frames from 120 to 180, so
        // the rows must stay in rising order.
        Play(c.frames - played);
        played = c.frames;
        // The picture name outlasts the countdown: at frame 210 the image is switched off but
        // still holds "Start/start".
        EXPECT_EQ(image->Picture(), c.picture);
        EXPECT_EQ(image->Enabled(), c.shown);
        EXPECT_EQ(StageControllerScript::StartMode(), c.mode);
    }
}

// The 300 frames at scale 0 alone exceed the 210 that the countdown needs, so a countdown that
// ignored the scale would be over by the first check. The frames that do count are 100 + 110 =
// 210, exactly enough for the signal.
TEST_F(StageControllerTest, APausedGameAlsoPausesTheCountdown) {
    LoadStage({});
    Play(100);
    engine::Time::SetScale(0);
    Play(300);
    EXPECT_EQ(StageControllerScript::StartMode(), StartMode::COUNTDOWN);
    engine::Time::SetScale(1);
    Play(110);
    EXPECT_EQ(StageControllerScript::StartMode(), StartMode::START);
}

// The ring count is static and so outlives a single race. It is set to 9 before loading to show
// that the set-up clears it.
TEST_F(StageControllerTest, SetUpStartsTheRingCountAgain) {
    StageControllerScript::SetGetPointRingCount(9);
    LoadStage({});
    EXPECT_EQ(StageControllerScript::GetPointRingCount(), 0);
}

// The first four fields are inputs and coins is the expected payout.
struct CoinCase {
    int ranking;
    int rings;
    int tempCoin;
    int entryCoin;
    int coins;
};

// A win pays the temporary coins plus the entry times a factor of 1 plus one for each ten rings
// begun: 0 rings give 1, 1 to 10 give 2, 11 to 20 give 3. With 11 rings, 12 temporary coins and an
// entry of 10 that is 12 + 3 × 10 = 42. Lower places get the entry alone, whatever the rings and
// temporary coins.
TEST_F(StageControllerTest, CoinCalculationPaysTheWinByRingsAndAnyOtherPlaceTheEntry) {
    // The smallest int is written as -2147483647 - 1 because 2147483648 does not fit an int as a
    // literal.
    const CoinCase cases[] = {
        {1, 0, 12, 10, 12 + 10},
        {1, 1, 12, 10, 12 + 20},
        {1, 7, 12, 10, 12 + 20},
        {1, 10, 12, 10, 12 + 20},
        {1, 11, 12, 10, 12 + 30},
        {1, 20, 0, 10, 30},
        {1, 30, 0, 10, 40},
        {1, 31, 0, 10, 50},
        {2, 11, 12, 10, 10},
        {6, 0, 99, 10, 10},
        {1, 0, 0, 25, 25},
        {3, 40, 5, 25, 25},
        // An entry near the int limit from a stage file saturates instead of overflowing.
        {1, 30, 0, 2147483000, 2147483647},
        {1, 0, 2147483000, 2147483000, 2147483647},
        {1, 30, 0, -2147483000, -2147483647 - 1},
    };
    LoadStage({});
    for (const CoinCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "rank " << c.ranking << ", rings " << c.rings);
        // Must come after LoadStage, whose set-up puts the ring count back to 0.
        StageControllerScript::SetGetPointRingCount(c.rings);
        Velmora::GlobalDataScript::SetTempCoin(c.tempCoin);
        controller_->EntryCoin = c.entryCoin;
        EXPECT_EQ(controller_->CoinCalculation(c.ranking), c.coins);
    }
}

// The first load leaves the field out of the stage text and so shows the default; the second sets
// it.
TEST_F(StageControllerTest, EntryCoinIsTenUnlessTheStageSetsAnother) {
    LoadStage({});
    EXPECT_EQ(controller_->EntryCoin, 10);
    World().Remove(hud_);
    World().Remove(raceStage_);
    Play(1);
    StageLayout layout;
    layout.controllerFields = R"(, "EntryCoin": 30)";
    LoadStage(layout);
    EXPECT_EQ(controller_->EntryCoin, 30);
}

// The expected value is a percentage of the way from start to goal.
struct GaugeCase {
    const char* what;
    float z;  // where the player stands along the course
    float value;
};

// The gauge shows 100 × (1 - distance left / start distance), kept from falling below 0. Distance
// counts in either direction, so 60 beyond the goal reads 100 × (1 - 60 / 600) = 90, while 720
// away, behind the start, would be -20 and reads 0.
TEST_F(StageControllerTest, ThePlayerGaugeRunsFromTheStartLineToTheGoalAndStopsAtItsEnds) {
    StageLayout layout;
    layout.goalZ = 600;
    LoadStage(layout);  // the player starts at z 0, 600 from the goal
    engine::GaugeWidget* gauge = GaugeNamed("DistanceGoal");
    EXPECT_FLOAT_EQ(controller_->GetStartDistance(), 600);
    const GaugeCase cases[] = {
        {"at the start line", 0, 0},        {"half way", 300, 50},        {"level with the goal", 600, 100},
        {"behind the start line", -120, 0}, {"beyond the goal", 660, 90},
    };
    for (const GaugeCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The offsets in x and y check that distance is measured along z alone: level with the
        // goal the gauge must read 100 although the glider is 5 to the side and 10 lower.
        player_->Object()->SetPosition(Vec3(5, 90, c.z));
        Play(1);  // still counting down: the glider hangs where it was put
        EXPECT_NEAR(gauge->Value(), c.value, 1e-3f);
    }
}

// With a start distance of 0 the usual division would be 0 / 0 on the line and 30 / 0 off it. The
// expected rule is full while level with the goal and empty once moved away in either direction.
TEST_F(StageControllerTest, AStartLevelWithTheGoalReadsFullWithoutDividingByZero) {
    StageLayout layout;
    layout.enemyNum = 1;
    layout.kinds = {0};
    layout.courses = {0};
    layout.goalZ = 0;  // the player and the spawn point stand level with the goal
    LoadStage(layout);
    EXPECT_FLOAT_EQ(controller_->GetStartDistance(), 0);
    engine::GaugeWidget* playerGauge = GaugeNamed("DistanceGoal");
    engine::GaugeWidget* rivalGauge = GaugeNamed("DistanceGoalNPC1");
    EXPECT_FLOAT_EQ(playerGauge->Value(), 100);
    EXPECT_FLOAT_EQ(rivalGauge->Value(), 100);
    EXPECT_FLOAT_EQ(controller_->GetDisNPC()[0], 100);
    player_->Object()->SetPosition(Vec3(0, 100, 30));
    controller_->GetNPC(0)->SetPosition(Vec3(0, 100, -30));
    Play(1);
    EXPECT_FLOAT_EQ(playerGauge->Value(), 0) << "moved off the line: no progress to show";
    EXPECT_FLOAT_EQ(controller_->GetDisNPC()[0], 0);
    EXPECT_FALSE(std::isnan(rivalGauge->Value()));
}

// With the goal at 400, a rival at z 100 has 300 left and reads 25, and one at z 300 has 100 left
// and reads 75. The controller's list counts from 0 and the gauges from 1, so entry 0 belongs to
// DistanceGoalNPC1.
TEST_F(StageControllerTest, RivalGaugesFollowEachRivalsOwnStart) {
    StageLayout layout;
    layout.enemyNum = 2;
    layout.kinds = {0, 0};
    layout.courses = {0, 0};
    layout.goalZ = 400;
    LoadStage(layout);
    controller_->GetNPC(0)->SetPosition(Vec3(-20, 100, 100));
    controller_->GetNPC(1)->SetPosition(Vec3(40, 100, 300));
    Play(1);
    EXPECT_NEAR(controller_->GetDisNPC()[0], 25, 1e-3f);
    EXPECT_NEAR(controller_->GetDisNPC()[1], 75, 1e-3f);
    EXPECT_NEAR(GaugeNamed("DistanceGoalNPC1")->Value(), 25, 1e-3f);
    EXPECT_NEAR(GaugeNamed("DistanceGoalNPC2")->Value(), 75, 1e-3f);
}

// The half-way mark lies within 200 of half the rival's start distance.
TEST_F(StageControllerTest, HalfWayMarksLieAroundHalfTheRivalsDistance) {
    // The rivals start 1000 from the goal, so half is 500 and each mark must lie between 300 and
    // 700.
    StageLayout layout;
    layout.enemyNum = 5;
    layout.kinds = {0, 0, 0, 0, 0};
    layout.courses = {0, 0, 0, 0, 0};
    layout.goalZ = 1000;
    LoadStage(layout);
    // Starting values far outside that range, so the first mark replaces both.
    float lowest = 1e9f, highest = -1e9f;
    for (float mark : controller_->GetGoalMiddlePos()) {
        EXPECT_GE(mark, 500 - 200);
        EXPECT_LE(mark, 500 + 200);
        lowest = std::min(lowest, mark);
        highest = std::max(highest, mark);
    }
    EXPECT_GT(highest - lowest, 1.0f) << "drawn for each rival";
}

// Covers the slow-down of one rival, the other rival being left alone, and the slow-down not being
// repeated.
TEST_F(StageControllerTest, GoalMiddleCheckSlowsARivalPastHalfWayOnceAndLeavesTheOthers) {
    StageLayout layout;
    layout.enemyNum = 2;
    layout.kinds = {0, 0};
    layout.courses = {0, 0};
    layout.goalZ = 2000;
    LoadStage(layout);
    StartRace();
    Play(1);
    AutoScript* past = Rival(0);
    AutoScript* short_ = Rival(1);
    const float mark = controller_->GetGoalMiddlePos()[0];
    // The mark is a distance still to go, not a z position. Leaving mark - 50 to the goal puts the
    // rival 50 past it: a mark of 1000 gives z 1050 with 950 left.
    past->Object()->SetPosition(Vec3(-20, 100, 2000 - (mark - 50)));
    Play(1);
    // The new speed is 5 to 8 below the player's, a range because the amount is drawn.
    EXPECT_GE(past->Speed, player_->Speed - 8);
    EXPECT_LE(past->Speed, player_->Speed - 5);
    EXPECT_TRUE(controller_->GetNPCMiddleReachedFlg()[0]);
    // This rival is still near its start, almost 2000 from the goal, while its mark is at most
    // 1000 + 200.
    EXPECT_FLOAT_EQ(short_->Speed, 60) << "not yet past its half-way mark";
    EXPECT_FALSE(controller_->GetNPCMiddleReachedFlg()[1]);

    // A value outside the slowed range makes a second slow-down visible, as it would overwrite the
    // 77.
    past->Speed = 77;  // a later change of pace, e.g. from the tuning panel
    Play(30);
    EXPECT_FLOAT_EQ(past->Speed, 77) << "slowed only once";
}

// For a base speed of 60, a rival past half way gets 52 to 55 and the others 60 to 62.5.
TEST_F(StageControllerTest, NPCSpeedChangePacesRivalsByWhetherTheyArePastHalfWay) {
    StageLayout layout;
    layout.enemyNum = 3;
    layout.kinds = {0, 0, 0};
    layout.courses = {0, 0, 0};
    layout.goalZ = 2000;
    LoadStage(layout);
    StartRace();
    Play(1);
    const float mark = controller_->GetGoalMiddlePos()[1];
    // Moves the middle rival alone past its mark, so that the rivals on both sides of it in the
    // list show that the choice is made by index.
    Rival(1)->Object()->SetPosition(Vec3(40, 100, 2000 - (mark - 50)));
    Play(1);
    ASSERT_TRUE(controller_->GetNPCMiddleReachedFlg()[1]);
    // Speeds are drawn at random, so the ranges are checked over many draws. Repetition also shows
    // that each call starts from the given base: subtracting from the current speed would take
    // rival 1 below 52 on the second call.
    for (int draw = 0; draw < 20; ++draw) {
        controller_->NPCSpeedChange(60);
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE(i);
            const float speed = Rival(i)->Speed;
            if (i == 1) {
                EXPECT_GE(speed, 52);
                EXPECT_LE(speed, 55);
            } else {
                EXPECT_GE(speed, 60);
                EXPECT_LE(speed, 62.5f);
            }
        }
    }
}

// The start angle of 359.5 is chosen so that the turn crosses 360 and the wrap to 0 is exercised.
TEST_F(StageControllerTest, TheStagesSkyBecomesTheScenesSkyAndTurnsHalfADegreeASecond) {
    StageLayout layout;
    layout.controllerFields = R"(, "SkyboxIsRotation": true, "MaterialSkybox": {"ref": "Sky"})";
    layout.children = R"(, {"name": "Sky", "components": [ {"type": "SkyDome", "Rotation": 359.5} ]})";
    // A sky of the scene, enabled before the stage's.
    engine::Resources::AddTemplateText("Fixture/SceneSky",
                                       R"({"name": "SceneSky", "components": [ {"type": "SkyDome"} ]})");
    // With another sky already in the scene, Current() can return the stage's sky only if the
    // stage has taken over.
    World().Instantiate("Fixture/SceneSky");
    LoadStage(layout);
    engine::SkyDome* sky = raceStage_->FindChild("Sky")->Get<engine::SkyDome>();
    EXPECT_EQ(engine::SkyDome::Current(), sky);
    // Read after the set-up frame instead of assuming 359.5, because that frame may already have
    // turned the sky a little.
    const float before = sky->GetFloat("_Rotation");
    Play(120);  // two seconds: one degree, past 360
    EXPECT_NEAR(sky->GetFloat("_Rotation"), engine::WrapDegrees360(before + 1.0f), 1e-3f);
    // Shows that the stored angle itself has wrapped: without that it would stand above 360.
    EXPECT_LT(sky->GetFloat("_Rotation"), 1.0f);
}

// SkyboxIsRotation is left out of the stage text, so this also fixes the default: the sky stands
// still, and after two seconds the angle is exactly as given.
TEST_F(StageControllerTest, ASkyThatDoesNotTurnStaysPut) {
    StageLayout layout;
    layout.controllerFields = R"(, "MaterialSkybox": {"ref": "Sky"})";
    layout.children = R"(, {"name": "Sky", "components": [ {"type": "SkyDome", "Rotation": 30} ]})";
    LoadStage(layout);
    Play(120);
    EXPECT_FLOAT_EQ(raceStage_->FindChild("Sky")->Get<engine::SkyDome>()->GetFloat("_Rotation"), 30);
}

}  // namespace
