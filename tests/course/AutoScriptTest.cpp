// The computer pilots: the look-ahead sweep and its rules, the dodge directions, the three laws of
// motion, the checkpoint routes and the contact rules.

#include <cmath>

#include "course/InterferenceItemScript.h"
#include "engine/physics/CollisionVolume.h"
#include "race/RaceFixture.h"

using engine::Contact;
using engine::SceneObject;
using engine::Vec3;
using Kind = ParagliderScript::E_AutoType;
using StartMode = StageControllerScript::E_StartMode;

namespace {

// The expected values below that build up per frame, such as the knock-back and a loser's sideways
// velocity, are worked out with this length, so they hold only while Play steps the world in
// sixtieths of a second.
constexpr float kFrame = 1.0f / 60.0f;

// The tolerance is applied to each axis by itself, so the two points may lie up to about 1.7 times
// as far apart as it says. Failures are reported inside this helper, which is why the looping
// callers add a SCOPED_TRACE to say which case was running.
void ExpectNear(const Vec3& a, const Vec3& b, float tolerance) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

// Gives the failure messages a readable name for the kind.
const char* KindName(Kind kind) {
    switch (kind) {
        case Kind::LOSER:
            return "LOSER";
        case Kind::NORMAL:
            return "NORMAL";
        case Kind::RIVAL:
            return "RIVAL";
    }
    // Reached only by a value outside the three kinds. With no default in the switch, a compiler
    // that warns about unhandled enumerators can point here when a kind is added.
    return "?";
}

// Computer gliders under a plain stage object whose child "Player" is a glider at speed 60 that
// hangs where it is put, far behind the start.
class AutoScriptTest : public testing_support::RaceWorld {
protected:
    // The base set-up runs first because the lines after it use the world and stage it provides.
    // The start mode is set by hand since it is shared by the whole class; the countdown test
    // changes it and the next test must not inherit that.
    void SetUp() override {
        RaceWorld::SetUp();
        StageControllerScript::SetStartMode(StartMode::START);
        SceneObject* player = World().Instantiate("Fixture/Glider", stage_);
        player->SetName("Player");
        player->SetTag("Player");
        player->SetPosition(kPlayerAt);
        playerGlider_ = player->Get<testing_support::TestGlider>();
        playerGlider_->Fly = false;
        // Far ahead, so a NORMAL pilot without a route flies almost straight along z. Tests that
        // need another goal move this one before their pilots play a first frame.
        goalMarker_ = Marker("Goal", {0, 100, 5000});
    }

    // Everything a pilot reads during its set-up must be in place before the first frame: the kind
    // decides whether it gathers a route and the course decides which markers it takes. Callers
    // therefore play at least one frame before they look at the pilot.
    AutoScript* Spawn(Kind kind, const Vec3& position = {0, 100, 0}, int course = 0) {
        SceneObject* glider = World().Instantiate("Fixture/Rival", stage_);
        glider->SetName("Rival" + std::to_string(++spawned_));
        glider->SetPosition(position);
        auto* pilot = glider->Get<AutoScript>();
        pilot->AutoType = kind;
        pilot->AutoTypeNormalCheckPointCourse = course;
        pilot->Speed = 5;  // as the race controller leaves it
        return pilot;
    }
    // The box gets a volume but no physics body, so it stays where it is put. With `trigger` set
    // it is a volume to pass through, which the look-ahead sweep still finds, as the item tests
    // show.
    SceneObject* Box(const std::string& name, const std::string& tag, const Vec3& position, const Vec3& size,
                     bool trigger = false) {
        SceneObject* box = World().CreateObject(name, stage_);
        box->SetTag(tag);
        box->SetPosition(position);
        auto* volume = box->Add<engine::BoxVolume>();
        volume->SetSize(size);
        volume->SetIsTrigger(trigger);
        return box;
    }
    // A marker has no volume, so neither the sweep nor a contact can meet it; it is found by its
    // tag alone. The counter keeps the names apart when several share a tag.
    SceneObject* Marker(const std::string& tag, const Vec3& position) {
        SceneObject* marker = World().CreateObject(tag + "_" + std::to_string(++markers_), stage_);
        marker->SetTag(tag);
        marker->SetPosition(position);
        return marker;
    }
    // A behaviour whose frame step runs before the gliders' (it is made first): it puts things where
    // a test needs them just before a glider looks.
    testing_support::Probe* EarlyHook() {
        SceneObject* holder = World().CreateObject("Hook");
        // The cast is unchecked and holds because the component attached here is a Probe. The
        // world owns it; the caller gets a borrowed pointer and must clear a hook whose captures
        // are about to go out of scope.
        auto* probe = static_cast<testing_support::Probe*>(
            holder->AttachComponent(std::make_unique<testing_support::Probe>(), "Probe"));
        return probe;
    }
    // Lets a test call a contact rule directly, without arranging a real collision. Only the other
    // object is filled in, so the rules reached this way have to work from that object alone.
    static Contact With(SceneObject* other) { return Contact{other, nullptr, {}, {}}; }
    static Vec3 Velocity(const ParagliderScript* glider) { return glider->GetParagliderRig()->Velocity(); }

