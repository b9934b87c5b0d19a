// Transforms set by code and by the simulation agree: code moves bodies and volumes (dynamic ones
// are teleported, kinematic ones followed), the simulation moves objects; the game clock drives
// it all, and the same run gives the same result.

#include "PhysicsFixture.h"

#include "engine/core/Random.h"

namespace physics_tests {
namespace {

// Builds small scenes through the fixture, changes transforms or the clock between steps, then
// compares positions, queries and recorded contact events. Steps counts fixed simulation steps and
// Play counts rendered frames, so only the tests that use Play depend on the clock's scale.
// Contact events appear after a step has run, which is why each move is followed by Steps before
// the recorders are read. The last test plays one seeded scene twice and compares the results
// exactly.
class TransformSyncTest : public PhysicsTest {};

TEST_F(TransformSyncTest, SettingTheTransformOfADynamicBodyTeleportsItAndKeepsItsVelocity) {
    SceneObject* ball = Ball("Ball", Vec3(0, 10, 0), Vec3(0), /*gravity=*/true);
    Steps(10);
    const Vec3 velocity = ball->Get<engine::PhysicsBody>()->Velocity();
    ASSERT_LT(velocity.y, -1.0f);

    ball->SetPosition(Vec3(5, 20, 0));
    // A query straight after the move already finds the ball at its new place.
    const auto hit = Physics().SweepBox(Vec3(5, 30, 0), Vec3(0.25f), Vec3(0, -1, 0), 20);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->object, ball);
    // The sweep starts 10 above the ball's centre; taking off the ball's radius of 0.5 and the
    // box's half height of 0.25 leaves 9.25.
    EXPECT_NEAR(hit->distance, 30 - 20 - 0.5f - 0.25f, 0.05f);

