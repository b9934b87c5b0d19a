// Built-in motions: states that run while on, triggers that play once, and what they put back.

#include "SceneFixture.h"
#include "engine/scene/MotionAnimator.h"
#include "engine/scene/ShapeModel.h"

using engine::MotionAnimator;
using engine::SceneObject;
using engine::Vec3;

namespace {

// 01_Run is on from the start. Its spin turns the child Wheel by 90 degrees a second, while the
// bob, which names no target, moves the car itself.
constexpr const char* kCar = R"({
    "name": "Car", "components": [
        {"type": "ShapeModel", "Parts": [ {"name": "body"} ]},
        {"type": "MotionAnimator",
         "States": { "00_Stop": [],
                     "01_Run": [ {"motion": "spin", "target": "Wheel", "axis": [1, 0, 0], "speed": 90},
                                 {"motion": "bob", "height": 0.1, "period": 0.5} ] },
         "Triggers": { "Honk": { "motions": [ {"motion": "pop", "peak": 2, "to": 1, "duration": 1} ] } },
         "On": ["01_Run"] } ],
    "children": [ { "name": "Wheel" } ] })";

// The three motions of Take last the same 0.5 s, so they end together and the hiding follows at
// that moment. The base height of 5 shows whether the rise is added to the position and taken out
// again.
constexpr const char* kCoin = R"({
    "name": "Coin", "position": [0, 5, 0], "components": [
        {"type": "ShapeModel", "Parts": [ {"name": "face"} ]},
        {"type": "MotionAnimator",
         "States": { "Idle": [ {"motion": "spin", "speed": 180} ] },
         "Triggers": { "Take": { "motions": [ {"motion": "pop", "peak": 1.5, "to": 0.2, "duration": 0.5},
                                              {"motion": "move", "by": [0, 2, 0], "duration": 0.5},
                                              {"motion": "fade", "duration": 0.5} ],
                                 "after": "hide" } },
         "On": ["Idle"] } ] })";

// Degrees the object has turned about `axis` from no turn.
float Turned(const SceneObject& object, const Vec3& axis) {
    // A turn by a about a unit axis is stored as axis * sin(a/2) and cos(a/2), so twice the atan2
    // of the two gives the signed angle. The axis must have length 1.
    const engine::Quat q = object.LocalRotation();
    return glm::degrees(2.0f * std::atan2(glm::dot(Vec3(q.x, q.y, q.z), axis), q.w));
}

class MotionAnimatorTest : public scene_test::SceneFixture {};

TEST_F(MotionAnimatorTest, AStateRunsItsMotionsUntilAnotherStateIsPlayed) {
    SceneObject* car = Build(kCar);
    auto* animator = car->Get<MotionAnimator>();
    SceneObject* wheel = car->FindChild("Wheel");
    EXPECT_TRUE(animator->IsStateOn("01_Run"));
    animator->Advance(0.5f);
    EXPECT_NEAR(Turned(*wheel, Vec3(1, 0, 0)), 45.0f, 0.01f);
    EXPECT_NEAR(car->LocalPosition().y, 0.0f, 1e-4f) << "a whole bob period ends where it began";
    // 0.125 s is a quarter of the 0.5 s period, where the bob reaches its full height of 0.1. The
    // wheel has meanwhile turned to 56.25 degrees.
    animator->Advance(0.125f);
    EXPECT_NEAR(car->LocalPosition().y, 0.1f, 1e-4f) << "a quarter period later it is at the top";
    // Playing a state turns the running one off. The bob's offset is taken back, but the spin's
    // angle stays, and a later 01_Run goes on from it: 0.25 s at 90 degrees a second adds 22.5.
    animator->Play("00_Stop");
    EXPECT_FALSE(animator->IsStateOn("01_Run"));
    EXPECT_NEAR(car->LocalPosition().y, 0.0f, 1e-4f) << "stopping puts the bob back";
    const float turned = Turned(*wheel, Vec3(1, 0, 0));
    animator->Advance(1.0f);
    EXPECT_NEAR(Turned(*wheel, Vec3(1, 0, 0)), turned, 1e-3f) << "stopped, the wheel stays";
    animator->Play("01_Run");
    animator->Advance(0.25f);
    EXPECT_NEAR(Turned(*wheel, Vec3(1, 0, 0)), turned + 22.5f, 0.01f);
}

TEST_F(MotionAnimatorTest, MotionsAddToWhatAScriptDoesToTheObject) {
    SceneObject* car = Build(kCar);
    auto* animator = car->Get<MotionAnimator>();
    animator->Advance(0.125f);
    // The position read here includes the bob's 0.1. The animator may take out only its own
    // offset, not restore a remembered position, or the 10 units of driving would be lost.
    car->SetLocalPosition(car->LocalPosition() + Vec3(0, 0, 10));  // the car drives on
    animator->Advance(0.375f);
    EXPECT_NEAR(car->LocalPosition().z, 10.0f, 1e-4f);
    EXPECT_NEAR(car->LocalPosition().y, 0.0f, 1e-4f);
}