    // Pilots mostly start at z 0, which puts the player 500 behind them and out of a sweep that
    // looks forward.
    const Vec3 kPlayerAt{0, 100, -500};
    testing_support::TestGlider* playerGlider_ = nullptr;
    SceneObject* goalMarker_ = nullptr;
    int spawned_ = 0;
    int markers_ = 0;
};

TEST_F(AutoScriptTest, DuringTheCountdownAComputerGliderNeitherMovesNorTurns) {
    StageControllerScript::SetStartMode(StartMode::COUNTDOWN);
    for (Kind kind : {Kind::LOSER, Kind::NORMAL, Kind::RIVAL}) {
        SCOPED_TRACE(KindName(kind));
        AutoScript* pilot = Spawn(kind, {0, 100, 0});
        // Close enough to set off a dodge in a running race, so the empty tag below shows that the
        // look-ahead itself is at rest and not that it found nothing.
        Box("Ahead", "Obstacle", {0, 100, 20}, {4, 4, 4});
        Play(30);
        // Compared exactly, without a tolerance: a kinematic body that nothing moves has to keep
        // the very position it was given.
        EXPECT_EQ(pilot->Object()->Position(), Vec3(0, 100, 0));
        EXPECT_EQ(pilot->Object()->EulerAngles(), Vec3(0));
        EXPECT_TRUE(pilot->GetParagliderRig()->Kinematic());
        EXPECT_EQ(pilot->GetTagName(), "");
        EXPECT_FLOAT_EQ(pilot->Speed, 60) << "its set-up took the player's speed";
    }
}

// The expected angles fit one pattern: yaw is 9 × moveX held to ±45, and roll is -3 × moveX with
// no limit. A moveX of -5 gives -45 and 15; a rival's -50 would give -450, held to -45, while its
// roll reaches the full 150.
struct DodgeCase {
    Kind kind;
    float obstacleX;  // relative to the glider
    float moveX;
    float yaw;
    float roll;
};

TEST_F(AutoScriptTest, AnObstacleAheadStartsADodgeAwayFromItsSide) {
    // An obstacle dead ahead counts as one on the left: offsets 0 and -6 both give a positive
    // moveX, a dodge to the right. A rival swerves with 50, the other two kinds with 5.
    const DodgeCase cases[] = {
        {Kind::LOSER, 6, -5, -45, 15},  {Kind::LOSER, -6, 5, 45, -15},   {Kind::NORMAL, 0, 5, 45, -15},
        {Kind::NORMAL, 6, -5, -45, 15}, {Kind::RIVAL, 6, -50, -45, 150}, {Kind::RIVAL, -6, 50, 45, -150},
        {Kind::RIVAL, 0, 50, 45, -150},
    };
    float x = 0;
    for (const DodgeCase& c : cases) {
        SCOPED_TRACE(testing::Message() << KindName(c.kind) << " obstacle at " << c.obstacleX);
        x += 200;  // each case in its own lane
        AutoScript* pilot = Spawn(c.kind, {x, 100, 0});
        // The first frame goes to the pilot's set-up. The obstacle is made after it, so the dodge
        // checked below began in exactly one known frame.
        Play(1);
        SceneObject* obstacle = Box("Obstacle", "Obstacle", {x + c.obstacleX, 100, 25}, {4, 4, 4});
        Play(1);
        EXPECT_EQ(pilot->GetTagName(), "Obstacle");
        EXPECT_EQ(pilot->GetHitObj(), obstacle);
        EXPECT_FLOAT_EQ(pilot->GetMoveX(), c.moveX);
        EXPECT_FLOAT_EQ(pilot->GetMoveY(), 0);
        EXPECT_FLOAT_EQ(pilot->GetParagliderAngele().y, c.yaw) << "the heading is limited to 45";
        EXPECT_FLOAT_EQ(pilot->GetParagliderAngele().z, c.roll) << "the roll is not limited";
        // A dodge leaves the sweep at its starting range of 20 and size of 10; giving up a target
        // is what widens it for a rival.
        EXPECT_FLOAT_EQ(pilot->GetRayRange(), 20);
        EXPECT_FLOAT_EQ(pilot->GetRaySize(), 10);
    }
}

TEST_F(AutoScriptTest, ADodgeEndsOnceTheObstacleIsWithinTenAheadAndFurtherHitsChangeNothing) {
    AutoScript* pilot = Spawn(Kind::RIVAL, {0, 100, 0});
    Play(1);
    SceneObject* first = Box("First", "Obstacle", {6, 100, 28}, {4, 4, 4});
    Play(1);
    ASSERT_EQ(pilot->GetHitObj(), first);
    // Another obstacle comes into view along the dodge: the dodge goes on as it began.
    const Vec3 at = pilot->Object()->Position();
    // A rival at yaw -45 flies toward negative x and positive z, so the box is shifted both ways
    // to lie on its path, and made tall so that a small change of height cannot miss it.
    Box("Second", "Obstacle", {at.x - 21, 100, at.z + 12}, {4, 40, 4});
    Play(1);
    EXPECT_EQ(pilot->GetHitObj(), first);
    EXPECT_FLOAT_EQ(pilot->GetMoveX(), -50);
    int frames = 0;
    // The frame limit turns a dodge that never ends into a failed check on the tag below instead
    // of a test that hangs.
    while (pilot->GetTagName() == "Obstacle" && frames < 120) {
        // The dodge should last until the glider's z reaches 18, ten short of the obstacle at 28.
        // The extra 1.5 covers the step flown in the frame that crosses this mark: at speed 60
        // that is at most 1 unit.
        EXPECT_LT(pilot->Object()->Position().z + 10, 28.0f + 1.5f) << "still more than 10 ahead";
        Play(1);
        ++frames;
    }
    EXPECT_GE(pilot->Object()->Position().z + 10, 28.0f) << "ended once within 10";
    EXPECT_EQ(pilot->GetTagName(), "");
    EXPECT_EQ(pilot->GetHitObj(), nullptr);
    EXPECT_FLOAT_EQ(pilot->GetMoveX(), 0);
    // With nothing to steer for, moveY is -1 and the pitch is -3 times that, hence the 3 checked
    // next.
    EXPECT_FLOAT_EQ(pilot->GetMoveY(), -1);
    EXPECT_FLOAT_EQ(pilot->GetParagliderAngele().x, 3) << "straight flight sinks nose-down";
}

struct ItemAheadCase {
    Kind kind;
    const char* tag;
    float moveX;
    float moveY;
};

TEST_F(AutoScriptTest, ABoxOrRingAheadIsSteeredIntoByARivalAndOnlyRememberedByTheOthers) {
    // Steering toward a target has a fixed strength: an offset of 5 to the side and one of 3 down
    // both give 2, with only the sign taken from the side. LOSER and NORMAL note the tag and the
    // object but get 0 on both axes, which also differs from the -1 sink of straight flight.
    const ItemAheadCase cases[] = {
        {Kind::RIVAL, "Item", 2, -2},
        {Kind::RIVAL, "PointRing", 2, -2},
        {Kind::LOSER, "Item", 0, 0},
        {Kind::NORMAL, "PointRing", 0, 0},
    };
    float x = 0;
    for (const ItemAheadCase& c : cases) {
        SCOPED_TRACE(testing::Message() << KindName(c.kind) << " " << c.tag);
        x += 200;
        AutoScript* pilot = Spawn(c.kind, {x, 100, 0});
        Play(1);
        // 5 to the right and 3 below: a yaw of +18 and a pitch of +6 (nose down) toward it.
        SceneObject* target = Box("Target", c.tag, {x + 5, 97, 25}, {2, 2, 2}, /*trigger=*/true);
        Play(1);
        EXPECT_EQ(pilot->GetTagName(), c.tag);
        EXPECT_EQ(pilot->GetHitObj(), target);
        EXPECT_FLOAT_EQ(pilot->GetMoveX(), c.moveX);
        EXPECT_FLOAT_EQ(pilot->GetMoveY(), c.moveY);
        if (c.kind == Kind::RIVAL) {
            // Same factors as in a dodge: 9 × 2 is a yaw of 18, and -3 × -2 is a pitch of 6.
            EXPECT_FLOAT_EQ(pilot->GetParagliderAngele().y, 18);
            EXPECT_FLOAT_EQ(pilot->GetParagliderAngele().x, 6);
        }
    }
}

// A target 30 behind is past the limit of ten and is dropped, one 5 behind is kept. Dropping it
// adds 10 to a rival's range of 20, while a NORMAL pilot stays at 20.
struct GiveUpCase {
    Kind kind;
    float targetBehind;  // how far behind the glider the target is put
    bool givesUp;
    float rayRange;
};

TEST_F(AutoScriptTest, ATargetLeftMoreThanTenBehindIsGivenUpWhenTheSweepMeetsSomethingElse) {
    const GiveUpCase cases[] = {
        {Kind::RIVAL, 30, true, 30},
        {Kind::NORMAL, 30, true, 20},
        {Kind::RIVAL, 5, false, 20},
    };
    float x = 0;
    for (const GiveUpCase& c : cases) {
        SCOPED_TRACE(testing::Message() << KindName(c.kind) << " target " << c.targetBehind << " behind");
        x += 200;
        AutoScript* pilot = Spawn(c.kind, {x, 100, 0});
        Play(1);
        SceneObject* target = Box("Target", "Item", {x, 100, 25}, {2, 2, 2}, /*trigger=*/true);
        Play(1);
        ASSERT_EQ(pilot->GetTagName(), "Item");
        const Vec3 at = pilot->Object()->Position();
        // Moving the target is quicker than flying past it, and it fixes the distance behind the
        // glider exactly.
        target->SetPosition(Vec3(x, 100, at.z - c.targetBehind));
        // The give-up rule runs when the sweep meets something, so there has to be a body ahead.
        // It is untagged so that it neither starts a dodge nor becomes the next target, which
        // would hide the cleared tag.
        Box("Wall", "Untagged", {x, 100, at.z + 26}, {4, 4, 4});
        Play(1);
        EXPECT_EQ(pilot->GetTagName(), c.givesUp ? "" : "Item");
        EXPECT_FLOAT_EQ(pilot->GetRayRange(), c.rayRange);
        // The sweep's size stays ten below its range: 20 goes with 10, and the widened 30 goes
        // with 20.
        EXPECT_FLOAT_EQ(pilot->GetRaySize(), c.rayRange - 10);
        if (c.givesUp) {
            EXPECT_FLOAT_EQ(pilot->GetMoveY(), -1);
        }
    }
}

TEST_F(AutoScriptTest, InsideABoxVolumeWithNothingAheadEveryKindSteersToItsCentreAndARivalWidensItsSweep) {
    float x = 0;
    for (Kind kind : {Kind::LOSER, Kind::NORMAL, Kind::RIVAL}) {
        SCOPED_TRACE(KindName(kind));
        x += 300;
        // The centre is 8 to the right of the pilot's start, well inside the volume, so the pilot
        // is in the box from the beginning and has nothing in front of it.
        SceneObject* box = Box("ItemBox", "Item", {x + 8, 100, 0}, {40, 40, 40}, /*trigger=*/true);
        AutoScript* pilot = Spawn(kind, {x, 100, 0});
        // A few frames let the physics report the overlap, which is what fills in the held item.
        Play(3);
        ASSERT_EQ(pilot->GetHitItemObj(), box);
        // A rival's range keeps growing while it stays in the box, so the check compares two
        // readings one frame apart instead of expecting a fixed value.
        const float range = pilot->GetRayRange();
        Play(1);
        EXPECT_FLOAT_EQ(pilot->GetMoveX(), 2) << "the centre lies to the right";
        EXPECT_FLOAT_EQ(pilot->GetMoveY(), 0);
        EXPECT_FLOAT_EQ(pilot->GetRayRange() - range, kind == Kind::RIVAL ? 10 : 0);
        // Leaving is reported by hand; flying out would take many frames and change the steering
        // on the way.
        pilot->OnTriggerLeft(With(box));
        EXPECT_EQ(pilot->GetHitItemObj(), nullptr);
        EXPECT_TRUE(pilot->PointRingInhaleFlg);
    }
}

// With the goal at z 1000 the distances along z are 900, 800, 800, 700 and 600 in the expected
// order. Straight-line distance would give another one: the marker at x 500 is about 783 from the
// goal, more than the 704 of the marker at z 300, and would be visited before it.
TEST_F(AutoScriptTest, RouteMarkersAreVisitedByFallingDistanceFromTheGoalMeasuredAlongZOnly) {
    // Moved before any pilot is spawned, because the route and the goal position are already
    // expected after a single frame.
    goalMarker_->SetPosition(Vec3(0, 50, 1000));
    Marker("CheckPoint0", {0, 120, 300});
    Marker("CheckPoint0", {0, 120, 100});
    Marker("CheckPoint0", {-30, 120, 200});
    Marker("CheckPoint0", {30, 80, 200});  // the same distance: the scene's order stays
    Marker("CheckPoint0", {500, 0, 400});  // far to the side: only its z counts
    Marker("CheckPoint1", {0, 120, 150});
    AutoScript* course0 = Spawn(Kind::NORMAL, {0, 100, 0}, 0);
    AutoScript* course1 = Spawn(Kind::NORMAL, {50, 100, 0}, 1);
    AutoScript* rival = Spawn(Kind::RIVAL, {-50, 100, 0}, 0);
    Play(1);
    EXPECT_EQ(
        course0->GetCheckPoint(),
        (std::vector<Vec3>{{0, 120, 100}, {-30, 120, 200}, {30, 80, 200}, {0, 120, 300}, {500, 0, 400}}));
    EXPECT_EQ(course1->GetCheckPoint(), (std::vector<Vec3>{{0, 120, 150}}));
    EXPECT_EQ(course0->GetGoalPos(), Vec3(0, 50, 1000));
    EXPECT_TRUE(rival->GetCheckPoint().empty()) << "only NORMAL pilots follow routes";
}

struct SwitchCase {
    float distance;
    bool switches;
};

TEST_F(AutoScriptTest, ANormalPilotSwitchesToTheNextMarkerWithinFiveAndKeepsItsVelocityThatFrame) {
    // The limit is inclusive: exactly 5 switches and 5.01 does not. The glider is put straight
    // before the marker on the same height, so the distance is a plain difference in z.
    const SwitchCase cases[] = {{5.0f, true}, {4.0f, true}, {5.01f, false}};
    float x = 0;
    testing_support::Probe* hook = EarlyHook();
    for (const SwitchCase& c : cases) {
        SCOPED_TRACE(c.distance);
        x += 1000;
        const Vec3 first(x, 100, 400);
        Marker("CheckPoint0", first);
        // 100 nearer to the goal along z, which makes it second in the route, and far enough to
        // the side that heading for it shows clearly in the x velocity.
        Marker("CheckPoint0", first + Vec3(300, 0, 100));  // off to the side
        AutoScript* pilot = Spawn(Kind::NORMAL, {x, 100, 0}, 0);
        Play(2);
        ASSERT_EQ(pilot->GetCheckPointCount(), 0);
        const Vec3 before = Velocity(pilot);
        ExpectNear(before, Vec3(0, 0, 60), 1e-3f);
        // The hook moves the pilot in one frame only. Were it to act again, the next Play would
        // start from the old place and not from where the pilot had flown.
        bool armed = true;
        hook->SetHook([&](testing_support::Probe&, const std::string& step) {
            if (step == "frame" && armed) {
                pilot->Object()->SetPosition(first - Vec3(0, 0, c.distance));
                armed = false;
            }
        });
        Play(1);
        EXPECT_EQ(pilot->GetCheckPointCount(), c.switches ? 1 : 0);
        // Holds in both outcomes: a pilot that switches leaves its velocity alone for this frame,
        // and one that does not is still heading straight along z for the first marker.
        ExpectNear(Velocity(pilot), before, 1e-3f);
        Play(1);
        if (c.switches) {
            // From about z 396 the way to the next marker is 300 to the side and 104 ahead, which
            // at speed 60 gives an x velocity near 57.
            EXPECT_GT(Velocity(pilot).x, 30.0f) << "then heads for the next marker, off to the side";
        }
        // The hook captures locals of this iteration by reference, so it has to be gone before
        // they are.
        hook->SetHook(nullptr);
        // Later pilots see only their own markers.
        for (SceneObject* marker : World().FindAllWithTag("CheckPoint0"))
            marker->SetTag("Used");
    }
}

TEST_F(AutoScriptTest, ANormalPilotWithoutMarkersOnItsCourseHomesOnTheGoal) {
    goalMarker_->SetPosition(Vec3(100, 40, 800));
    Marker("CheckPoint0", {0, 100, 200});
    // Only course 0 has a marker, and it lies near the path. Ignoring it shows that a pilot does
    // not fall back on another course's route, not even for a negative course number.
    for (int course : {2, 1, -1}) {
        SCOPED_TRACE(course);
        AutoScript* pilot = Spawn(Kind::NORMAL, {0, 100, 0}, course);
        Play(2);  // the first frame's velocity falls on a body still hanging still
        EXPECT_TRUE(pilot->GetCheckPoint().empty());
        // Read after the glider has moved, yet good for the comparison: it moved along the line to
        // the goal, so the direction from the new place is practically the same.
        const Vec3 at = pilot->Object()->Position();
        const Vec3 expected = glm::normalize(Vec3(100, 40, 800) - at) * 60.0f;
        ExpectNear(Velocity(pilot), expected, 1e-2f);
        ExpectNear(pilot->GetReturnValue(), expected, 1e-2f);
        World().Remove(pilot->Object());
        Play(1);
    }
}

struct LoserCase {
    float distance;  // from the player, along x
    bool tracks;
};

// Exactly 4 still counts as near. Within that distance the law writes no velocity at all, which
// the test shows by planting a value that no law would produce.
TEST_F(AutoScriptTest, ALoserTracksThePlayerOnlyWhenFartherThanFour) {
    testing_support::Probe* hook = EarlyHook();
    const LoserCase cases[] = {{3.9f, false}, {4.0f, false}, {4.1f, true}, {40.0f, true}};
    for (const LoserCase& c : cases) {
        SCOPED_TRACE(c.distance);
        AutoScript* pilot = Spawn(Kind::LOSER, kPlayerAt + Vec3(0, 0, 300));
        Play(1);
        const Vec3 kept(1, 2, 3);
        // Runs before the pilot's own step in the same frame, so the pilot decides from exactly
        // this distance and finds exactly this velocity.
        hook->SetHook([&](testing_support::Probe&, const std::string& step) {
            if (step == "frame") {
                pilot->Object()->SetPosition(playerGlider_->Object()->Position() + Vec3(c.distance, 0, 0));
                pilot->GetParagliderRig()->SetVelocity(kept);
            }
        });
        Play(1);
        // Cleared before the pilot is removed, since the hook still points to it.
        hook->SetHook(nullptr);
        if (c.tracks) {
            // Toward the player in x and y by 15 a second applied per frame; full speed along z.
            ExpectNear(Velocity(pilot), Vec3(-15 * kFrame, 0, 60), 1e-3f);
        } else {
            ExpectNear(Velocity(pilot), kept, 1e-4f);
        }
        World().Remove(pilot->Object());
        Play(1);
    }
}

struct BallCase {
    const char* thrower;  // the ball's MyselfTag
    bool invincible;
    bool stops;
};

// The pilot's own tag is NPC, so a ball marked NPC counts as friendly and passes without effect. A
// ball marked Player stops the pilot unless it is invincible. A stop shows as GetStop at 0, where
// 1 means flying on.
TEST_F(AutoScriptTest, OnlyABallThrownByAnotherTagStopsAComputerGlider) {
    const BallCase cases[] = {
        {"NPC", false, false},
        {"Player", false, true},
        {"Player", true, false},
        {"NPC", true, false},
    };
    for (const BallCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.thrower << (c.invincible ? ", invincible" : ""));
        AutoScript* pilot = Spawn(Kind::RIVAL);
        Play(1);
        if (c.invincible)
            pilot->InvincibleInit();
        SceneObject* ball = World().Instantiate("Fixture/Ball", stage_);
        ball->Get<InterferenceItemScript>()->MyselfTag = c.thrower;
        pilot->OnContactBegin(With(ball));
        EXPECT_EQ(pilot->GetStop(), c.stops ? 0 : 1);
        EXPECT_EQ(pilot->GetShakeFlg(), c.stops);
        EXPECT_EQ(pilot->GetEffectTemp() != nullptr, c.stops);
        World().Remove(pilot->Object());
        World().Remove(ball);
        Play(1);
    }
}

