// Balloons: bursting under balls and invincible gliders, the unseen rise, the return home.

#include "course/CourseFixture.h"
#include "course/InterferenceItemScript.h"
#include "course/ObstacleScript.h"
#include "engine/physics/CollisionVolume.h"

using engine::SceneObject;
using engine::Vec3;

namespace {

// Follows one balloon from a hit to its return: it bursts, climbs unseen for three seconds, shows
// again at height 0 and flies up to its home. SetUp registers the templates and makes the balloon;
// a helper calls its contact handler directly, with objects that stand clear of it, and the tests
// then play frames, 60 to the second. The balloon moves at 10 per second both ways, so 6 frames
// shift it by 1. A burst shows in the count of effects made and in the looping sound, which has to
// be stopped before a new start can be told.
class ObstacleTest : public testing_support::CourseWorld {
protected:
    void SetUp() override {
        CourseWorld::SetUp();
        AddNoted("Fixture/BurstEffect", "burst-effect");
        engine::Resources::AddTemplateText("Fixture/Balloon", R"({
            "name": "Balloon", "tag": "FriableObstacle",
            "components": [ {"type": "PhysicsBody", "Kinematic": true, "UseGravity": false},
                            {"type": "SphereVolume", "Radius": 2},
                            {"type": "SoundEmitter", "Clip": "Sound/balloon_pop", "Loop": true},
                            {"type": "ObstacleScript", "EffectBalloon": "Fixture/BurstEffect"} ],
            "children": [ {"name": "BalloonMesh"}, {"name": "String"} ] })");
        NewBalloon();
    }
    // Takes the old balloon away first, so a test can start again with a whole one. The position
    // comes before the frame, since the balloon keeps its starting place as the home it returns
    // to.
    void NewBalloon() {
        if (balloon_)
            World().Remove(balloon_->Object());
        balloon_ = World().Instantiate("Fixture/Balloon", stage_)->Get<ObstacleScript>();
        balloon_->Object()->SetPosition(home_);
        Play(1);
    }
    SceneObject* Ball() {
        SceneObject* ball = World().Instantiate("Fixture/Ball", stage_);
        ball->SetPosition({50, 0, 0});
        ball->Get<InterferenceItemScript>()->MyselfTag = "Player";
        return ball;
    }
    void Hit(SceneObject* other) { balloon_->OnContactBegin(With(other)); }
    // True on the way home as well: it asks whether the balloon can be seen and hit, not where it
    // is.
    bool Standing() const {
        return !balloon_->GetGetFlg() && balloon_->GetMyMesh()->ActiveSelf() &&
               balloon_->GetMyCollider()->Enabled();
    }
    // Plays until the burst balloon shows again; answers the height it had risen to.
    float PlayUntilRevived() {
        float highest = balloon_->Object()->Position().y;
        runner_->PlayUntil(
            [&] {
                // Noted only while burst: at the frame of its return the balloon is already back
                // near height 0, which would wipe out the height reached.
                if (balloon_->GetGetFlg())
                    highest = balloon_->Object()->Position().y;
                return !balloon_->GetGetFlg();
            },
            400);
        return highest;
    }
    float Height() const { return balloon_->Object()->Position().y; }

    const Vec3 home_{5, 40, 100};
    ObstacleScript* balloon_ = nullptr;
};

TEST_F(ObstacleTest, TakesItsPartsBeforeTheFirstFrame) {
    EXPECT_EQ(balloon_->GetMyMesh(), balloon_->Object()->FindChild("BalloonMesh")) << "the first child";
    EXPECT_EQ(balloon_->GetMyCollider(), balloon_->Object()->Get<engine::SphereVolume>());
    EXPECT_EQ(balloon_->GetMyFirstPos(), home_);
    // 3 seconds at 10 per second give the climb of 30 that the tests below expect.
    EXPECT_FLOAT_EQ(balloon_->GetRevivalTime(), 3);
    EXPECT_EQ(balloon_->GetBalloonBreak(), balloon_->Object()->Get<engine::SoundEmitter>());
    EXPECT_FALSE(Sounding(balloon_->Object()));
    EXPECT_TRUE(Standing());
    EXPECT_TRUE(balloon_->GetTargetPos());
}

