// Built-in motions: states that run while on, triggers that play once, and what they put back.

#include "SceneFixture.h"
#include "engine/scene/MotionAnimator.h"
#include "engine/scene/ShapeModel.h"
#include "engine/scene/TagFollower.h"

using engine::MotionAnimator;
using engine::SceneObject;
using engine::Vec3;

namespace {

// The spin names a child as its target while the bob and the pop name none and move the car
// itself. The pop ends at size 1, so a finished Honk leaves the car's scale as it was.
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

// The coin rests at y 5 rather than 0, so a test can tell putting it back from resetting it. All
// three motions of Take last half a second and so end together.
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
    // A quaternion holds the axis times the sine of half the angle, and the cosine of that half in
    // w. For a turn of 45 degrees the two are 0.383 and 0.924, and twice their atan2 is 45 again.
    // The axis must have length 1 and be the one the object turns about.
    const engine::Quat q = object.LocalRotation();
    return glm::degrees(2.0f * std::atan2(glm::dot(Vec3(q.x, q.y, q.z), axis), q.w));
}

class MotionAnimatorTest : public scene_test::SceneFixture {};

TEST_F(MotionAnimatorTest, AStateRunsItsMotionsUntilAnotherStateIsPlayed) {
    SceneObject* car = Build(kCar);
    auto* animator = car->Get<MotionAnimator>();
    SceneObject* wheel = car->FindChild("Wheel");
    EXPECT_TRUE(animator->IsStateOn("01_Run"));
    // Half a second at 90 degrees a second is 45 degrees, and exactly one bob period of 0.5 s.
    animator->Advance(0.5f);
    EXPECT_NEAR(Turned(*wheel, Vec3(1, 0, 0)), 45.0f, 0.01f);
    EXPECT_NEAR(car->LocalPosition().y, 0.0f, 1e-4f) << "a whole bob period ends where it began";
    animator->Advance(0.125f);
    EXPECT_NEAR(car->LocalPosition().y, 0.1f, 1e-4f) << "a quarter period later it is at the top";
    // Playing a state switches the running one off. 00_Stop has no motions, so what is seen next
    // is only what 01_Run leaves behind: the bob's offset is taken away and the wheel's turn is
    // kept.
    animator->Play("00_Stop");
    EXPECT_FALSE(animator->IsStateOn("01_Run"));
    EXPECT_NEAR(car->LocalPosition().y, 0.0f, 1e-4f) << "stopping puts the bob back";
    const float turned = Turned(*wheel, Vec3(1, 0, 0));
    animator->Advance(1.0f);
    EXPECT_NEAR(Turned(*wheel, Vec3(1, 0, 0)), turned, 1e-3f) << "stopped, the wheel stays";
    animator->Play("01_Run");
    animator->Advance(0.25f);
    // The spin goes on from the angle where it stopped, by 0.25 * 90 = 22.5 degrees, instead of
    // starting at zero.
    EXPECT_NEAR(Turned(*wheel, Vec3(1, 0, 0)), turned + 22.5f, 0.01f);
}

