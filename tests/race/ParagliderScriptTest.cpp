// The glider flight model: release at the start, the velocity law, boosts, stun, invincibility,
// knock-back, the collision effect and the ball throw.

#include "course/InterferenceItemScript.h"
#include "race/GliderFixture.h"

using engine::SceneObject;
using engine::Vec3;
using testing_support::TestGlider;
using StartMode = StageControllerScript::E_StartMode;

namespace {

// Recoil scales its impulse by the length of one frame, so the knock-back speeds expected at the
// end are built from this value.
constexpr float kFrame = 1.0f / 60.0f;

// Checks the axes separately, so a failure names the component that is off and the other two are
// still checked.
void ExpectNear(const Vec3& a, const Vec3& b, float tolerance) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

class ParagliderScriptTest : public testing_support::GliderWorld {};

TEST_F(ParagliderScriptTest, HangsStillOnAKinematicBodyUntilTheCountdownEnds) {
    StageControllerScript::SetStartMode(StartMode::COUNTDOWN);
    TestGlider* glider = SpawnGlider();
    // Half a second of frames during the countdown: long enough for sinking or forward flight to
    // show if the body were not held.
    Play(30);
    ASSERT_NE(glider->GetParagliderRig(), nullptr);
    EXPECT_TRUE(glider->GetParagliderRig()->Kinematic());
    ExpectNear(glider->Object()->Position(), {0, 100, 0}, 1e-4f);
    StartRace();
    Play(1);
    EXPECT_FALSE(glider->GetParagliderRig()->Kinematic())
        << "released on the first frame after the countdown";
    // At 60 units per second, 30 frames cover about 30 units, so 20 proves real flight without
    // depending on the exact release frame.
    Play(30);
    EXPECT_GT(glider->Object()->Position().z, 20.0f);
}

TEST_F(ParagliderScriptTest, FreshAppRunWithNoRaceYetAlsoReleases) {
    // NO_SATRT is not COUNTDOWN: a glider outside a race (a demo) flies at once.
    TestGlider* glider = SpawnGlider();
    Play(2);
    EXPECT_FALSE(glider->GetParagliderRig()->Kinematic());
}

// One row of the velocity law: the inputs written to a released glider and the world-space
// velocity expected one frame later. A stop of 1 lets the forward speed through and 0 removes it.
struct VelocityCase {
    const char* what;
    Vec3 attitude;
    float deltaY;
    float speedUp;    // 3 for a ring boost
    bool invincible;  // 1.5 from an item box
    int stop;
    Vec3 velocity;
};

// The law turns the local vector (0, deltaY, 60 × boost × invincibility × stop) by the attitude.
// With the nose up 25 degrees and deltaY -2.5, the vertical part is -2.5 × 0.906 + 60 × 0.423,
// about 23.1, and the forward part is about 55.4. The two speed factors multiply, so both together
// give 60 × 3 × 1.5 = 270. The heading is limited before it is used: 90 flies as 45, which splits
// 60 into about 42.4 on x and on z.
TEST_F(ParagliderScriptTest, VelocityLawFollowsAttitudeAndSpeedFactors) {
    const float c25 = std::cos(glm::radians(25.0f)), s25 = std::sin(glm::radians(25.0f));
    const VelocityCase cases[] = {
        {"level, sinking at the descent value", {0, 0, 0}, -1, 1, false, 1, {0, -1, 60}},
        {"nose up 25 degrees climbs",
         {-25, 0, 0},
         -2.5f,
         1,
         false,
         1,
         {0, -2.5f * c25 + 60 * s25, 60 * c25 + 2.5f * s25}},
        {"heading 30 turns toward x",
         {0, 30, 0},
         0,
         1,
         false,
         1,
         {30, 0, 60 * std::cos(glm::radians(30.0f))}},
        {"heading beyond the limit flies at 45",
         {0, 90, 0},
         0,
         1,
         false,
         1,
         {60 * std::sqrt(0.5f), 0, 60 * std::sqrt(0.5f)}},
        {"ring boost triples", {0, 0, 0}, 0, 3, false, 1, {0, 0, 180}},
        {"invincible flies 1.5 times", {0, 0, 0}, 0, 1, true, 1, {0, 0, 90}},
        {"both", {0, 0, 0}, 0, 3, true, 1, {0, 0, 270}},
        {"halted keeps only the vertical speed", {0, 0, 0}, -1, 1, false, 0, {0, -1, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TestGlider* glider = SpawnGlider();
        // The first frame sets the glider up and releases it; the inputs are written after it so
        // that the next frame computes the velocity from them.
        Play(1);
        glider->SetWanted(c.attitude);
        glider->DeltaY = c.deltaY;
        if (c.speedUp == 3)
            glider->StartBoost();
        if (c.invincible)
            glider->InvincibleInit();
        glider->SetStop(c.stop);
        Play(1);
        ExpectNear(glider->GetParagliderRig()->Velocity(), c.velocity, 1e-3f);
        // A fresh glider for each row keeps a boost, an invincibility or a halt from leaking into
        // the next one.
        World().Remove(glider->Object());
        Play(1);
    }
}

TEST_F(ParagliderScriptTest, LevelFlightAtSixtySinksOneAndAdvancesSixtyPerSecond) {
    TestGlider* glider = SpawnGlider({0, 100, 0});
    Play(1);  // set-up and release
    const Vec3 start = glider->Object()->Position();
    Play(60);
    const Vec3 moved = glider->Object()->Position() - start;
    // Sinking at 1 per second moves the glider about 0.017 a frame, so this allows roughly three
    // frames of error; the forward check allows one and a half frames of travel.
    EXPECT_NEAR(moved.y, -1.0f, 0.05f);
    EXPECT_NEAR(moved.z, 60.0f, 1.5f);
    EXPECT_NEAR(moved.x, 0.0f, 1e-3f);
}

TEST_F(ParagliderScriptTest, NegativeSpeedIsFlooredOnTheNextFrame) {
    TestGlider* glider = SpawnGlider();
    Play(1);
    // Speed is a plain public field, so the write itself is not checked; the floor of 0.1 is
    // applied by the frame step that follows.
    glider->Speed = -3;
    Play(1);
    EXPECT_FLOAT_EQ(glider->Speed, 0.1f);
}

TEST_F(ParagliderScriptTest, RingBoostLastsOnePointTwoSecondsFromTheLastRing) {
    TestGlider* glider = SpawnGlider();
    Play(1);
    glider->StartBoost();
    Play(36);  // 0.6 s
    EXPECT_FLOAT_EQ(glider->GetSpeedUp(), 3);
    // Without the reset, the boost would end 72 frames after the first ring, which is 36 frames
    // into the wait below. With it, 70 frames is still inside the 1.2 seconds and 73 frames, 1.217
    // seconds, is past them.
    glider->StartBoost();  // a second ring sets the timer back
    Play(70);              // 1.167 s after the second ring
    EXPECT_FLOAT_EQ(glider->GetSpeedUp(), 3);
    Play(3);
    EXPECT_FLOAT_EQ(glider->GetSpeedUp(), 1);
    EXPECT_FLOAT_EQ(glider->GetAccelTime(), 0);
}

TEST_F(ParagliderScriptTest, BoostEndHidesTheBoostEffect) {
    TestGlider* glider = SpawnGlider();
    Play(1);
    // Switched on by hand before the boost, so the false at the end shows that the boost running
    // out hid it. The 80 frames are 1.33 seconds, past the 1.2 second limit.
    glider->GetAccelEffect()->SetActive(true);
    glider->StartBoost();
    Play(80);
    EXPECT_FALSE(glider->GetAccelEffect()->ActiveSelf());
}

TEST_F(ParagliderScriptTest, StunLastsOneSecondAndASecondShakeDoesNotRestartIt) {
    TestGlider* glider = SpawnGlider();
    Play(1);
    // Shake alone does not halt the glider, so the halt is set here to check that the end of the
    // stun lifts it too.
    glider->SetStop(0);
    glider->Shake();
    Play(30);
    // Had this restarted the second, the stun would last until frame 90. The checks bracket frame
    // 60 instead: still stunned at 58, over at 62.
    glider->Shake();
    Play(28);  // 0.967 s into the stun
    EXPECT_TRUE(glider->GetShakeFlg());
    EXPECT_EQ(glider->GetStop(), 0);
    Play(4);
    EXPECT_FALSE(glider->GetShakeFlg()) << "ends one second after it began";
    EXPECT_EQ(glider->GetStop(), 1) << "flies again";
}

TEST_F(ParagliderScriptTest, StunSwingsTheRollBetweenTheWantedValueAndNinetyMore) {
    TestGlider* glider = SpawnGlider();
    Play(1);
    glider->Shake();
    // Starting bounds beyond any possible roll, so the first sample replaces both.
    float lowest = 1e9f, highest = -1e9f;
    // 50 frames are 0.83 seconds: inside the one-second stun, yet longer than one 0.6 second
    // swing, so the samples include a pass near the top.
    for (int i = 0; i < 50; ++i) {
        Play(1);
        const float roll = glider->Object()->EulerAngles().z;
        lowest = std::min(lowest, roll);
        highest = std::max(highest, roll);
    }
    EXPECT_GE(lowest, -1e-3f);
    EXPECT_LE(highest, 90.0f + 1e-3f);
    EXPECT_GT(highest, 80.0f) << "a 0.6 s swing reaches near the top within the stun";
}

TEST_F(ParagliderScriptTest, SecondInvincibilityDoesNotRestartTheTenSeconds) {
    TestGlider* glider = SpawnGlider();
    Play(1);
    glider->InvincibleInit();
    EXPECT_TRUE(glider->InvincibleFlg);
    EXPECT_TRUE(glider->GetInvincibleEffect()->ActiveSelf());
    EXPECT_FLOAT_EQ(glider->GetInvincibleSpeed(), 1.5f);
    Play(300);
    // A restart here would leave 600 more frames to run. The flag is instead still up at frame 599
    // and down by frame 602, which brackets ten seconds from the first call.
    glider->InvincibleInit();
    Play(299);  // 9.98 s since the first
    EXPECT_TRUE(glider->InvincibleFlg);
    Play(3);
    EXPECT_FALSE(glider->InvincibleFlg);
    EXPECT_FALSE(glider->GetInvincibleEffect()->ActiveSelf());
    EXPECT_FLOAT_EQ(glider->GetInvincibleSpeed(), 1.0f);
}

TEST_F(ParagliderScriptTest, AfterTheGoalTheGliderIsInvincibleForGoodWithoutEffects) {
    TestGlider* glider = SpawnGlider();
    Play(1);
    // The range and the invincibility are both started first, so that InitSetting has something to
    // switch off.
    glider->InterferenceInit();
    glider->InvincibleInit();
    glider->InitSetting();
    EXPECT_FALSE(glider->GetInterferenceRange()->ActiveSelf());
    EXPECT_FALSE(glider->GetInvincibleEffect()->ActiveSelf());
    // 700 frames are 11.7 seconds, longer than the ordinary ten-second invincibility.
    Play(700);
    EXPECT_TRUE(glider->InvincibleFlg) << "no timer runs without the effect";
}

TEST_F(ParagliderScriptTest, BallStockStaysWithinZeroToThree) {
    TestGlider* glider = SpawnGlider();
    // One value beyond each end, then values in range including both limits, which must come back
    // unchanged.
    const std::pair<int, int> cases[] = {{5, 3}, {-1, 0}, {2, 2}, {3, 3}, {0, 0}};
    for (auto [written, read] : cases) {
        glider->SetBallCount(written);
        EXPECT_EQ(glider->BallCount(), read) << written;
    }
}

TEST_F(ParagliderScriptTest, AttitudeLimitClampsPitchAndHeadingNotRoll) {
    TestGlider* glider = SpawnGlider();
    Play(1);
    // Pitch and heading lie outside 45 degrees on opposite sides, so both ends of the limit are
    // exercised; the roll of 120 must pass through untouched.
    glider->SetWanted({-60, 50, 120});
    glider->AngleLimit();
    EXPECT_EQ(glider->GetParagliderAngele(), Vec3(-45, 45, 120));
}

TEST_F(ParagliderScriptTest, ThrowingTheLastBallDisarms) {
    TestGlider* glider = SpawnGlider();
    SceneObject* target = World().CreateObject("Target");
    target->SetPosition({0, 100, 50});
    Play(1);
    glider->SetBallCount(1);
    glider->InterferenceInit();
    glider->BallGenerate(target, 60);
    EXPECT_EQ(glider->BallCount(), 0);
    EXPECT_FALSE(glider->GetInterferenceRange()->ActiveSelf());
    // Twice the half second after which a glider that still has balls arms its range again.
    Play(60);
    EXPECT_FALSE(glider->GetInterferenceRange()->ActiveSelf()) << "nothing re-arms an empty stock";
}

TEST_F(ParagliderScriptTest, ThrowingWithThreeBallsReArmsHalfASecondLater) {
    TestGlider* glider = SpawnGlider({0, 100, 0});
    SceneObject* target = World().CreateObject("Target");
    target->SetPosition({0, 100, 300});
    Play(1);
    glider->SetBallCount(3);
    glider->InterferenceInit();
    // The second argument ends up as the ball's BallSpeed. The stock drops and the range goes dark
    // within this call, before another frame runs.
    glider->BallGenerate(target, 60);
    EXPECT_EQ(glider->BallCount(), 2);
    EXPECT_FALSE(glider->GetInterferenceRange()->ActiveSelf());

    // The ball is made at the spawn point, under the stage, aimed at the target.
    SceneObject* ball = stage_->FindChild("Ball");
    ASSERT_NE(ball, nullptr);
    // No frame has run since the throw, so neither the ball nor the glider has moved and the two
    // positions can be compared directly.
    ExpectNear(ball->Position(), glider->Object()->FindChild("BallPos")->Position(), 1e-4f);
    auto* item = ball->Get<InterferenceItemScript>();
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->Target.Get(), target);
    // The ball carries its thrower's tag; the contact rules compare it with the glider's own tag
    // to ignore a ball that glider threw.
    EXPECT_EQ(item->MyselfTag, "NPC");
    EXPECT_FLOAT_EQ(item->BallSpeed, 60);
    auto* body = ball->Get<engine::PhysicsBody>();
    ASSERT_NE(body, nullptr);
    EXPECT_FALSE(body->UseGravity());
    EXPECT_TRUE(body->FreezeRotation());

    Play(29);  // 0.483 s
    EXPECT_FALSE(glider->GetInterferenceRange()->ActiveSelf());
    Play(2);
    EXPECT_TRUE(glider->GetInterferenceRange()->ActiveSelf());
}

TEST_F(ParagliderScriptTest, OneCollisionEffectAtATime) {
    TestGlider* glider = SpawnGlider();
    Play(1);
    glider->Collide();
    SceneObject* first = glider->GetEffectTemp();
    ASSERT_NE(first, nullptr);
    // As a child of the glider, the effect travels with it, one unit behind.
    EXPECT_EQ(first->Parent(), glider->Object());
    ExpectNear(first->Position(), glider->Object()->Position() + Vec3(0, 0, -1), 1e-3f);
    Play(30);
    glider->Collide();
    EXPECT_EQ(glider->GetEffectTemp(), first);
    // The unchanged pointer alone would not rule out a second effect left among the children, so
    // they are counted as well.
    int effects = 0;
    for (const auto& child : glider->Object()->Children())
        effects += child->Name() == "HitEffect";
    EXPECT_EQ(effects, 1);
    // 122 frames after the first collision, just over two seconds. The second collision at frame
    // 30 must not have extended the effect's life, or it would still be there.
    Play(92);  // the first is gone two seconds after it appeared
    EXPECT_EQ(glider->GetEffectTemp(), nullptr);
    glider->Collide();
    EXPECT_NE(glider->GetEffectTemp(), nullptr);
}

TEST_F(ParagliderScriptTest, RecoilPushesAwayHorizontallyWithASideKick) {
    TestGlider* glider = SpawnGlider({0, 100, 0});
    SceneObject* other = World().CreateObject("Other");
    other->SetPosition({0, 140, 10});  // ahead and far above: only the horizontal part counts
    // The direction runs from the first object to the second: the difference (0, 40, 10) loses its
    // height and is normalized to (0, 0, 1).
    EXPECT_EQ(glider->GetAngleVec(glider->Object(), other), Vec3(0, 0, 1));
    SceneObject* above = World().CreateObject("Above");
    above->SetPosition({0, 150, 0});
    // Straight above, nothing horizontal is left to normalize, and the result must be the zero
    // vector rather than a division by zero.
    EXPECT_EQ(glider->GetAngleVec(glider->Object(), above), Vec3(0));

    // With steering on, the velocity law would write the velocity in the frames that follow;
    // switched off, the body keeps what the test gives it.
    glider->Fly = false;
    Play(2);  // released, not steered
    // Cleared so that the velocity read next holds the impulse alone.
    glider->GetParagliderRig()->SetVelocity(Vec3(0));
    glider->Recoil(glider->Object(), other, 150);
    const Vec3 v = glider->GetParagliderRig()->Velocity();
    // impulse = (dir + (r, 0, 0)) × 150 × frame time, mass 1.
    EXPECT_NEAR(v.z, 150 * kFrame, 1e-3);
    // The side kick r is random between 3 and 5, so only a range can be checked: 150 / 60 is 2.5,
    // which gives 7.5 to 12.5 on x against 2.5 on z.
    EXPECT_GE(v.x, 3 * 150 * kFrame - 1e-3);
    EXPECT_LE(v.x, 5 * 150 * kFrame + 1e-3);
    EXPECT_NEAR(v.y, 0, 1e-4);
}

}  // namespace