TEST_F(ObstacleTest, ABurstRisesAboutThirtyUnseenThenReappearsAtHeightZeroAndFliesHome) {
    Hit(Ball());
    EXPECT_TRUE(balloon_->GetGetFlg());
    EXPECT_FALSE(balloon_->GetMyMesh()->ActiveSelf());
    // The mesh goes within the call, but the volume is off only once a frame has been played.
    Play(1);
    EXPECT_FALSE(balloon_->GetMyCollider()->Enabled()) << "switched off after the step of the hit";
    EXPECT_TRUE(Sounding(balloon_->Object()));
    EXPECT_EQ(Made("burst-effect"), 1);
    Play(59);
    EXPECT_NEAR(Height(), home_.y + 10, 0.2f) << "rising at 10 per second";
    // From 40 up to 70; the 0.5 allows for three frames of 0.17.
    EXPECT_NEAR(PlayUntilRevived(), home_.y + 30, 0.5f);
    EXPECT_TRUE(balloon_->GetMyMesh()->ActiveSelf());
    EXPECT_TRUE(balloon_->GetMyCollider()->Enabled());
    EXPECT_FALSE(balloon_->GetTargetPos());
    EXPECT_NEAR(Height(), 0, 0.2f) << "back at height 0, already a step on its way";
    EXPECT_FLOAT_EQ(balloon_->Object()->Position().x, home_.x);
    EXPECT_FLOAT_EQ(balloon_->Object()->Position().z, home_.z);
    Play(120);
    EXPECT_NEAR(Height(), 20.2f, 0.2f) << "returning at 10 per second";
    EXPECT_FALSE(balloon_->GetTargetPos());
    // 120 + 130 = 250 frames, about 41.7 of climb, just over the 40 to home.
    Play(130);
    EXPECT_TRUE(balloon_->GetTargetPos());
    EXPECT_NEAR(glm::length(balloon_->Object()->Position() - home_), 0, 0.1f);
}

TEST_F(ObstacleTest, TheEffectIsMadeAtTheBalloonTurnedAndGoesAfterTwoSeconds) {
    Hit(Ball());
    SceneObject* effect = balloon_->GetTempEffectBalloon();
    ASSERT_NE(effect, nullptr);
    // The reference turns false when the effect is removed, which the plain pointer cannot tell.
    engine::ObjectRef ref = effect;
    EXPECT_NEAR(glm::length(effect->Position() - home_), 0, 1e-4);
    EXPECT_NEAR(effect->LocalEulerAngles().x, -90, 1e-3);
    EXPECT_NEAR(effect->LocalEulerAngles().y, 0, 1e-3);
    // Two seconds are 120 frames: the effect is still there at 119 and gone by 121.
    Play(119);
    EXPECT_TRUE(ref);
    Play(2);
    EXPECT_FALSE(ref);
}

struct HitCase {
    const char* what;
    const char* tag;
    bool glider;
    bool invincible;
    bool bursts;
};