TEST_F(AutoScriptTest, ABallThrownByOneComputerGliderAtAnotherNeverStopsIt) {
    AutoScript* thrower = Spawn(Kind::RIVAL, {0, 100, 0});
    AutoScript* target = Spawn(Kind::RIVAL, {0, 100, 30});
    Play(1);
    // Set after the first frame because a pilot's set-up replaces its Speed with the player's. At
    // 0 the two stay about 30 apart, which a ball at 60 a second covers in the 30 frames played
    // below.
    target->Speed = 0;
    thrower->Speed = 0;
    thrower->SetBallCount(1);
    thrower->BallGenerate(target->Object(), 60);
    SceneObject* ball = nullptr;
    for (const auto& child : stage_->Children()) {
        if (child->CompareTag("Ball"))
            ball = child.get();
    }
    ASSERT_NE(ball, nullptr);
    EXPECT_EQ(ball->Get<InterferenceItemScript>()->MyselfTag, "NPC");
    Play(30);
    // Without this check a ball that missed would pass the test just as well as one that hit and
    // was ignored.
    EXPECT_LT(glm::length(ball->Position() - target->Object()->Position()), 1.0f) << "the ball reached it";
    EXPECT_EQ(target->GetStop(), 1);
    EXPECT_FALSE(target->GetShakeFlg());
}

