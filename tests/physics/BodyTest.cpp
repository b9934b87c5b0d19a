// Bodies: kinematic and dynamic, impulses against velocity changes, forces, drag, and the template
// fields with their fallbacks for bad values.

#include <cmath>

#include "PhysicsFixture.h"
#include "engine/core/Resources.h"

namespace physics_tests {
namespace {

using engine::LogLevel;
using engine::PhysicsBody;

// Checks how a body's velocity and position answer to kinematic mode, impulses, velocity changes,
// forces and drag, and how template text fills the body and its volume. Each test builds its
// objects through the fixture, steps the world in fixed steps and compares the result with a
// closed formula or an exact value. Pushes are made between calls to Steps, since the tests
// separate what a push does at once from what the next step makes of it. The last test feeds bad
// template values and reads the log as well.
class BodyTest : public PhysicsTest {
protected:
    // A gravity-free ball of the given mass, already in the world.
    PhysicsBody* FloatingBall(const std::string& name, float mass, const Vec3& position) {
        // Ball leaves gravity off unless asked, so a velocity read later comes from the test's own
        // pushes.
        SceneObject* ball = Ball(name, position, Vec3(0));
        PhysicsBody* body = ball->Get<PhysicsBody>();
        body->SetMass(mass);
        return body;
    }
};

TEST_F(BodyTest, AKinematicBodyStaysPutUnderGravityAndImpulsesAndFallsWhenMadeDynamic) {
    SceneObject* ball = Ball("Ball", Vec3(0, 5, 0), Vec3(0), /*gravity=*/true);
    PhysicsBody* body = ball->Get<PhysicsBody>();
    body->SetKinematic(true);
    // These steps run before the pushes, so the body is pushed while the world is already stepping
    // it as kinematic.
    Steps(2);
    body->AddImpulse(Vec3(0, 10, 0));
    body->AddVelocityChange(Vec3(3, 0, 0));
    body->SetVelocity(Vec3(0, 0, 7));
    // All four ways to move a body are tried together; one that got through would shift the ball
    // during the 30 steps and break the exact comparison.
    body->AddForce(Vec3(0, 100, 0));
    Steps(30);
    EXPECT_EQ(ball->Position(), Vec3(0, 5, 0));

    ball->SetPosition(Vec3(2, 6, 0));
    Steps(10);
    EXPECT_EQ(ball->Position(), Vec3(2, 6, 0)) << "moves only with its transform";

    body->SetKinematic(false);
    constexpr int kFallSteps = 25;
    // 25 steps of 0.02 s make half a second of falling from y = 6, the height set while the body
    // was kinematic.
    Steps(kFallSteps);
    // Bullet's integration: the velocity grows first, then moves the body, each step.
    const float dt = engine::Time::kFixedStep;
    // After step n the speed is g·dt·n, so the drop is g·dt² times 1 + 2 + … + 25 = 325. With dt =
    // 0.02 that gives 9.81 × 0.0004 × 325, about 1.275, and the ball ends near y = 4.725.
    const float expectedDrop = 9.81f * dt * dt * kFallSteps * (kFallSteps + 1) / 2;
    EXPECT_NEAR(6 - ball->Position().y, expectedDrop, 0.01f);
    // Expected is -4.905, from gravity alone. An upward impulse or force kept from the kinematic
    // phase would show up here.
    EXPECT_NEAR(body->Velocity().y, -9.81f * dt * kFallSteps, 1e-3f);
    // Had the earlier change of 3 along x been stored, half a second would have carried the ball
    // 1.5 sideways.
    EXPECT_NEAR(ball->Position().x, 2, 1e-5f);
}

TEST_F(BodyTest, ABodyMadeKinematicInFlightKeepsItsPose) {
    SceneObject* ball = Ball("Ball", Vec3(0, 0, 0), Vec3(0, 0, 10));
    Steps(7);
    const Vec3 where = ball->Position();
    // Seven steps at speed 10 cover about 1.4, which proves the ball was in flight; without this
    // the test could pass on a ball that never moved.
    ASSERT_GT(where.z, 1.0f);
    ball->Get<PhysicsBody>()->SetKinematic(true);
    Steps(10);
    EXPECT_EQ(ball->Position(), where);
}

// The same two pushes are given at mass 1 and mass 4. The impulse of 8 gives a speed of 8, then 2,
// while the change of 2 gives 2 both times.
TEST_F(BodyTest, AVelocityChangeIgnoresTheMassAndAnImpulseDoesNot) {
    const Vec3 impulse(0, 0, 8);
    const Vec3 change(2, 0, 0);
    const float masses[] = {1.0f, 4.0f};
    for (float mass : masses) {
        SCOPED_TRACE(mass);
        Fresh();
        PhysicsBody* pushed = FloatingBall("Pushed", mass, Vec3(-5, 0, 0));
        PhysicsBody* nudged = FloatingBall("Nudged", mass, Vec3(5, 0, 0));
        // One step first, so the pushes meet bodies the world already runs; the next test covers
        // pushes made before any step.
        Steps(1);
        pushed->AddImpulse(impulse);
        nudged->AddVelocityChange(change);
        // Read without a step in between: a push must be visible in Velocity() at once.
        EXPECT_EQ(pushed->Velocity(), impulse / mass);
        EXPECT_EQ(nudged->Velocity(), change);
        const Vec3 pushedFrom = pushed->Object()->Position();
        const Vec3 nudgedFrom = nudged->Object()->Position();
        Steps(10);
        const float seconds = 10 * engine::Time::kFixedStep;
        // Ten steps last 0.2 s, so at mass 4 the pushed ball should move 2 × 0.2 = 0.4 along z.
        // This shows that the motion follows the velocity reported above.
        EXPECT_LT(glm::distance(pushed->Object()->Position(), pushedFrom + impulse / mass * seconds), 1e-4f);
        EXPECT_LT(glm::distance(nudged->Object()->Position(), nudgedFrom + change * seconds), 1e-4f);
    }
}

TEST_F(BodyTest, ChangesMadeBeforeTheBodyJoinsTheWorldAreKept) {
    PhysicsBody* body = FloatingBall("Early", 2.0f, Vec3(0));
    body->AddImpulse(Vec3(0, 0, 4));
    body->AddVelocityChange(Vec3(1, 0, 0));
    // The impulse of 4 on mass 2 adds 2 along z, and the velocity change adds 1 along x whatever
    // the mass.
    EXPECT_EQ(body->Velocity(), Vec3(1, 0, 2));
    Steps(1);
    EXPECT_EQ(body->Velocity(), Vec3(1, 0, 2));
    // The first step must already move the body, by (0.02, 0, 0.04), and must not apply the early
    // pushes a second time.
    EXPECT_LT(glm::distance(body->Object()->Position(), Vec3(1, 0, 2) * engine::Time::kFixedStep), 1e-5f);
}

TEST_F(BodyTest, AForceActsDuringTheNextStepOnly) {
    PhysicsBody* body = FloatingBall("Ball", 2.0f, Vec3(0));
    Steps(1);
    body->AddForce(Vec3(0, 0, 10));
    Steps(1);
    // 10 / 2 is an acceleration of 5, which over one step of 0.02 s gives a speed of 0.1.
    const float expected = 10 / 2.0f * engine::Time::kFixedStep;
    EXPECT_NEAR(body->Velocity().z, expected, 1e-6f);
    Steps(5);
    // With the force still acting, five more steps would have raised the speed to 0.6.
    EXPECT_NEAR(body->Velocity().z, expected, 1e-6f);
}

TEST_F(BodyTest, TemplateFieldsSetTheBodyAndItsVolume) {
    // The values are chosen so that each getter below has its own number to match, and Axis 2 lays
    // the capsule along z.
    engine::Resources::AddTemplateText("Fixture/Puck", R"({
        "name": "Puck", "layer": "Human",
        "components": [
            { "type": "PhysicsBody", "Mass": 2, "Drag": 5, "AngularDrag": 0.5, "UseGravity": false,
              "FreezeRotation": true },
            { "type": "CapsuleVolume", "Radius": 0.25, "Height": 3, "Axis": 2, "Center": [0, 1, 0] } ] })");
    SceneObject* puck = World().Instantiate("Fixture/Puck");
    ASSERT_NE(puck, nullptr);
    auto* body = puck->Get<PhysicsBody>();
    auto* capsule = puck->Get<engine::CapsuleVolume>();
    ASSERT_NE(body, nullptr);
    ASSERT_NE(capsule, nullptr);
    EXPECT_EQ(body->Mass(), 2.0f);
    EXPECT_EQ(body->Drag(), 5.0f);
    EXPECT_EQ(body->AngularDrag(), 0.5f);
    EXPECT_FALSE(body->UseGravity());
    EXPECT_TRUE(body->FreezeRotation());
    EXPECT_FALSE(body->Kinematic());
    EXPECT_EQ(capsule->Radius(), 0.25f);
    EXPECT_EQ(capsule->Height(), 3.0f);
    EXPECT_EQ(capsule->Axis(), 2);
    EXPECT_EQ(capsule->Center(), Vec3(0, 1, 0));
    EXPECT_EQ(capsule->AttachedBody(), body);
    // Valid fields must load without a word in the log, the counterpart of the bad values in the
    // next test.
    EXPECT_TRUE(log_.Lines().empty());