    Steps(1);
    EXPECT_NEAR(ball->Position().x, 5, 1e-5f);
    const float dt = engine::Time::kFixedStep;
    // Gravity is added to the velocity first and the new velocity then moves the ball. Using the
    // old velocity would miss by 9.81 * dt * dt, and a velocity reset by the teleport would miss
    // by more; both exceed the tolerance.
    EXPECT_NEAR(ball->Position().y, 20 + (velocity.y - 9.81f * dt) * dt, 1e-4f) << "fell on from there";
}

TEST_F(TransformSyncTest, AChildVolumeOfAKinematicParentMovedByCodeTriggers) {
    SceneObject* post = Box("Post", Vec3(3, 0, 0), Vec3(1, 1, 1));
    SceneObject* carrier = World().CreateObject("Carrier");
    carrier->Add<engine::PhysicsBody>()->SetKinematic(true);
    SceneObject* sensor = World().CreateObject("Sensor", carrier);
    sensor->SetLocalPosition(Vec3(0, 0, 3));
    auto* sphere = sensor->Add<engine::SphereVolume>();
    sphere->SetIsTrigger(true);
    // The returned recorders are dropped here: the calls make sure both hand-built objects are
    // recording before the first step.
    RecorderOf(carrier);
    RecorderOf(sensor);
    Steps(3);
    EXPECT_TRUE(RecorderOf(post)->events.empty()) << "the sensor starts away from the post";

    // A quarter turn about y takes the sensor's local (0, 0, 3) to (3, 0, 0), the post's position.
    // Only the parent is touched, so the child's volume has to follow through the hierarchy.
    carrier->SetEulerAngles(Vec3(0, 90, 0));  // turns the sensor onto the post
    ASSERT_LT(glm::distance(sensor->Position(), post->Position()), 0.01f);
    Steps(2);
    // The post is told of the sensor, the object that owns the volume, and not of the carrier that
    // owns the body. A count of 1 after two steps also shows that entering isn't repeated.
    EXPECT_EQ(RecorderOf(post)->Count("enter", sensor), 1);
    EXPECT_EQ(RecorderOf(sensor)->Count("enter", post), 1);
    EXPECT_EQ(RecorderOf(carrier)->Count("enter", post), 1) << "the body's object hears it too";

    carrier->SetPosition(Vec3(0, 10, 0));
    Steps(2);
    EXPECT_EQ(RecorderOf(post)->Count("left", sensor), 1);
    EXPECT_EQ(RecorderOf(carrier)->Count("left", post), 1);
    // The carrier keeps its turn, so the sensor belongs at (3, 10, 0). The comparison is exact
    // because nothing but the hierarchy may place it.
    EXPECT_EQ(sensor->Position(), carrier->TransformPoint(Vec3(0, 0, 3)))
        << "the simulation does not move it";
}

TEST_F(TransformSyncTest, MovingAStaticVolumeByCodeMovesItInTheWorld) {
    SceneObject* gate = Box("Gate", Vec3(0, 0, 50), Vec3(4, 4, 1), /*trigger=*/true);
    SceneObject* ball = Ball("Ball", Vec3(0, 0, 0), Vec3(0));
    Steps(2);
    EXPECT_TRUE(RecorderOf(ball)->events.empty());
    // The gate now spans z from 0 to 1 and the ball reaches from -0.5 to 0.5, so they overlap
    // without the ball moving and a single step must report it.
    gate->SetPosition(Vec3(0, 0, 0.5f));
    Steps(1);
    EXPECT_EQ(RecorderOf(ball)->Count("enter", gate), 1);
}

TEST_F(TransformSyncTest, TimeScaleZeroStopsTheSimulation) {
    SceneObject* ball = Ball("Ball", Vec3(0, 10, 0), Vec3(1, 0, 0), /*gravity=*/true);
    Play(10);  // ordinary frames of a 60th of a second
    const Vec3 before = ball->Position();
    const int steps = Physics().StepCount();
    // Without a step having run, the unchanged count below would prove nothing. This is also the
    // last check that can end the test early, so the scale set to 0 next is put back to 1 even
    // when a later check fails.
    ASSERT_GT(steps, 0);
    engine::Time::SetScale(0);
    Play(30);
    EXPECT_EQ(Physics().StepCount(), steps);
    EXPECT_EQ(ball->Position(), before);
    engine::Time::SetScale(1);
    Play(3);
    EXPECT_GT(Physics().StepCount(), steps);
    EXPECT_NE(ball->Position(), before);
}

// A busy little scene: balls falling onto turned boxes and each other, and a kinematic sweeper.
std::vector<Vec3> RunBusyScene(engine::Runtime& world, const std::function<void(int)>& play) {
    std::vector<SceneObject*> balls;
    // Heights run from 2 to 14.1 in steps of 1.1, more than the 0.8 diameter, so no two balls
    // overlap at the start whatever x and z are drawn. The draws share one random sequence: adding
    // or reordering one changes everything placed after it.
    for (int i = 0; i < 12; ++i) {
        SceneObject* ball = world.CreateObject("Ball");
        ball->SetPosition(
            Vec3(engine::Random::Range(-2.0f, 2.0f), 2 + i * 1.1f, engine::Random::Range(-2.0f, 2.0f)));
        ball->Add<engine::PhysicsBody>()->SetMass(engine::Random::Range(0.5f, 3.0f));
        ball->Add<engine::SphereVolume>()->SetRadius(0.4f);
        balls.push_back(ball);
    }
    for (int i = 0; i < 6; ++i) {
        SceneObject* step = world.CreateObject("Step");
        step->SetPosition(Vec3(engine::Random::Range(-3.0f, 3.0f), engine::Random::Range(-1.0f, 1.0f), 0));
        step->SetEulerAngles(
            Vec3(engine::Random::Range(-30.0f, 30.0f), engine::Random::Range(0.0f, 90.0f), 0));
        step->Add<engine::BoxVolume>()->SetSize(Vec3(3, 0.5f, 3));
    }
    SceneObject* floor = world.CreateObject("Floor");
    floor->SetPosition(Vec3(0, -3, 0));
    floor->Add<engine::BoxVolume>()->SetSize(Vec3(40, 1, 40));
    SceneObject* sweeper = world.CreateObject("Sweeper");
    sweeper->SetPosition(Vec3(-8, -2, 0));
    sweeper->Add<engine::PhysicsBody>()->SetKinematic(true);
    sweeper->Add<engine::CapsuleVolume>()->SetAxis(2);
    for (int frame = 0; frame < 240; ++frame) {
        // The sweeper is moved before the frame is played, so the frame already sees its new
        // place. Over 240 frames, 4 seconds, it goes from x = -8 to about 8.7, just above the
        // floor's top at -2.5.
        sweeper->SetPosition(Vec3(-8 + frame * 0.07f, -2, 0));
        play(1);
    }
    std::vector<Vec3> positions;
    for (SceneObject* ball : balls)
        positions.push_back(ball->Position());
    return positions;
}

TEST_F(TransformSyncTest, TwoIdenticalRunsGiveIdenticalPositions) {
    std::vector<std::vector<Vec3>> runs;
    for (int run = 0; run < 2; ++run) {
        Fresh();
        // Both runs must start from the same seed, set before the scene makes its first draw. The
        // positions come back as copies, so the first run's results outlast its world.
        engine::Random::Seed(7);
        runs.push_back(RunBusyScene(World(), [this](int frames) { Play(frames); }));
    }
    ASSERT_EQ(runs[0].size(), runs[1].size());
    float moved = 0;
    for (size_t i = 0; i < runs[0].size(); ++i) {
        EXPECT_EQ(runs[0][i], runs[1][i]) << "ball " << i;  // bit for bit
        // Repeats the start height given in RunBusyScene, and has to change with it. Ball 0 starts
        // at 2 and can sink about 4.1 before it rests on the floor, so the limit of 3 below is
        // within reach; two scenes that never moved would otherwise pass as identical.
        moved = std::max(moved, std::abs(runs[0][i].y - (2 + i * 1.1f)));
    }
    EXPECT_GT(moved, 3.0f) << "the scene did something";
}

}  // namespace
}  // namespace physics_tests