struct BumpCase {
    const char* other;  // "Player" or "NPC"
    bool selfInvincible;
    bool otherInvincible;
    bool stun;
    bool knockBack;
};

TEST_F(AutoScriptTest, BumpsIntoGlidersStunOrKnockBackUnlessThisGliderIsInvincible) {
    // An invincible pilot is left alone whatever it bumps into. Otherwise an invincible player
    // stuns it, while an ordinary player or any other computer glider knocks it back;
    // invincibility makes no difference when the other one is an NPC.
    const BumpCase cases[] = {
        {"Player", false, true, true, false},  {"Player", false, false, false, true},
        {"Player", true, false, false, false}, {"Player", true, true, false, false},
        {"NPC", false, false, false, true},    {"NPC", false, true, false, true},
        {"NPC", true, false, false, false},
    };
    for (const BumpCase& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.other << " self " << c.selfInvincible << " other " << c.otherInvincible);
        AutoScript* pilot = Spawn(Kind::RIVAL, {0, 100, 0});
        // The cast gives both branches of the conditional the same type. The tag is compared
        // through std::string because two char pointers would be compared by address.
        ParagliderScript* other = c.other == std::string("Player")
                                      ? static_cast<ParagliderScript*>(playerGlider_)
                                      : Spawn(Kind::RIVAL, {0, 100, -40});
        Play(1);
        if (c.selfInvincible)
            pilot->InvincibleInit();
        other->InvincibleFlg = c.otherInvincible;
        const Vec3 before = Velocity(pilot);
        pilot->OnContactBegin(With(other->Object()));
        EXPECT_EQ(pilot->GetShakeFlg(), c.stun);
        EXPECT_EQ(pilot->GetStop(), c.stun ? 0 : 1);
        // Knock-back: (toward the other + 3 to 5 along x) × 100 × frame time as an impulse.
        const Vec3 change = Velocity(pilot) - before;
        // Both gliders are at x 0, so the direction toward the other adds nothing along x, and the
        // change lies between 3 × 100 / 60 = 5 and 5 × 100 / 60, about 8.33. The strength varies,
        // so a range is checked.
        if (c.knockBack) {
            EXPECT_GE(change.x, 3 * 100 * kFrame - 1e-3f);
            EXPECT_LE(change.x, 5 * 100 * kFrame + 1e-3f);
        } else {
            ExpectNear(change, Vec3(0), 1e-4f);
        }
        EXPECT_EQ(pilot->GetEffectTemp() != nullptr, c.stun || c.knockBack);
        World().Remove(pilot->Object());
        if (other != playerGlider_)
            World().Remove(other->Object());
        // The player's glider serves all the cases, so its flag must not carry over into the next
        // one.
        playerGlider_->InvincibleFlg = false;
        Play(1);
    }
}

