// Boost rings: the passage count, effect and sound for the player and the rivals, and the pull.

#include <cmath>

#include "course/CourseFixture.h"
#include "course/PointRingInhaleScript.h"
#include "course/PointRingScript.h"

using engine::SceneObject;
using engine::Vec3;

namespace {

// Rings come from a template with two trigger volumes: a thin box on the ring itself for the
// passage, and a sphere on its child for the pull. The sphere reaches 12 out from the centre, so a
// glider flying in meets the pull before the ring's own box.
class PointRingTest : public testing_support::CourseWorld {
protected:
    void SetUp() override {
        CourseWorld::SetUp();
        AddNoted("Fixture/RingEffect", "ring-effect");
        engine::Resources::AddTemplateText("Fixture/Ring", R"({
            "name": "PointRing", "tag": "PointRing",
            "components": [ {"type": "BoxVolume", "Trigger": true, "Size": [10, 10, 1]},
                            {"type": "SoundEmitter", "Clip": "Sound/ring", "Loop": true},
                            {"type": "PointRingScript", "RingEffect": "Fixture/RingEffect"} ],
            "children": [ {"name": "Inhale", "components": [
                {"type": "SphereVolume", "Trigger": true, "Radius": 12}, {"type": "PointRingInhaleScript"} ]} ] })");
    }
    SceneObject* Ring(const Vec3& position) {
        SceneObject* ring = World().Instantiate("Fixture/Ring", stage_);
        ring->SetPosition(position);
        return ring;
    }
    // Flies `glider` from 40 before the ring through it, to 40 beyond.
    void FlyThrough(SceneObject* glider, SceneObject* ring) {
        // Starts in line with the ring's centre, whatever the glider did before, so the same
        // glider can be sent through again. The frame limit ends the wait for a glider that never
        // gets to the far side.
        glider->SetPosition(ring->Position() - Vec3(0, 0, 40));
        runner_->PlayUntil([&] { return glider->Position().z > ring->Position().z + 40; }, 240);
    }
};

TEST_F(PointRingTest, PassingTheSameRingTwiceCountsTwoWithTheSoundEachTime) {
    // The count belongs to the class and not to an object, so it outlives a test and needs a known
    // start.
    StageControllerScript::SetGetPointRingCount(0);
    PlayerScript* player = SpawnPlayer();
    SceneObject* ring = Ring({0, 100, 100});
    EXPECT_FALSE(Sounding(ring));
    FlyThrough(player->Object(), ring);
    EXPECT_EQ(StageControllerScript::GetPointRingCount(), 1);
    EXPECT_TRUE(Sounding(ring));
    // The test clip loops and would still be playing at the second passage; silencing it makes the
    // later check prove a new start.
    StopSound(ring);
    EXPECT_FLOAT_EQ(player->GetSpeedUp(), 3) << "the glider's own contact rule boosts it";
    EXPECT_TRUE(player->PointRingInhaleFlg) << "set again on leaving the ring";
    Play(130);  // the boost and the first effect run out
    FlyThrough(player->Object(), ring);
    EXPECT_EQ(StageControllerScript::GetPointRingCount(), 2);
    EXPECT_TRUE(Sounding(ring)) << "played again";
    EXPECT_EQ(Made("ring-effect"), 2);
}

TEST_F(PointRingTest, TheEffectTravelsWithTheGliderAndGoesAfterTwoSeconds) {
    PlayerScript* player = SpawnPlayer();
    SceneObject* ring = World().Instantiate("Fixture/Ring", stage_);
    // Three to the side of the glider and turned by 30 degrees, so the checks can tell the ring's
    // position from the glider's and show that the ring's rotation is not passed on to the effect.
    ring->SetPosition({3, 100, 60});
    ring->SetEulerAngles({0, 30, 0});
    auto* script = ring->Get<PointRingScript>();
    script->OnTriggerEntered(With(player->Object()));
    SceneObject* effect = script->GetTemp();
    ASSERT_NE(effect, nullptr);
    // The reference turns false once the object is gone, so it can still be asked after the
    // effect's end, when the plain pointer may no longer be used.
    engine::ObjectRef ref = effect;
    EXPECT_EQ(effect->Parent(), player->Object());
    EXPECT_NEAR(glm::length(effect->Position() - ring->Position()), 0, 1e-4) << "made at the ring";
    // A quaternion and its negative describe the same rotation, so the absolute value of the dot
    // product is compared with 1.
    EXPECT_NEAR(std::abs(glm::dot(effect->Rotation(), engine::Quat(1, 0, 0, 0))), 1, 1e-5) << "unrotated";
    Play(60);
    EXPECT_TRUE(ref);
    EXPECT_GT(glm::length(effect->Position() - ring->Position()), 30) << "carried along by the glider";
    // 60 and 61 frames make 121, one more than the 120 that two seconds take.
    Play(61);
    EXPECT_FALSE(ref);
}

