// The thrown ball: homing, and removal on the first collision with an object of another tag.

#include "course/InterferenceItemScript.h"
#include "race/GliderFixture.h"

using engine::SceneObject;
using engine::Vec3;

namespace {

// Throws a ball from the origin at a target and reads its position after a counted number of
// frames. Throw switches gravity off before Init hands over target, tag and speed, so homing alone
// moves the ball and distances can be worked out exactly. Wall puts tagged boxes in its path.
// Tests that expect a removal hold an ObjectRef, because the script pointer must not be used once
// the ball is gone.
class InterferenceItemScriptTest : public testing_support::GliderWorld {
protected:
    // A solid box with a tag, standing across the line from the ball to its target.
    SceneObject* Wall(const std::string& tag, const Vec3& position) {
        // The box is 24 long in z, more than the 11 a ball thrown at speed 60 covers in a frame,
        // so the ball cannot jump over it between two frames.
        engine::Resources::AddTemplateText("Fixture/Wall", R"({"name": "Wall",
            "components": [ {"type": "BoxVolume", "Size": [6, 6, 24]} ] })");
        SceneObject* wall = World().Instantiate("Fixture/Wall", stage_);
        wall->SetTag(tag);
        wall->SetPosition(position);
        return wall;
    }
    InterferenceItemScript* Throw(SceneObject* target, const std::string& tag, float speed) {
        SceneObject* ball = World().Instantiate("Fixture/Ball", stage_);
        ball->SetPosition({0, 0, 0});
        ball->Get<engine::PhysicsBody>()->SetUseGravity(false);
        auto* item = ball->Get<InterferenceItemScript>();
        item->Init(target, tag, speed);
        return item;
    }
};

// At speed 60 a frame moves the ball 60 / 60 + 10 = 11. After the target moves, x goes 11, 22, 30:
// the third step is cut to the remaining 8, and the last frame shows that the ball stays there.
TEST_F(InterferenceItemScriptTest, HomesOnItsTargetAtMostSpeedTimesFrameTimePlusTenPerFrame) {
    SceneObject* target = World().CreateObject("Target");
    target->SetPosition({0, 0, 100});
    InterferenceItemScript* ball = Throw(target, "Player", 60);
    engine::ObjectRef ref = ball->Object();
    Play(1);
    EXPECT_NEAR(ball->Object()->Position().z, 11.0f, 1e-3f);
    Play(1);
    EXPECT_NEAR(ball->Object()->Position().z, 22.0f, 1e-3f);
    target->SetPosition({30, 0, 22});  // the target moves: the ball turns after it
    Play(1);
    EXPECT_NEAR(ball->Object()->Position().x, 11.0f, 1e-3f);
    Play(3);
    EXPECT_NEAR(glm::length(ball->Object()->Position() - target->Position()), 0.0f, 1e-3f)
        << "arrives, no overshoot";
    EXPECT_TRUE(ref) << "reaching a target without a volume removes nothing";
}

TEST_F(InterferenceItemScriptTest, SurvivesItsThrowersTagAndIsRemovedByTheFirstOtherTag) {
    SceneObject* target = World().CreateObject("Target");
    target->SetPosition({0, 0, 200});
    Wall("NPC", {0, 0, 40});
    Wall("Player", {0, 0, 100});
    InterferenceItemScript* ball = Throw(target, "NPC", 60);
    engine::ObjectRef ref = ball->Object();
    // Six frames of 11 reach z = 66, beyond the first wall at 40 and short of the second at 100.
    // Ten more would reach 176, still before the target at 200, so arrival plays no part in the
    // removal.
    Play(6);  // past the wall of its own tag
    ASSERT_TRUE(ref) << "a ball is not stopped by its thrower's own tag";
    EXPECT_GT(ball->Object()->Position().z, 55.0f);
    Play(10);
    EXPECT_FALSE(ref) << "removed by the first object of another tag";
}

TEST_F(InterferenceItemScriptTest, StaysWhereItIsOnceItsTargetIsGone) {
    SceneObject* target = World().CreateObject("Target");
    target->SetPosition({0, 0, 500});
    InterferenceItemScript* ball = Throw(target, "Player", 60);
    Play(3);
    World().Remove(target);
    Play(1);
    // Sampled one frame after the removal, so the test demands standstill from here on and leaves
    // open where exactly the ball stops.
    const Vec3 stopped = ball->Object()->Position();
    Play(30);
    EXPECT_NEAR(glm::length(ball->Object()->Position() - stopped), 0.0f, 1e-4f);
}

TEST_F(InterferenceItemScriptTest, CarriesItsTrailEffectBehindIt) {
    engine::Resources::AddTemplateText("Fixture/Trail", R"({"name": "Trail"})");
    engine::Resources::AddTemplateText("Fixture/TrailBall", R"({"name": "Ball", "tag": "Ball",
        "components": [ {"type": "InterferenceItemScript", "BallEffect": "Fixture/Trail"} ] })");
    SceneObject* ball = World().Instantiate("Fixture/TrailBall", stage_);
    // The trail is read after a frame has been played. This template has no physics body, which is
    // why Throw is not used here.
    Play(1);
    SceneObject* trail = ball->Get<InterferenceItemScript>()->GetBallEffectTemp();
    ASSERT_NE(trail, nullptr);
    EXPECT_EQ(trail->Parent(), ball);
    EXPECT_NEAR(trail->LocalPosition().z, 0.35f, 1e-5f);
    // Half a turn may be reported as 180 or -180 degrees, so the sign is dropped.
    EXPECT_NEAR(std::abs(trail->LocalEulerAngles().y), 180.0f, 1e-3f);
}

}  // namespace