enum class Steering { None, TowardItem, Dodging };

struct StayCase {
    Kind kind;
    Steering steering;
    bool invincible;
    float moveX;  // after touching an obstacle to the right
};

// The wall is on the right and would ask for a dodge to the left, a negative moveX. The prepared
// steering is positive in both other states, 2 toward an item and 5 or 50 around an obstacle on
// the left, so the sign alone tells whether the touch replaced it.
TEST_F(AutoScriptTest,
       TouchingAnObstacleStartsADodgeOnlyWhenNotAlreadySteeringAndAlwaysAppliesTheVelocityLaw) {
    const StayCase cases[] = {
        {Kind::LOSER, Steering::None, false, -5},    {Kind::NORMAL, Steering::None, false, -5},
        {Kind::RIVAL, Steering::None, false, -50},   {Kind::RIVAL, Steering::TowardItem, false, 2},
        {Kind::RIVAL, Steering::Dodging, false, 50}, {Kind::NORMAL, Steering::Dodging, false, 5},
        {Kind::NORMAL, Steering::None, true, -5},
    };
    float x = 0;
    for (const StayCase& c : cases) {
        SCOPED_TRACE(testing::Message() << KindName(c.kind) << " steering " << static_cast<int>(c.steering)
                                        << (c.invincible ? " invincible" : ""));
        x += 300;
        AutoScript* pilot = Spawn(c.kind, {x, 100, 0});
        Play(1);
        if (c.steering == Steering::TowardItem)
            Box("Target", "Item", {x + 5, 100, 25}, {2, 2, 2}, /*trigger=*/true);
        if (c.steering == Steering::Dodging)
            Box("Ahead", "Obstacle", {x - 6, 100, 25}, {4, 4, 4});
        Play(1);
        if (c.invincible)
            pilot->InvincibleInit();
        // Made after the last frame played, so the sweep never sees it and the reported touch is
        // the pilot's only knowledge of it.
        SceneObject* wall = Box("Wall", "Obstacle", {x + 50, 100, 0}, {2, 2, 2});
        pilot->OnContactStay(With(wall));
        EXPECT_FLOAT_EQ(pilot->GetMoveX(), c.moveX);
        if (c.steering == Steering::None) {
            EXPECT_EQ(pilot->GetHitObj(), wall);
        }
        // The law in the glider's own axes is no sideways part, moveY upward and Speed forward,
        // turned by its current rotation; moveX acts through the heading alone. Invincibility
        // multiplies the forward part by 1.5, so 60 becomes 90.
        const Vec3 expected = pilot->Object()->Rotation() *
                              Vec3(0, pilot->GetMoveY(), pilot->Speed * (c.invincible ? 1.5f : 1.0f));
        ExpectNear(Velocity(pilot), expected, 1e-3f);
    }
}