struct PasserCase {
    const char* tag;
    int count;
    bool sound;
    int effects;
};

// Three outcomes depend on the passer's tag: Player gets count, sound and effect, NPC the effect
// alone, and the other two tags nothing. The same kind of glider flies in all cases, so the tag is
// the only difference.
TEST_F(PointRingTest, OnlyThePlayerCountsAndSoundsRivalsGetTheEffectOthersNothing) {
    const PasserCase cases[] = {
        {"Player", 1, true, 1},
        {"NPC", 0, false, 1},
        {"Ball", 0, false, 0},
        {"InterferenceRange", 0, false, 0},
    };
    for (const PasserCase& c : cases) {
        SCOPED_TRACE(c.tag);
        // The journal collects over the whole test, so it is emptied to let the effects be counted
        // per case. The passage count is set back to 5 for the same reason, making 6 the player's
        // result.
        journal_.clear();
        StageControllerScript::SetGetPointRingCount(5);
        testing_support::TestGlider* glider = SpawnGlider();
        glider->Object()->SetTag(c.tag);
        Play(1);
        SceneObject* ring = Ring({0, 100, 100});
        FlyThrough(glider->Object(), ring);
        EXPECT_EQ(StageControllerScript::GetPointRingCount(), 5 + c.count);
        EXPECT_EQ(Sounding(ring), c.sound);
        EXPECT_EQ(Made("ring-effect"), c.effects);
        if (c.effects > 0) {
            SceneObject* effect = ring->Get<PointRingScript>()->GetTemp();
            ASSERT_NE(effect, nullptr);
            EXPECT_EQ(effect->Parent(), glider->Object());
        }
        // The next case puts its ring in the same place, so this one and its glider have to go
        // first.
        World().Remove(ring);
        World().Remove(glider->Object());
        Play(1);
    }
}

TEST_F(PointRingTest, AComputerPilotPassingIsBoostedAndShowsTheEffectWithoutCountOrSound) {
    engine::Resources::AddTemplateText("Fixture/Rival", R"({
        "name": "NPC", "tag": "NPC", "layer": "Human",
        "components": [
            {"type": "PhysicsBody", "UseGravity": false, "FreezeRotation": true},
            {"type": "CapsuleVolume", "Radius": 0.5, "Height": 2, "Axis": 0},
            {"type": "AutoScript", "AutoType": 2, "Speed": 60, "CollideEffect": "Fixture/Effect",
             "BallObj": "Fixture/Ball", "AccelEffect": {"ref": "AccelEffect"},
             "InterferenceRange": {"ref": "InterferenceRange"}, "InvincibleEffect": {"ref": "InvincibleEffect"},
             "BallPos": {"ref": "BallPos"}} ],
        "children": [
            {"name": "AccelEffect", "active": false},
            {"name": "InterferenceRange", "tag": "InterferenceRange", "active": false},
            {"name": "InvincibleEffect", "active": false},
            {"name": "BallPos", "position": [0, -0.5, 2]} ] })");
    StageControllerScript::SetGetPointRingCount(3);
    // The stage needs a player because a pilot takes its speed from it. At x -300 it is far from
    // the rival's lane at 100 and cannot pass the ring itself.
    SpawnPlayer({-300, 100, 0});
    SceneObject* rival = World().Instantiate("Fixture/Rival", stage_);
    rival->SetPosition({100, 100, 0});
    auto* pilot = rival->GetInParents<ParagliderScript>();
    SceneObject* ring = Ring({100, 100, 40});
    // Stops in the frame in which the boost appears, well within the effect's two seconds, so the
    // effect is still there to be examined.
    runner_->PlayUntil([&] { return pilot->GetSpeedUp() == 3; }, 120);
    EXPECT_FLOAT_EQ(pilot->GetSpeedUp(), 3) << "its own contact rule boosts it";
    SceneObject* effect = ring->Get<PointRingScript>()->GetTemp();
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->Parent(), rival);
    EXPECT_EQ(StageControllerScript::GetPointRingCount(), 3);
    EXPECT_FALSE(Sounding(ring));
}

struct PullCase {
    const char* what;
    const char* layer;
    bool inhaleFlg;
    bool pulled;
};