TEST_F(MotionAnimatorTest, MotionsAddToWhatAScriptDoesToTheObject) {
    SceneObject* car = Build(kCar);
    auto* animator = car->Get<MotionAnimator>();
    animator->Advance(0.125f);
    // Written in the middle of the bob, so the y written back still contains the bob's 0.1.
    car->SetLocalPosition(car->LocalPosition() + Vec3(0, 0, 10));  // the car drives on
    // 0.125 + 0.375 makes one whole period. y returns to 0 and z keeps its 10 only if the bob
    // changes the position by its own offset; setting a remembered position would undo the drive.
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
    // 0.175 s is 35% of the half second, so the fade has brought alpha to 1 - 0.35 = 0.65 while
    // the pop stands at its peak of 1.5.
    animator->Advance(0.175f);  // the top of the pop
    EXPECT_NEAR(coin->LocalScale().x, 1.5f, 1e-3f);
    EXPECT_GT(coin->LocalPosition().y, 5.5f);
    EXPECT_NEAR(model->Alpha(), 0.65f, 1e-3f);
    // Now at 0.475 s, just before the end: still active and shrunk nearly to the pop's last size
    // of 0.2.
    animator->Advance(0.3f);
    EXPECT_TRUE(coin->ActiveSelf());
    EXPECT_LT(coin->LocalScale().x, 0.3f);
    animator->Advance(0.05f);
    EXPECT_FALSE(coin->ActiveSelf()) << "hidden when the trigger ends";
    EXPECT_FALSE(animator->IsPlaying("Take"));
    // Scale, height and alpha all return to their values from before the trigger, so the coin is
    // whole if it is made active again.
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
    animator->SetTrigger("Honk");
    // Checked before another frame is played: setting the trigger again takes the first play's
    // growth away at once.
    EXPECT_EQ(car->LocalScale(), Vec3(1.0f)) << "setting it again starts it from the beginning";
    engine::Time::SetScale(0.0f);
    Play(30);
    EXPECT_EQ(car->LocalScale(), Vec3(1.0f)) << "frozen game time freezes the motion";
    // The time scale is shared by everything that runs on game time, so it must go back to 1
    // before the motion can go on. At 60 frames a second the 70 frames below last about 1.17 s,
    // more than Honk's one second.
    engine::Time::SetScale(1.0f);
    Play(70);
    EXPECT_FALSE(animator->IsPlaying("Honk"));
    EXPECT_NEAR(car->LocalScale().x, 1.0f, 1e-4f);
}

// In a run that draws nothing, the motions of a target that only looks (models below it, nothing
// above it reading placements below) wait; they are made, in order, once that changes. A twin that
// carries something else (a follower, which nothing tells to move) is moved every frame, and the two
// must then stand exactly alike.
class UnseenMotionTest : public MotionAnimatorTest {
protected:
    // Spins and bobs; on "Grow" grows to 1.25 times its size and on "Lift" rises by 2 (and stays so).
    SceneObject* Build(const std::string& name, const std::string& extra) {
        // The extra text lands between two entries of the component list, so it must be empty or
        // end with a comma.
        return MotionAnimatorTest::Build(R"({"name": ")" + name + R"(", "components": [
            {"type": "ShapeModel", "Parts": [ {"name": "face"} ]}, )" +
                                             extra + R"(
            {"type": "MotionAnimator",
             "States": { "Idle": [ {"motion": "spin", "speed": 37}, {"motion": "bob", "height": 0.3, "period": 1.3} ] },
             "Triggers": { "Grow": { "motions": [ {"motion": "pop", "peak": 1.5, "to": 1.25, "duration": 0.4} ] },
                           "Lift": { "motions": [ {"motion": "move", "by": [0, 2, 0], "duration": 0.4} ] } },
             "On": ["Idle"] } ] })",
                                         "Test/" + name);
    }
    // Compared exactly, with no tolerance: steps that waited have to be made one by one as the
    // twin made them, since one long step would round differently.
    static void ExpectSamePlacement(const SceneObject& a, const SceneObject& b) {
        EXPECT_EQ(a.LocalPosition(), b.LocalPosition());
        EXPECT_EQ(a.LocalRotation(), b.LocalRotation());
        EXPECT_EQ(a.LocalScale(), b.LocalScale());
    }
    void SetUp() override {
        MotionAnimatorTest::SetUp();
        // Promised before the twins are built, and no frame runs between the two, so both have
        // lived through the same frames in every test.
        World().GetService<engine::PresentationSystem>().PromiseNoDrawing();
        looks_ = Build("Looks", "");
        moved_ = Build("Moved", R"({"type": "TagFollower", "Tag": "Nobody"},)");
    }
    SceneObject* looks_ = nullptr;
    SceneObject* moved_ = nullptr;
};