    // Drag takes Drag × step of the velocity away each step.
    const float start = 10;
    body->SetVelocity(Vec3(0, 0, start));
    constexpr int kSteps = 10;
    Steps(kSteps);
    // Drag 5 over 0.02 s takes a tenth off each step, so 10 × 0.9^10 leaves about 3.49. Gravity is
    // off, so nothing else changes the speed.
    EXPECT_NEAR(body->Velocity().z, start * std::pow(1 - 5 * engine::Time::kFixedStep, kSteps), 1e-3f);
    EXPECT_EQ(puck->Rotation(), engine::Quat(1, 0, 0, 0));
}

// One row of the table: the JSON of a single component with one bad field, the log text it must
// cause, and a check that reads the fallback back from the created object.
struct BadFieldCase {
    const char* what;
    const char* component;
    const char* logLine;
    std::function<bool(const SceneObject&)> fellBack;
};

TEST_F(BodyTest, BadValuesGetOneLogLineAndASafeDefault) {
    const BadFieldCase cases[] = {
        {"zero mass", R"({ "type": "PhysicsBody", "Mass": 0 })",
         "A PhysicsBody: Mass 0 should be above 0; using 1",
         [](const SceneObject& o) { return o.Get<PhysicsBody>()->Mass() == 1.0f; }},
        {"negative drag", R"({ "type": "PhysicsBody", "Drag": -2 })",
         "A PhysicsBody: Drag -2 should not be negative; using 0",
         [](const SceneObject& o) { return o.Get<PhysicsBody>()->Drag() == 0.0f; }},
        {"negative box size", R"({ "type": "BoxVolume", "Size": [2, -1, 2] })",
         "A BoxVolume: Size should be above 0 along every axis; using [1, 1, 1]",
         [](const SceneObject& o) { return o.Get<engine::BoxVolume>()->Size() == Vec3(1); }},
        {"zero sphere radius", R"({ "type": "SphereVolume", "Radius": 0 })",
         "A SphereVolume: Radius 0 should be above 0; using 0.5",
         [](const SceneObject& o) { return o.Get<engine::SphereVolume>()->Radius() == 0.5f; }},
        {"capsule axis out of range", R"({ "type": "CapsuleVolume", "Axis": 3 })",
         "A CapsuleVolume: Axis 3 should be 0 (x), 1 (y) or 2 (z); using 1",
         [](const SceneObject& o) { return o.Get<engine::CapsuleVolume>()->Axis() == 1; }},
    };
    for (const BadFieldCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The world is kept from case to case, so the log is emptied here to let the line counts
        // below speak for this case alone.
        log_.Clear();
        // The prefix opens the object and its component list and the suffix closes both, so a row
        // supplies just the component. The name "A" is what the expected log lines start with.
        engine::Resources::AddTemplateText(
            "Fixture/Bad", std::string(R"({"name": "A", "components": [ )") + c.component + "]}");
        SceneObject* object = World().Instantiate("Fixture/Bad");
        ASSERT_NE(object, nullptr);
        EXPECT_EQ(log_.Lines().size(), 1u);
        EXPECT_TRUE(log_.Contains(LogLevel::Error, c.logLine))
            << (log_.Lines().empty() ? "" : log_.Lines()[0].text);
        EXPECT_TRUE(c.fellBack(*object));
        Steps(2);  // and the world runs with it
        // Still one line after stepping: the bad value is reported at load and not again while the
        // world runs.
        EXPECT_EQ(log_.Lines().size(), 1u);
    }
}

}  // namespace
}  // namespace physics_tests