class PointRingPullTest : public PointRingTest {
protected:
    // A glider left to drift, released and inside the pull volume for a few steps.
    testing_support::TestGlider* Drifter(const Vec3& position, const char* layer, bool inhaleFlg) {
        testing_support::TestGlider* glider = SpawnGlider(position);
        glider->Fly = false;
        glider->Object()->SetLayer(engine::Layers::FromName(layer));
        Play(1);
        glider->PointRingInhaleFlg = inhaleFlg;
        PlaySteps(2);
        return glider;
    }
};

// The glider is 6, 4 and 5 away from the centre on the three axes, about 8.8 in all: inside the
// pull sphere of 12 but beside the ring's box. Layer and flag are therefore what decides, and both
// have to allow the pull.
TEST_F(PointRingPullTest, PullsOnlyGlidersOnTheHumanLayerThatAllowIt) {
    const PullCase cases[] = {
        {"human layer, pull allowed", "Human", true, true},
        {"inside the ring's own volume", "Human", false, false},
        {"another layer", "Default", true, false},
        {"another layer, pull not allowed", "Default", false, false},
    };
    // Each glider starts in front of the ring's plane (the ring faces +z).
    for (const PullCase& c : cases) {
        SCOPED_TRACE(c.what);
        SceneObject* ring = Ring({0, 100, 100});
        testing_support::TestGlider* glider = Drifter({6, 104, 95}, c.layer, c.inhaleFlg);
        engine::PhysicsBody* body = glider->GetParagliderRig();
        const Vec3 v0(2, -1, 40);
        // Set after the drifting steps, which may already have pulled the glider, so the single
        // step measured next starts from a known velocity.
        body->SetVelocity(v0);
        PlaySteps(1);
        const Vec3 position = glider->Object()->Position();
        const Vec3 toCentre = glm::normalize(ring->Position() - position);
        // One step of pull keeps a tenth of the velocity and adds a push toward the centre: (2,
        // -1, 40) becomes (0.2, -0.1, 4) plus INHALE_POWER times the step length in that
        // direction. Where the pull is refused the velocity must stay exactly as set.
        const Vec3 expected =
            c.pulled ? v0 * 0.1f + toCentre * PointRingInhaleScript::INHALE_POWER * engine::Time::kFixedStep
                     : v0;
        EXPECT_NEAR(glm::length(body->Velocity() - expected), 0, 1e-3)
            << "velocity " << body->Velocity().x << ", " << body->Velocity().y << ", " << body->Velocity().z;
        World().Remove(ring);
        World().Remove(glider->Object());
        Play(1);
    }
}

TEST_F(PointRingPullTest, AGliderRightOnTheCentreIsOnlySlowed) {
    SceneObject* ring = Ring({0, 100, 100});
    testing_support::TestGlider* glider = Drifter(ring->Position(), "Human", true);
    engine::PhysicsBody* body = glider->GetParagliderRig();
    body->SetVelocity(Vec3(0, 0, 40));
    // Put back because the glider has drifted during the steps since it was made, and this case
    // needs a distance of exactly zero.
    glider->Object()->SetPosition(ring->Position());
    engine::Contact contact = With(glider->Object());
    // Called directly so that the rule runs once and no physics step moves the glider off the
    // centre before it does.
    ring->FindChild("Inhale")->Get<PointRingInhaleScript>()->OnTriggerStaying(contact);
    const Vec3 v = body->Velocity();
    // At the centre there is no direction to pull in, and normalizing a zero vector yields values
    // that are not finite. Such a velocity would spread to the glider's position.
    EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z));
    EXPECT_NEAR(glm::length(v - Vec3(0, 0, 4)), 0, 1e-4)
        << "nine tenths of the velocity taken, nothing added";
}

TEST_F(PointRingPullTest, AGliderPastTheRingsPlaneIsNotPulledBack) {
    // Drawn back toward the centre, a glider that has just flown through would fly through again
    // and again, held by the ring for ever.
    Ring({0, 100, 100});
    // At 3, 1 and 8 from the centre, about 8.6 in all, the glider is still inside the sphere, on
    // the right layer and with the pull allowed. Being beyond the plane at z 100 is the one thing
    // that can spare it.
    testing_support::TestGlider* glider = Drifter({3, 101, 108}, "Human", true);
    engine::PhysicsBody* body = glider->GetParagliderRig();
    const Vec3 v0(0, -1, 40);
    body->SetVelocity(v0);
    PlaySteps(1);
    EXPECT_NEAR(glm::length(body->Velocity() - v0), 0, 1e-3) << "flies on untouched";
}

}  // namespace