TEST_F(AutoScriptTest, ARingBoostsAndIsHeldUntilLeft) {
    AutoScript* pilot = Spawn(Kind::RIVAL);
    Play(1);
    SceneObject* ring = Box("Ring", "PointRing", {0, 100, 40}, {6, 6, 1}, /*trigger=*/true);
    SceneObject* other = Box("Coin", "Untagged", {0, 100, 60}, {1, 1, 1}, /*trigger=*/true);
    pilot->OnTriggerEntered(With(ring));
    EXPECT_FLOAT_EQ(pilot->GetSpeedUp(), 3);
    EXPECT_FLOAT_EQ(pilot->GetAccelTime(), 0);
    EXPECT_FALSE(pilot->PointRingInhaleFlg);
    EXPECT_EQ(pilot->GetHitItemObj(), ring);
    // The held ring is released only by leaving that same object. Otherwise any small volume
    // beside the ring would end the hold and set the flag while the glider is still inside.
    pilot->OnTriggerLeft(With(other));
    EXPECT_EQ(pilot->GetHitItemObj(), ring) << "leaving another volume";
    EXPECT_FALSE(pilot->PointRingInhaleFlg);
    pilot->OnTriggerLeft(With(ring));
    EXPECT_EQ(pilot->GetHitItemObj(), nullptr);
    EXPECT_TRUE(pilot->PointRingInhaleFlg);
}