TEST_F(ObstacleTest, BallsAndInvincibleGlidersBurstItOtherGlidersLeaveItStanding) {
    // Gliders come with both tags, with and without invincibility, so that the flag and not the
    // tag must decide for them.
    const HitCase cases[] = {
        {"a ball", "Ball", false, false, true},
        {"an invincible glider", "NPC", true, true, true},
        {"an invincible player", "Player", true, true, true},
        {"a glider that is not invincible", "NPC", true, false, false},
        {"the player, not invincible", "Player", true, false, false},
        {"a solid obstacle", "Obstacle", false, false, false},
    };
    for (const HitCase& c : cases) {
        SCOPED_TRACE(c.what);
        NewBalloon();
        // Empties the record, so that a round counts its own bursts only.
        journal_.clear();
        SceneObject* other = nullptr;
        if (c.glider) {
            testing_support::TestGlider* glider = SpawnGlider({30, 100, 0});
            Play(1);
            if (c.invincible)
                glider->InvincibleInit();
            other = glider->Object();
        } else {
            other = World().CreateObject("Other", stage_);
        }
        other->SetTag(c.tag);
        Hit(other);
        EXPECT_EQ(balloon_->GetGetFlg(), c.bursts);
        EXPECT_EQ(Made("burst-effect"), c.bursts ? 1 : 0);
        EXPECT_EQ(Sounding(balloon_->Object()), c.bursts);
        Play(1);
        EXPECT_EQ(Standing(), !c.bursts);
        World().Remove(other);
    }
}

TEST_F(ObstacleTest, TwoHitsAtOnceBurstItOnceAndHitsWhileBurstAreIgnored) {
    Hit(Ball());
    StopSound(balloon_->Object());
    // Comes before any frame has switched the volume off, so the balloon itself has to refuse it.
    Hit(Ball());
    Play(30);
    Hit(Ball());
    EXPECT_FALSE(Sounding(balloon_->Object())) << "no burst sound for the ignored hits";
    EXPECT_EQ(Made("burst-effect"), 1);
    // A restart at frame 30 would add 5 to the climb and end near 75 instead of 70.
    EXPECT_NEAR(PlayUntilRevived(), home_.y + 30, 0.5f) << "the later hits did not restart the timer";
}

TEST_F(ObstacleTest, AHitOnTheWayHomeBurstsItAgainFromWhereItIs) {
    Hit(Ball());
    PlayUntilRevived();
    // 90 frames bring it to about 15, between the two limits of 10 and 30 asserted below.
    Play(90);
    const Vec3 returning = balloon_->Object()->Position();
    ASSERT_GT(returning.y, 10);
    ASSERT_LT(returning.y, home_.y - 10);
    StopSound(balloon_->Object());
    Hit(Ball());
    EXPECT_TRUE(balloon_->GetGetFlg()) << "solid again on its way home";
    EXPECT_TRUE(Sounding(balloon_->Object()));
    EXPECT_EQ(Made("burst-effect"), 2);
    PlayUntilRevived();
    EXPECT_NEAR(Height(), 0, 0.2f) << "at height 0 again";
    EXPECT_FLOAT_EQ(balloon_->Object()->Position().x, returning.x);
    EXPECT_FLOAT_EQ(balloon_->Object()->Position().z, returning.z);
    EXPECT_TRUE(Standing());
    Play(250);
    EXPECT_TRUE(balloon_->GetTargetPos());
    EXPECT_NEAR(glm::length(balloon_->Object()->Position() - home_), 0, 0.1f);
}

TEST_F(ObstacleTest, StaysUprightWhateverTurnsIt) {
    balloon_->Object()->SetEulerAngles({20, 45, -30});
    Play(1);
    // Compared with the unrotated quaternion; the absolute value accepts either sign of the same
    // rotation.
    EXPECT_NEAR(std::abs(glm::dot(balloon_->Object()->Rotation(), engine::Quat(1, 0, 0, 0))), 1, 1e-6);
}

TEST_F(ObstacleTest, AThrownBallBurstsItAndIsGone) {
    SceneObject* ball = World().Instantiate("Fixture/Ball", stage_);
    // Starts 30 short of the balloon and really flies, so the contact comes from the physics and
    // not from the helper.
    ball->SetPosition(home_ - Vec3(0, 0, 30));
    auto* item = ball->Get<InterferenceItemScript>();
    item->Init(balloon_->Object(), "Player", 60);
    engine::ObjectRef ref = ball;
    Play(10);
    EXPECT_TRUE(balloon_->GetGetFlg());
    EXPECT_FALSE(ref) << "the ball that hit is gone";
    EXPECT_EQ(Made("burst-effect"), 1);
}

}  // namespace
