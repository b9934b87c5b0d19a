// Triggers: a ball flying through a gate reports entering, staying and leaving exactly once per
// step and passage, on both sides, and is never pushed.

#include <cmath>

#include "PhysicsFixture.h"

namespace physics_tests {
namespace {

class TriggerTest : public PhysicsTest {};

struct PassageCase {
    const char* what;
    float speed;  // m/s along z
    float depth;  // of the gate along z
};

// The steps of one side of a passage: entered once, one stay for every step strictly between
// entering and leaving, left once.
void ExpectOnePassage(const ContactRecorder& recorder, const SceneObject* other) {
    ASSERT_EQ(recorder.Count("enter", other), 1);
    ASSERT_EQ(recorder.Count("left", other), 1);
    const int entered = recorder.StepsOf("enter")[0];
    const int left = recorder.StepsOf("left")[0];
    std::vector<int> expectedStays;
    for (int step = entered + 1; step < left; ++step)
        expectedStays.push_back(step);
    EXPECT_EQ(recorder.StepsOf("staying"), expectedStays);
    EXPECT_EQ(recorder.Count("begin") + recorder.Count("stay") + recorder.Count("end"), 0)
        << "a trigger pair reports no solid contact";
}

TEST_F(TriggerTest, PassageReportsEnterStayAndLeaveOncePerStep) {
    const PassageCase cases[] = {
        {"slow through a thin gate", 5.0f, 1.0f},
        {"fast through a very thin gate", 15.0f, 0.2f},
        {"slow through a deep gate", 3.0f, 4.0f},
    };
    for (const PassageCase& c : cases) {
        SCOPED_TRACE(c.what);
        Fresh();
        const float radius = 0.5f;
        SceneObject* gate = Box("Gate", Vec3(0, 0, 10), Vec3(6, 6, c.depth), /*trigger=*/true);
        SceneObject* ball =
            Ball("Ball", Vec3(0.3f, -0.2f, 0.05f), Vec3(0, 0, c.speed), false, radius);  // off the step grid
        const float travel = 10 + c.depth / 2 + radius + 2;
        Steps(static_cast<int>(std::ceil(travel / (c.speed * engine::Time::kFixedStep))));

        ExpectOnePassage(*RecorderOf(gate), ball);
        ExpectOnePassage(*RecorderOf(ball), gate);
        if (RecorderOf(ball)->Count("enter") != 1 || RecorderOf(ball)->Count("left") != 1)
            continue;
        EXPECT_EQ(RecorderOf(gate)->First("enter")->otherVolume, ball->Get<engine::SphereVolume>());
        // The pair overlaps over depth + 2 radius of travel; the step count may round either way.
        const float stepsInside = (c.depth + 2 * radius) / (c.speed * engine::Time::kFixedStep);
        const int measured = RecorderOf(ball)->StepsOf("left")[0] - RecorderOf(ball)->StepsOf("enter")[0];
        EXPECT_NEAR(measured, stepsInside, 1.0f);
        EXPECT_EQ(ball->Get<engine::PhysicsBody>()->Velocity(), Vec3(0, 0, c.speed)) << "triggers never push";
        EXPECT_GT(ball->Position().z, 10 + c.depth / 2 + radius);
    }
}

TEST_F(TriggerTest, EachPassageThroughTheSameGateIsReportedAgain) {
    SceneObject* gate = Box("Gate", Vec3(0, 0, 5), Vec3(4, 4, 1), /*trigger=*/true);
    SceneObject* ball = Ball("Ball", Vec3(0, 0, 0), Vec3(0, 0, 10));
    auto* body = ball->Get<engine::PhysicsBody>();
    Steps(60);  // through the gate to z = 12
    body->SetVelocity(Vec3(0, 0, -10));
    Steps(60);  // and back to z = 0
    ContactRecorder* recorder = RecorderOf(gate);
    EXPECT_EQ(recorder->Count("enter", ball), 2);
    EXPECT_EQ(recorder->Count("left", ball), 2);
    std::vector<std::string> order;
    for (const ContactEvent& e : recorder->events) {
        if (e.kind != "staying")
            order.push_back(e.kind);
    }
    EXPECT_EQ(order, (std::vector<std::string>{"enter", "left", "enter", "left"}));
}

TEST_F(TriggerTest, TwoStaticVolumesNeverReport) {
    SceneObject* gate = Box("Gate", Vec3(0, 0, 0), Vec3(4, 4, 4), /*trigger=*/true);
    SceneObject* wall = Box("Wall", Vec3(0, 0, 0), Vec3(1, 1, 1));
    SceneObject* sensor = Box("Sensor", Vec3(0.5f, 0, 0), Vec3(1, 1, 1), /*trigger=*/true);
    Steps(5);
    EXPECT_TRUE(RecorderOf(gate)->events.empty());
    EXPECT_TRUE(RecorderOf(wall)->events.empty());
    EXPECT_TRUE(RecorderOf(sensor)->events.empty());
}

TEST_F(TriggerTest, KinematicBodiesEnterTriggersButMakeNoSolidContacts) {
    SceneObject* gate = Box("Gate", Vec3(0, 0, 0), Vec3(4, 4, 4), /*trigger=*/true);
    SceneObject* wall = Box("Wall", Vec3(0, 0, 3), Vec3(2, 2, 2));
    SceneObject* carrier = World().CreateObject("Carrier");
    carrier->SetPosition(Vec3(0, 0, 1.5f));
    carrier->Add<engine::PhysicsBody>()->SetKinematic(true);
    carrier->Add<engine::SphereVolume>()->SetRadius(1);
    RecorderOf(carrier);
    Steps(3);
    EXPECT_EQ(RecorderOf(gate)->Count("enter", carrier), 1);
    EXPECT_EQ(RecorderOf(carrier)->Count("enter", gate), 1);
    EXPECT_EQ(RecorderOf(carrier)->Count("begin"), 0) << "kinematic against static: nothing to report";
    EXPECT_TRUE(RecorderOf(wall)->events.empty());
}

}  // namespace
}  // namespace physics_tests