TEST_F(AutoScriptTest, EnteringAnyVolumeWhileHeadingForABoxGivesTheTargetUp) {
    for (Kind kind : {Kind::RIVAL, Kind::LOSER}) {
        SCOPED_TRACE(KindName(kind));
        AutoScript* pilot = Spawn(kind, {kind == Kind::RIVAL ? 0.0f : 300.0f, 100, 0});
        Play(1);
        // Read back instead of taken from the spawn point, because a loser drifts sideways toward
        // the player from its first frame on.
        const float x = pilot->Object()->Position().x;
        SceneObject* box = Box("Box", "Item", {x, 100, 25}, {2, 2, 2}, /*trigger=*/true);
        Play(1);
        ASSERT_EQ(pilot->GetTagName(), "Item");
        pilot->OnTriggerEntered(With(Box("Coin", "Untagged", {x, 100, 5}, {1, 1, 1}, true)));
        EXPECT_EQ(pilot->GetTagName(), "");
        EXPECT_EQ(pilot->GetHitObj(), nullptr);
        EXPECT_FLOAT_EQ(pilot->GetMoveY(), -1);
        EXPECT_FLOAT_EQ(pilot->GetRayRange(), kind == Kind::RIVAL ? 30 : 20);
        EXPECT_EQ(pilot->GetHitItemObj(), nullptr) << "a plain volume is not held";
        // Once the target has been given up, entering the box itself is an ordinary entry again,
        // and the box becomes the held item.
        pilot->OnTriggerEntered(With(box));
        EXPECT_EQ(pilot->GetHitItemObj(), box);
    }
}

