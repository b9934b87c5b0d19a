// Bodies that slide on solids and held velocities: a body driven into a wall every step gets round
// it instead of pressing on it for ever, and a velocity held by code gives the same flight whatever
// the frame length.

#include <cmath>

#include "PhysicsFixture.h"

namespace physics_tests {
namespace {

using engine::PhysicsBody;

constexpr int kStepsPerSecond = 50;

class SlideTest : public PhysicsTest {
protected:
    // A gravity-free ball that holds `velocity` and slides on solids when `slides`.
    PhysicsBody* Glider(const Vec3& position, const Vec3& velocity, bool slides = true) {
        SceneObject* ball = Ball("Glider", position, Vec3(0));
        auto* body = ball->Get<PhysicsBody>();
        body->SetSlidesOnSolids(slides);
        body->SetFreezeRotation(true);
        body->HoldVelocity(velocity);
        return body;
    }
    static Vec3 Where(PhysicsBody* body) { return body->Object()->Position(); }
};

TEST_F(SlideTest, ABodyDrivenHeadOnIntoAWallGetsRoundItByTheNearerEdge) {
    // The wall spans x -5 … 5 and z 9 … 11; the glider flies along +z at 20 per second.
    struct Case {
        float x;
        float side;  // the edge it should pass by
    };
    for (const Case& c : {Case{1.5f, 1}, Case{-2.5f, -1}, Case{4.0f, 1}}) {
        SCOPED_TRACE(c.x);
        Fresh();
        Box("Wall", Vec3(0, 0, 10), Vec3(10, 10, 2));
        PhysicsBody* glider = Glider(Vec3(c.x, 0, 0), Vec3(0, 0, 20));
        // Half a second to the wall, less than half a second along it, and on.
        for (int step = 0; step < 3 * kStepsPerSecond / 2; ++step) {
            Steps(1);
            const Vec3 at = Where(glider);
            if (std::fabs(at.x) < 5.0f) {
                ASSERT_LT(at.z, 9.0f) << "never into the wall, step " << step;
            }
        }
        EXPECT_GT(Where(glider).z, 11.0f) << "past the wall";
        EXPECT_GT(Where(glider).x * c.side, 5.0f) << "by the nearer edge";
    }
}

TEST_F(SlideTest, ABodyThatDoesNotSlideStaysPressedOnTheWall) {
    Box("Wall", Vec3(0, 0, 10), Vec3(10, 10, 2));
    PhysicsBody* glider = Glider(Vec3(1.5f, 0, 0), Vec3(0, 0, 20), /*slides=*/false);
    Steps(3 * kStepsPerSecond);
    EXPECT_LT(Where(glider).z, 9.0f);
    EXPECT_NEAR(Where(glider).x, 1.5f, 0.5f);
}

TEST_F(SlideTest, AGlancingBodySlidesAlongTheWallAndLosesSomeSpeed) {
    // A wall along z at x = 10 (its face at x = 9); the glider heads into it at 45 degrees.
    Box("Wall", Vec3(10, 0, 50), Vec3(2, 10, 100));
    const float speed = 20;
    PhysicsBody* glider = Glider(Vec3(7, 0, 0), Vec3(speed, 0, speed));
    Steps(kStepsPerSecond / 2);
    const Vec3 before = Where(glider);
    Steps(kStepsPerSecond);
    const Vec3 after = Where(glider);
    EXPECT_LT(after.x, 9.0f) << "it stays on its side of the wall";
    const float along = after.z - before.z;
    EXPECT_GT(along, speed * 0.7f) << "it slides on along the wall";
    EXPECT_LT(along, speed) << "but slower than it was driven";
}

TEST_F(SlideTest, ABodyPressedOnTheFloorSlidesForward) {
    Box("Floor", Vec3(0, -1, 50), Vec3(20, 2, 200));
    PhysicsBody* glider = Glider(Vec3(0, 0.6f, 0), Vec3(0, -3, 20));
    Steps(2 * kStepsPerSecond);
    EXPECT_GT(Where(glider).z, 30.0f);
    EXPECT_GT(Where(glider).y, 0.3f) << "on the floor, not through it";
}

TEST_F(SlideTest, AHeldVelocityFliesTheSameWithLongAndShortFrames) {
    // Each frame of a tenth of a second holds five fixed steps. Between two holds a contact or a
    // one-step write changes the motion of one step only, whatever the frame length.
    auto fly = [this](float frameSeconds) {
        Fresh();
        engine::HeadlessRunner runner(World(), frameSeconds);
        PhysicsBody* glider = Glider(Vec3(0), Vec3(0, 1, 10), /*slides=*/false);
        glider->SetVelocity(Vec3(0, 0, 60));  // for the next step only
        const int frames = static_cast<int>(std::lround(1.0f / frameSeconds));
        for (int i = 0; i < frames; ++i) {
            glider->HoldVelocity(Vec3(0, 1, 10));
            runner.Play(1);
        }
        return Where(glider);
    };
    const Vec3 long_ = fly(0.1f);
    const Vec3 short_ = fly(engine::Time::kFixedStep);
    EXPECT_NEAR(long_.z, short_.z, 1e-3f);
    EXPECT_NEAR(long_.y, short_.y, 1e-3f);
}

TEST_F(SlideTest, WritesDuringAHoldLastOneStepAndReleaseEndsTheHold) {
    PhysicsBody* glider = Glider(Vec3(0), Vec3(0, 0, 10), /*slides=*/false);
    Steps(1);
    glider->SetVelocity(Vec3(0, 0, 100));
    EXPECT_EQ(glider->Velocity(), Vec3(0, 0, 100)) << "what the next step starts from";
    const float z0 = Where(glider).z;
    Steps(1);
    const float z1 = Where(glider).z;
    Steps(1);
    const float z2 = Where(glider).z;
    EXPECT_NEAR(z1 - z0, 100 * engine::Time::kFixedStep, 1e-3f);
    EXPECT_NEAR(z2 - z1, 10 * engine::Time::kFixedStep, 1e-3f);
    glider->ReleaseVelocity();
    EXPECT_FALSE(glider->HoldsVelocity());
    glider->SetVelocity(Vec3(0, 0, 30));
    Steps(2);
    EXPECT_NEAR(Where(glider).z - z2, 2 * 30 * engine::Time::kFixedStep, 1e-3f) << "free again";
}

}  // namespace
}  // namespace physics_tests
