// The player's glider: positional steering from the primary pointer, and its contact rules.

#include "course/InterferenceItemScript.h"
#include "race/PlayerFixture.h"

using engine::Contact;
using engine::SceneObject;
using engine::Vec2;
using engine::Vec3;
using StartMode = StageControllerScript::E_StartMode;

namespace {

// The race is started before the spawn, so the glider is released and can be steered as soon as a
// test begins.
class PlayerSteeringTest : public testing_support::PlayerWorld {
protected:
    void SetUp() override {
        PlayerWorld::SetUp();
        StartRace();
        SpawnPlayer();
    }
    const Vec2 centre_{kWidth / 2, kHeight / 2};
};

// SetUp spawns the player without calling StoreTuning, so these are the values the glider picks up
// by itself.
TEST_F(PlayerSteeringTest, TakesTheStoredTuningValues) {
    EXPECT_FLOAT_EQ(player_->FINGER_PLAY, 0);
    EXPECT_FLOAT_EQ(player_->Speed, 60);
    EXPECT_FLOAT_EQ(player_->TOUCH_CORRECTION_X, 10);
    EXPECT_FLOAT_EQ(player_->TOUCH_CORRECTION_Y, 10);
    EXPECT_FLOAT_EQ(player_->UP_DIRECTION, -1);
}

// The drag covers 0.25 of the height; times 10 and the up direction of -1 this gives -2.5, and ten
// times that is the pitch of -25 degrees, nose up. The same -2.5 is also the local vertical speed:
// -2.27 from it and +25.36 from the forward 60 add up to about 23.1.
TEST_F(PlayerSteeringTest, DragUpAQuarterOfTheScreenClimbsAtAboutTwentyThree) {
    Drag(centre_, centre_ + Vec2(0, kHeight / 4), 2);
    EXPECT_FLOAT_EQ(player_->GetDeltaTouchY(), -2.5f);
    EXPECT_NEAR(player_->GetParagliderAngele().x, -25.0f, 1e-4);
    const Vec3 v = player_->GetParagliderRig()->Velocity();
    EXPECT_NEAR(v.y, -2.5f * std::cos(glm::radians(25.0f)) + 60 * std::sin(glm::radians(25.0f)), 1e-3);
    EXPECT_NEAR(v.y, 23.1f, 0.1f);
    EXPECT_NEAR(v.z, 55.4f, 0.1f);
}

struct HeadingCase {
    const char* what;
    // A fraction f of the width asks for a heading of f × 100 degrees, limited to 45 on either
    // side.
    float dragX;  // in screen widths
    float heading;
};

TEST_F(PlayerSteeringTest, HorizontalDragSetsTheHeadingWithinTheLimit) {
    const HeadingCase cases[] = {
        {"a quarter right", 0.25f, 25},
        {"a tenth left", -0.1f, -10},
        {"half left is limited", -0.5f, -45},
        {"most of the way right is limited", 0.45f, 45},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Lifting the finger first gives each row a new origin at the centre. The heading follows
        // the drag's length and does not add up: after 25, a tenth to the left gives -10, not 15.
        Release();
        Drag(centre_, centre_ + Vec2(c.dragX * kWidth, 0), 2);
        EXPECT_NEAR(player_->GetParagliderAngele().y, c.heading, 1e-3);
        EXPECT_NEAR(player_->Object()->EulerAngles().y, c.heading, 1e-3);
    }
}

// The first frame records the origin and the second still measures to it, so the turn appears in
// the third. This lag is why the drags in these tests are held for two frames or more.
TEST_F(PlayerSteeringTest, TheFrameTheFingerGoesDownMeasuresNothing) {
    engine::Input::ReportPointer(true, centre_);
    Play(1);
    engine::Input::ReportPointer(true, centre_ + Vec2(kWidth / 4, 0));
    Play(1);  // measures up to where the pointer was one frame earlier: still the touch-down point
    EXPECT_FLOAT_EQ(player_->GetDeltaTouchX(), 0);
    EXPECT_FLOAT_EQ(player_->GetParagliderAngele().y, 0);
    Play(1);
    EXPECT_NEAR(player_->GetParagliderAngele().y, 25, 1e-3);
}

TEST_F(PlayerSteeringTest, LiftingTheFingerKeepsTheAttitudeAndSinksAtOne) {
    // A quarter of the width and an eighth of the height ask for heading 25 and pitch -12.5, with
    // a vertical value of -1.25. That differs from the resting value of -1, so the check after the
    // release can tell them apart.
    Drag(centre_, centre_ + Vec2(kWidth / 4, kHeight / 8), 3);
    const Vec3 held = player_->GetParagliderAngele();
    Release();
    Play(2);
    EXPECT_EQ(player_->GetParagliderAngele(), held);
    EXPECT_FLOAT_EQ(player_->GetDeltaTouchY(), -1);
    // Velocity: forward 60 and down 1 along the glider's own axes.
    const Vec3 expected = player_->Object()->Rotation() * Vec3(0, -1, 60);
    const Vec3 v = player_->GetParagliderRig()->Velocity();
    EXPECT_NEAR(glm::length(v - expected), 0, 1e-3);
}

TEST_F(PlayerSteeringTest, DeadZoneOfFiveIgnoresDragsUnderHalfTheScreen) {
    // Written after the spawn, because the glider's first frame has already taken the stored dead
    // zone of 0.
    player_->FINGER_PLAY = 5;
    // 0.45 of the screen measures 4.5 on both axes, just under the dead zone of 5, so neither
    // pitch nor heading may change.
    Drag(centre_, centre_ + Vec2(kWidth * 0.45f, -kHeight * 0.45f), 3);
    EXPECT_EQ(player_->GetParagliderAngele(), Vec3(0, 0, 0));
    Release();
    // The drag starts left of the centre because from the centre only half the width is available,
    // and half would measure exactly 5.
    Drag(centre_ - Vec2(kWidth * 0.3f, 0), centre_ + Vec2(kWidth * 0.25f, 0), 3);  // 0.55 of the width
    EXPECT_NEAR(player_->GetParagliderAngele().y, 45, 1e-3) << "5.5 exceeds the dead zone; 55 is limited";
}

TEST_F(PlayerSteeringTest, UpDirectionOneTurnsTheSameDragIntoADive) {
    player_->UP_DIRECTION = 1;
    Drag(centre_, centre_ + Vec2(0, kHeight / 4), 2);
    EXPECT_NEAR(player_->GetParagliderAngele().x, 25, 1e-4);
    // The direction flips the pitch but not the vertical value, which stays at -2.5: both terms
    // now point down and add up to about -27.6.
    EXPECT_NEAR(player_->GetParagliderRig()->Velocity().y,
                -2.5f * std::cos(glm::radians(25.0f)) - 60 * std::sin(glm::radians(25.0f)), 1e-3);
}

// Leaves the start mode and the spawn to the test, because the countdown has to be in force before
// the glider's first frame.
class PlayerCountdownTest : public testing_support::PlayerWorld {};

TEST_F(PlayerCountdownTest, DragBeforeTheStartHasNoEffectAndAPressHeldOnStartsFromWhereItRests) {
    StageControllerScript::SetStartMode(StartMode::COUNTDOWN);
    SpawnPlayer();
    Drag({500, 500}, {800, 500}, 5);
    EXPECT_EQ(player_->GetParagliderAngele(), Vec3(0, 0, 0));
    EXPECT_TRUE(player_->GetParagliderRig()->Kinematic());
    // The finger is still down when the race starts: where it rests then is the drag's origin, so
    // the glider starts straight and turns only when the finger moves on from there.
    StartRace();
    Play(2);
    EXPECT_EQ(player_->GetParagliderAngele(), Vec3(0, 0, 0)) << "heading and pitch stay at 0";
    EXPECT_FLOAT_EQ(player_->GetDeltaTouchX(), 0);
    // 270 pixels left of the resting point at 800 is 530. Measured from the original touch at 500
    // this would be a slight turn to the right, so -25 proves that the origin moved to 800.
    engine::Input::ReportPointer(true, Vec2(800 - kWidth / 4, 500));
    Play(2);
    EXPECT_NEAR(player_->GetParagliderAngele().y, -25, 1e-3) << "a quarter of the width to the left";
}

// Calls the player's contact handlers directly with hand-made contacts, so each rule is tested
// without steering two bodies into each other. Results are mostly read straight after the call,
// before a frame can change them.
class PlayerContactTest : public testing_support::PlayerWorld {
protected:
    void SetUp() override {
        PlayerWorld::SetUp();
        StartRace();
        SpawnPlayer();
        Play(1);
    }
    // An object carrying the tag (and the given name), standing where nothing touches it.
    SceneObject* Other(const std::string& tag, const std::string& name = "Other") {
        SceneObject* o = World().CreateObject(name, stage_);
        o->SetTag(tag);
        // Far below and to the side of the glider, so the physics reports no second contact beside
        // the one the test makes.
        o->SetPosition({50, 0, 0});
        return o;
    }
    ParagliderScript* Rival(bool invincible) {
        // The alias is declared further down; a member function's body may use it because it is
        // compiled as if the class were complete.
        TestGliderPtr rival = SpawnGlider({30, 100, 0});
        // A rival that does not steer stays out of the flight law. The frame after this completes
        // its set-up, so the invincibility is started on a ready glider.
        rival->Fly = false;
        Play(1);
        if (invincible)
            rival->InvincibleInit();
        return rival;
    }
    using TestGliderPtr = testing_support::TestGlider*;
    // Only the other object is filled in. The empty third member means that no particular volume
    // of the player is named, unlike the range contacts further down.
    static Contact With(SceneObject* other) { return Contact{other, nullptr, {}, {}}; }
    void Collide(SceneObject* other) { player_->OnContactBegin(With(other)); }
    void Enter(SceneObject* other) { player_->OnTriggerEntered(With(other)); }
};

TEST_F(PlayerContactTest, RivalThatIsNotInvincibleKnocksBackWithoutAStun) {
    ParagliderScript* rival = Rival(false);
    // Cleared so that the velocity read below comes from the knock-back alone; no frame runs
    // between the contact and the reading.
    player_->GetParagliderRig()->SetVelocity(Vec3(0));
    Collide(rival->Object());
    EXPECT_FALSE(player_->GetShakeFlg());
    EXPECT_EQ(player_->GetStop(), 1);
    EXPECT_NE(player_->GetEffectTemp(), nullptr);
    // Pushed toward the rival's side (+x, plus the 3 to 5 kick), at power 150 over a frame.
    const Vec3 v = player_->GetParagliderRig()->Velocity();
    EXPECT_GE(v.x, 4 * 150 / 60.0f - 1e-3);
    EXPECT_LE(v.x, 6 * 150 / 60.0f + 1e-3);
}

TEST_F(PlayerContactTest, InvincibleRivalHaltsAndSpinsForOneSecond) {
    ParagliderScript* rival = Rival(true);
    Collide(rival->Object());
    EXPECT_TRUE(player_->GetShakeFlg());
    EXPECT_EQ(player_->GetStop(), 0);
    EXPECT_NE(player_->GetEffectTemp(), nullptr);
    // 62 frames are just over a second, after which the stun must have ended and the halt with it.
    Play(62);
    EXPECT_FALSE(player_->GetShakeFlg());
    EXPECT_EQ(player_->GetStop(), 1);
}

// Stun and halt are separate effects: an invincible rival causes both, a balloon the spin alone.
TEST_F(PlayerContactTest, BalloonSpinsButKeepsFlying) {
    Collide(Other("FriableObstacle"));
    EXPECT_TRUE(player_->GetShakeFlg());
    EXPECT_EQ(player_->GetStop(), 1);
}

TEST_F(PlayerContactTest, OwnBallDoesNothingARivalsBallHalts) {
    SceneObject* own = World().Instantiate("Fixture/Ball", stage_);
    // The tag equals the player's own, which marks the ball as thrown by this glider. It is tried
    // first, while no stun or effect exists that could hide a wrong reaction.
    own->Get<InterferenceItemScript>()->MyselfTag = "Player";
    Collide(own);
    EXPECT_FALSE(player_->GetShakeFlg());
    EXPECT_EQ(player_->GetEffectTemp(), nullptr);
    SceneObject* theirs = World().Instantiate("Fixture/Ball", stage_);
    theirs->Get<InterferenceItemScript>()->MyselfTag = "NPC";
    Collide(theirs);
    EXPECT_TRUE(player_->GetShakeFlg());
    EXPECT_EQ(player_->GetStop(), 0);
}

TEST_F(PlayerContactTest, InvinciblePlayerIgnoresEveryCollision) {
    player_->InvincibleInit();
    SceneObject* ball = World().Instantiate("Fixture/Ball", stage_);
    ball->Get<InterferenceItemScript>()->MyselfTag = "NPC";
    // These are the three kinds of contact that stun an ordinary player in the tests above; here
    // none may leave a stun or a collision effect.
    for (SceneObject* other : {Rival(true)->Object(), Other("FriableObstacle"), ball}) {
        Collide(other);
        EXPECT_FALSE(player_->GetShakeFlg()) << other->Tag();
        EXPECT_EQ(player_->GetEffectTemp(), nullptr) << other->Tag();
    }
}

// This tag causes neither a stun nor an effect, so the script adds nothing to the bounce.
TEST_F(PlayerContactTest, ObstacleTagOnlyGetsThePhysicsResponse) {
    Collide(Other("Obstacle"));
    EXPECT_FALSE(player_->GetShakeFlg());
    EXPECT_EQ(player_->GetEffectTemp(), nullptr);
}

TEST_F(PlayerContactTest, RingBoostsAndLeavingItAllowsThePullAgain) {
    SceneObject* ring = Other("PointRing");
    Enter(ring);
    EXPECT_FLOAT_EQ(player_->GetSpeedUp(), 3);
    // Entering the ring clears the flag and leaving it sets it again, so it stays down for as long
    // as the glider is inside.
    EXPECT_FALSE(player_->PointRingInhaleFlg);
    EXPECT_TRUE(player_->GetAccelEffect()->ActiveSelf());
    player_->OnTriggerLeft(With(ring));
    EXPECT_TRUE(player_->PointRingInhaleFlg);
}

TEST_F(PlayerContactTest, CoinsAndStarsAreTakenUnderTheGliderBelowAndAhead) {
    // Moves the stage far away so that local and world coordinates differ clearly. The pickup's
    // world position is built from the glider's local one: local (0, 100, 0) gives (0, 95, 10).
    stage_->SetPosition({1000, 0, 0});  // the stage's own offset is not added
    for (const char* name : {"CoinObj", "StarObj"}) {
        // Pickups are recognized by name, so the tag is a neutral one.
        SceneObject* pickup = Other("Untagged", name);
        Enter(pickup);
        EXPECT_EQ(pickup->Parent(), player_->Object()) << name;
        const Vec3 local = player_->Object()->LocalPosition();
        EXPECT_NEAR(glm::length(pickup->Position() - (local + Vec3(0, -5, 10))), 0, 1e-3) << name;
    }
}

TEST_F(PlayerContactTest, GoalStopsSteeringLightsTheSpotsAndTellsTheCamera) {
    Enter(Other("Goal"));
    EXPECT_TRUE(player_->GetGoalFlg());
    EXPECT_TRUE(Camera()->GoalFlg());
    EXPECT_TRUE(player_->InvincibleFlg);
    EXPECT_TRUE(player_->Object()->FindChild("Spot1")->ActiveSelf());
    EXPECT_TRUE(player_->Object()->FindChild("Spot2")->ActiveSelf());
    // Crossing the line also levels the glider at once, whatever attitude it had.
    EXPECT_EQ(player_->Object()->EulerAngles(), Vec3(0, 0, 0));
    // During the race this drag would ask for a heading of about 33 degrees and a pitch of about
    // -28, so an unchanged attitude shows that the steering is off.
    Drag({540, 960}, {900, 1500}, 5);
    EXPECT_EQ(player_->GetParagliderAngele(), Vec3(0, 0, 0)) << "the finger no longer steers";
}

TEST_F(PlayerContactTest, ARivalsRangeMakesItThrowAndTouchingABalloonMakesThePlayerThrow) {
    testing_support::TestGlider* rival = SpawnGlider({30, 100, 0});
    rival->Fly = false;
    Play(1);
    rival->SetBallCount(2);
    // The player is the one entering, yet the owner of the range reacts: the rival's stock falls
    // from 2 to 1.
    Enter(rival->GetInterferenceRange());
    EXPECT_EQ(rival->BallCount(), 1) << "the range's owner threw";
    player_->SetBallCount(1);
    SceneObject* balloon = Other("FriableObstacle");
    Enter(balloon);
    EXPECT_EQ(player_->BallCount(), 0);
    SceneObject* ball = nullptr;
    // The rival's ball hangs under the same stage, so the tag alone is not enough; the thrower's
    // tag picks out the player's ball.
    for (const auto& child : stage_->Children()) {
        if (child->CompareTag("Ball") && child->Get<InterferenceItemScript>()->MyselfTag == "Player")
            ball = child.get();
    }
    ASSERT_NE(ball, nullptr);
    EXPECT_EQ(ball->Get<InterferenceItemScript>()->Target.Get(), balloon);
}

TEST_F(PlayerContactTest, BallStockIconsFollowTheStock) {
    // The row is the stock and the column the icon number minus one: with two balls, icons 1 and 2
    // are shown. Icons fill from the first.
    const std::vector<std::vector<bool>> shown = {
        {false, false, false}, {true, false, false}, {true, true, false}, {true, true, true}};
    for (int count = 0; count <= 3; ++count) {
        player_->SetBallCount(count);
        // The icons are updated by the frame step and not by the setter.
        Play(1);
        for (int icon = 1; icon <= 3; ++icon)
            EXPECT_EQ(IconShown(icon), shown[count][icon - 1]) << count << " " << icon;
    }
}

}  // namespace