TEST_F(AutoScriptTest, EnteringAnotherGlidersArmedRangeMakesItThrowAtThisGlider) {
    AutoScript* thrower = Spawn(Kind::LOSER, {0, 100, 0});
    AutoScript* target = Spawn(Kind::LOSER, {0, 100, 12});
    Play(1);
    thrower->SetBallCount(2);
    thrower->InterferenceInit();
    // The contact names the range object and not its owner, so the entering glider has to find the
    // thrower from the range and offer itself as the target. One of the two balls is used up.
    target->OnTriggerEntered(With(thrower->GetInterferenceRange()));
    EXPECT_EQ(thrower->BallCount(), 1);
    EXPECT_FALSE(thrower->GetInterferenceRange()->ActiveSelf()) << "disarmed until re-armed";
    InterferenceItemScript* ball = nullptr;
    // The throw hands nothing back, so the ball is looked up among the stage's children by its
    // component. With one ball thrown there is one match.
    for (const auto& child : stage_->Children()) {
        if (auto* item = child->Get<InterferenceItemScript>())
            ball = item;
    }
    ASSERT_NE(ball, nullptr);
    EXPECT_EQ(ball->Target.Get(), target->Object());
    EXPECT_EQ(ball->MyselfTag, "NPC");
    EXPECT_FLOAT_EQ(ball->BallSpeed, thrower->Speed);
}

TEST_F(AutoScriptTest, CrossingTheGoalEndsThrowingAndMakesTheGliderInvincible) {
    AutoScript* pilot = Spawn(Kind::NORMAL);
    Play(1);
    // Armed first, so that the inactive range at the end is the result of crossing the goal.
    pilot->InterferenceInit();
    pilot->OnTriggerEntered(With(Box("GoalCol", "Goal", {0, 100, 50}, {50, 50, 2}, true)));
    EXPECT_TRUE(pilot->InvincibleFlg);
    EXPECT_FALSE(pilot->GetInterferenceRange()->ActiveSelf());
}

}  // namespace