TEST_F(UnseenMotionTest, TheyWaitAndAreMadeInOrderOnceSomethingReadsTheTarget) {
    Play(50);
    EXPECT_EQ(looks_->LocalRotation(), engine::Quat(1, 0, 0, 0)) << "waiting";
    EXPECT_NE(moved_->LocalRotation(), engine::Quat(1, 0, 0, 0));
    // The follower gives looks_ what its twin has had all along, so it no longer only looks. The
    // next frame has to make the 50 waiting steps and its own, 51 in all, to match.
    looks_->Add<engine::TagFollower>();
    Play(1);
    ExpectSamePlacement(*looks_, *moved_);
}

TEST_F(UnseenMotionTest, AFinishedTriggerLeavesItsTargetWhereItsStepsWouldHave) {
    Play(20);
    for (SceneObject* twin : {looks_, moved_})
        twin->Get<MotionAnimator>()->SetTrigger("Grow");
    // Grow lasts 0.4 s, or 24 frames, so it is over well before these 40 are.
    Play(40);
    EXPECT_FALSE(looks_->Get<MotionAnimator>()->IsPlaying("Grow"));
    // Only the scale is compared, because the spin and the bob of Idle may still be waiting at
    // this point.
    EXPECT_EQ(looks_->LocalScale(), moved_->LocalScale()) << "the growth is made when it ends";
    looks_->Get<MotionAnimator>()->Play("Idle");  // a state played again: nothing changes
    looks_->Add<engine::TagFollower>();
    Play(1);
    ExpectSamePlacement(*looks_, *moved_);
}

TEST_F(UnseenMotionTest, ATriggerMovingWhatAStateMovesGoesInTurnWithIt) {
    // Lift takes 24 frames and is checked after 12, while it and the bob both change the position.
    // The first pass plays no frames after its check, so the second sets Lift again halfway
    // through its rise and covers a restart too.
    for (int start : {0, 20}) {
        for (SceneObject* twin : {looks_, moved_})
            twin->Get<MotionAnimator>()->SetTrigger("Lift");
        Play(12);
        EXPECT_EQ(looks_->LocalPosition(), moved_->LocalPosition())
            << "the bob and the rise, frame by frame, from frame " << start;
        Play(start);
    }
}

TEST_F(UnseenMotionTest, AnAnimatorSwitchedOffLeavesItsTargetsWhereItsStepsWouldHave) {
    Play(27);
    // No frame is played between this and the comparison, so switching the animator off must
    // itself make the 27 waiting steps.
    for (SceneObject* twin : {looks_, moved_})
        twin->Get<MotionAnimator>()->SetEnabled(false);
    ExpectSamePlacement(*looks_, *moved_);
}

TEST_F(UnseenMotionTest, AStateSwitchedOffPutsBackWhatItsStepsWouldHave) {
    Play(33);
    // The spin outlives its state, so the waiting steps must be made before the state goes.
    // Without them looks_ would lack 33 frames of turning, about 20 degrees at 37 a second.
    for (SceneObject* twin : {looks_, moved_})
        twin->Get<MotionAnimator>()->SetState("Idle", false);
    ExpectSamePlacement(*looks_, *moved_);
}

// Component kinds that read placements: one reading those below its object, one reading its own.
struct BakesFromBelow : engine::Component {
    // Carries no data; the answer alone must keep the targets below its object from waiting.
    bool ReadsPlacementsBelow() const override { return true; }
};

TEST_F(UnseenMotionTest, NothingWaitsBelowWhatReadsPlacementsBelowItOrWhereDrawingMayCome) {
    SceneObject* street = World().CreateObject("Street");
    street->Add<BakesFromBelow>();
    looks_->SetParent(street, false);
    Play(10);
    EXPECT_NE(looks_->LocalRotation(), engine::Quat(1, 0, 0, 0));
    ExpectSamePlacement(*looks_, *moved_);
}