namespace {

class PlayerFirstRowTest : public testing_support::PlayerWorld {};

// The contact rules are tried in order and the first match ends the search. These two objects each
// match two rules by tag and by name, and together they fix the order ring, pickup, goal;
// reordering the rules breaks this test.
TEST_F(PlayerFirstRowTest, OnlyTheFirstMatchingRowActs) {
    StartRace();
    SpawnPlayer();
    SceneObject* ringNamedCoin = World().CreateObject("CoinObj", stage_);
    ringNamedCoin->SetTag("PointRing");
    player_->OnTriggerEntered(Contact{ringNamedCoin, nullptr, {}, {}});
    EXPECT_FLOAT_EQ(player_->GetSpeedUp(), 3);
    EXPECT_EQ(ringNamedCoin->Parent(), stage_) << "the pickup row did not act";

    SceneObject* goalNamedStar = World().CreateObject("StarObj", stage_);
    goalNamedStar->SetTag("Goal");
    player_->OnTriggerEntered(Contact{goalNamedStar, nullptr, {}, {}});
    EXPECT_EQ(goalNamedStar->Parent(), player_->Object());
    EXPECT_FALSE(player_->GetGoalFlg()) << "the goal row did not act";
}

}  // namespace

namespace {

class PlayerRangeTest : public testing_support::PlayerWorld {};

TEST_F(PlayerRangeTest, TheArmedRangeFindsBalloonsButNeitherCrossesTheGoalNorTakesRings) {
    StartRace();
    SpawnPlayer();
    SceneObject* range = player_->GetInterferenceRange();
    range->SetActive(true);
    // Asking for the base type finds the range's box volume without naming its shape.
    engine::Component* rangeVolume = range->Get<engine::CollisionVolume>();
    // The third member names which of the player's own volumes was touched. The rules use it to
    // tell the range reaching something from the glider's body reaching it.
    auto fromRange = [&](SceneObject* other) { return Contact{other, nullptr, rangeVolume}; };

    SceneObject* goal = World().CreateObject("Goal", stage_);
    goal->SetTag("Goal");
    player_->OnTriggerEntered(fromRange(goal));
    EXPECT_FALSE(player_->GetGoalFlg());
    SceneObject* ring = World().CreateObject("Ring", stage_);
    ring->SetTag("PointRing");
    player_->OnTriggerEntered(fromRange(ring));
    EXPECT_FLOAT_EQ(player_->GetSpeedUp(), 1);

    player_->SetBallCount(1);
    SceneObject* balloon = World().CreateObject("Balloon", stage_);
    balloon->SetTag("FriableObstacle");
    player_->OnTriggerEntered(fromRange(balloon));
    // The same kind of contact that was ignored for the goal and the ring is acted on here, so the
    // range is filtered by rule and not shut off altogether.
    EXPECT_EQ(player_->BallCount(), 0) << "threw at the balloon";
}

TEST_F(PlayerRangeTest, AGoalMeetingTheRangeFirstWaitsForTheGliderItself) {
    // Physically: the armed range reaches far ahead of the glider; the goal is crossed only when
    // the glider's own body reaches the line.
    StartRace();
    SpawnPlayer({0, 100, 0});
    player_->GetInterferenceRange()->SetActive(true);
    engine::Resources::AddTemplateText("Fixture/GoalLine", R"({"name": "GoalCol", "tag": "Goal",
        "components": [ {"type": "BoxVolume", "Trigger": true, "Size": [200, 200, 2]} ]})");
    // The line is 200 wide and high, so the glider cannot pass beside it, and it is placed before
    // the next frame runs.
    SceneObject* goal = World().Instantiate("Fixture/GoalLine", stage_);
    goal->SetPosition({0, 100, 30});
    bool crossedEarly = false;
    // At about one unit per frame the glider needs some 30 frames to reach the line, so 60 is
    // ample. The loop ends on the frame the goal counts, which makes the position tested below the
    // position at the crossing.
    for (int frame = 0; frame < 60 && !player_->GetGoalFlg(); ++frame) {
        Play(1);
        // A crossing triggered by the range would come while the glider is still far back, well
        // short of 27.
        if (player_->GetGoalFlg() && player_->Object()->Position().z < 27)
            crossedEarly = true;
    }
    EXPECT_TRUE(player_->GetGoalFlg());
    EXPECT_FALSE(crossedEarly);
}

}  // namespace