TEST_F(MotionAnimatorTest, ATakenCoinPopsRisesFadesThenHidesAsItWas) {
    SceneObject* coin = Build(kCoin);
    auto* animator = coin->Get<MotionAnimator>();
    auto* model = coin->Get<engine::ShapeModel>();
    animator->SetTrigger("Take");
    EXPECT_TRUE(animator->IsPlaying("Take"));
    // 0.175 s is 35% of the 0.5 s: the pop is at its peak of 1.5 and the fade has taken alpha to 1
    // - 0.35 = 0.65.
    animator->Advance(0.175f);  // the top of the pop
    EXPECT_NEAR(coin->LocalScale().x, 1.5f, 1e-3f);
    EXPECT_GT(coin->LocalPosition().y, 5.5f);
    EXPECT_NEAR(model->Alpha(), 0.65f, 1e-3f);
    animator->Advance(0.3f);
    EXPECT_TRUE(coin->ActiveSelf());
    EXPECT_LT(coin->LocalScale().x, 0.3f);
    // This brings the total to 0.525 s, past the end. Scale, height and alpha return to their
    // values from before the trigger, so the coin is whole if it is shown again.
    animator->Advance(0.05f);
    EXPECT_FALSE(coin->ActiveSelf()) << "hidden when the trigger ends";
    EXPECT_FALSE(animator->IsPlaying("Take"));
    EXPECT_EQ(coin->LocalScale(), Vec3(1.0f));
    EXPECT_NEAR(coin->LocalPosition().y, 5.0f, 1e-4f);
    EXPECT_FLOAT_EQ(model->Alpha(), 1.0f);
    EXPECT_TRUE(DrawnParts().empty());
}

TEST_F(MotionAnimatorTest, TriggersPlayInGameTimeAndStartAgainWhenSetAgain) {
    SceneObject* car = Build(kCar);
    auto* animator = car->Get<MotionAnimator>();
    animator->SetTrigger("Honk");
    Play(30);  // half a second of frames
    const float halfway = car->LocalScale().x;
    EXPECT_GT(halfway, 1.0f);
    // The half-played pop is undone within this call, before another frame runs, so the new one
    // doesn't build on a scale already enlarged.
    animator->SetTrigger("Honk");
    EXPECT_EQ(car->LocalScale(), Vec3(1.0f)) << "setting it again starts it from the beginning";
    engine::Time::SetScale(0.0f);
    Play(30);
    EXPECT_EQ(car->LocalScale(), Vec3(1.0f)) << "frozen game time freezes the motion";
    // The time scale is global, so it is put back to 1. The 70 frames that follow are about 1.17
    // s, more than the pop's 1 s.
    engine::Time::SetScale(1.0f);
    Play(70);
    EXPECT_FALSE(animator->IsPlaying("Honk"));
    EXPECT_NEAR(car->LocalScale().x, 1.0f, 1e-4f);
}

TEST_F(MotionAnimatorTest, UnknownNamesAreReportedOnceAndChangeNothing) {
    SceneObject* car = Build(kCar);
    auto* animator = car->Get<MotionAnimator>();
    animator->SetTrigger("Fly");
    animator->SetTrigger("Fly");
    // An unknown state must not turn off the running one, so the name has to be checked before
    // anything is stopped.
    animator->Play("02_Reverse");
    EXPECT_EQ(LogCount(engine::LogLevel::Error, "trigger Fly"), 1);
    EXPECT_EQ(LogCount(engine::LogLevel::Error, "state 02_Reverse"), 1);
    EXPECT_TRUE(animator->IsStateOn("01_Run"));
}

TEST_F(MotionAnimatorTest, BadMotionsAreLeftOutWithALine) {
    // One unknown motion, one with a speed that isn't a number, and one valid spin. The bad
    // entries don't take the state down with them: A still exists.
    Build(R"({"name": "Odd", "components": [ {"type": "MotionAnimator",
        "States": { "A": [ {"motion": "wobble"}, {"motion": "spin", "speed": "fast"}, {"motion": "spin"} ] } } ]})");
    EXPECT_GT(LogCount(engine::LogLevel::Error, "unknown motion 'wobble'"), 0);
    EXPECT_GT(LogCount(engine::LogLevel::Error, "wrong kind"), 0);
    EXPECT_TRUE(World().FindByName("Odd")->Get<MotionAnimator>()->HasState("A"));
}

}  // namespace