// The carrier's animator and the wheel's own turn the same object about different axes. Such turns
// give another result in another order, so neither animator's steps can be put off on their own.
TEST_F(UnseenMotionTest, ATargetTwoAnimatorsMoveIsMovedEveryFrame) {
    SceneObject* carrier = MotionAnimatorTest::Build(R"({"name": "Carrier", "components": [
        {"type": "MotionAnimator", "States": { "Run": [ {"motion": "spin", "target": "Wheel", "speed": 90} ] },
         "On": ["Run"] } ],
        "children": [ { "name": "Wheel", "components": [
            {"type": "ShapeModel", "Parts": [ {"name": "rim"} ]},
            {"type": "MotionAnimator", "States": { "Wobble": [ {"motion": "spin", "axis": [1, 0, 0], "speed": 45} ] },
             "On": ["Wobble"] } ] } ] })",
                                                     "Test/Carrier");
    Play(3);
    EXPECT_NE(carrier->FindChild("Wheel")->LocalRotation(), engine::Quat(1, 0, 0, 0));
}

TEST_F(UnseenMotionTest, ATargetMovedAwayFromUnderItsAnimatorIsMovedEveryFrame) {
    SceneObject* carrier = MotionAnimatorTest::Build(R"({"name": "Carrier", "components": [
        {"type": "MotionAnimator", "States": { "Run": [ {"motion": "spin", "target": "Wheel", "speed": 90} ] },
         "On": ["Run"] } ],
        "children": [ { "name": "Wheel", "components": [ {"type": "ShapeModel", "Parts": [ {"name": "rim"} ]} ] } ] })",
                                                     "Test/Carrier");
    SceneObject* wheel = carrier->FindChild("Wheel");
    Play(2);
    EXPECT_EQ(wheel->LocalRotation(), engine::Quat(1, 0, 0, 0)) << "waiting while it hangs below";
    wheel->SetParent(World().CreateObject("Elsewhere"), false);
    Play(1);
    const engine::Quat turned = wheel->LocalRotation();
    EXPECT_NE(turned, engine::Quat(1, 0, 0, 0));
    // A second frame is needed: the check above would also pass if the waiting steps were made
    // once and the wheel then began to wait again.
    Play(1);
    EXPECT_NE(wheel->LocalRotation(), turned);
}

TEST_F(UnseenMotionTest, ATargetAlsoMovedByOthersWaitsNoMore) {
    Play(10);
    // Idle only turns and bobs and never touches the scale, yet this write still ends the waiting.
    looks_->SetLocalScale(Vec3(2.0f));  // someone else places it while its steps wait
    Play(1);
    const engine::Quat after = looks_->LocalRotation();
    EXPECT_NE(after, engine::Quat(1, 0, 0, 0));
    Play(1);
    EXPECT_NE(looks_->LocalRotation(), after) << "made every frame from then on";
}

TEST_F(MotionAnimatorTest, UnknownNamesAreReportedOnceAndChangeNothing) {
    SceneObject* car = Build(kCar);
    auto* animator = car->Get<MotionAnimator>();
    animator->SetTrigger("Fly");
    animator->SetTrigger("Fly");
    // An unknown state must be turned down before the running one is switched off, which is why
    // 01_Run is still on at the end.
    animator->Play("02_Reverse");
    EXPECT_EQ(LogCount(engine::LogLevel::Error, "trigger Fly"), 1);
    EXPECT_EQ(LogCount(engine::LogLevel::Error, "state 02_Reverse"), 1);
    EXPECT_TRUE(animator->IsStateOn("01_Run"));
}

TEST_F(MotionAnimatorTest, BadMotionsAreLeftOutWithALine) {
    // One unknown motion, one with text where a number belongs, and one good one. The first two
    // each leave a line in the log, and the state still exists.
    Build(R"({"name": "Odd", "components": [ {"type": "MotionAnimator",
        "States": { "A": [ {"motion": "wobble"}, {"motion": "spin", "speed": "fast"}, {"motion": "spin"} ] } } ]})");
    EXPECT_GT(LogCount(engine::LogLevel::Error, "unknown motion 'wobble'"), 0);
    EXPECT_GT(LogCount(engine::LogLevel::Error, "wrong kind"), 0);
    EXPECT_TRUE(World().FindByName("Odd")->Get<MotionAnimator>()->HasState("A"));
}

}  // namespace
