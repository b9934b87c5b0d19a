/*
 * Checks how Camera turns world points into screen points and how its rotation yields a basis. The
 * parameterised test looks only at which side of the screen centre a point lands on. The plain
 * tests pin down the rest: rejection behind the camera, depth 0 at the near plane and 1 at the far
 * plane, and the top edge at half the vertical field of view. Together they fix the conventions of
 * +z forward and screen y growing upward.
 */
#include <gtest/gtest.h>

#include <ostream>

#include "engine/render/Camera.h"

namespace engine {
namespace {

struct ProjectionCase {
    const char* name;
    Vec3 point;
    int expectedSideX;  // -1 left of centre, 0 centre, +1 right
    int expectedSideY;  // -1 below, 0 centre, +1 above
};

// Lets failure messages name the case instead of dumping its bytes.
void PrintTo(const ProjectionCase& c, std::ostream* os) {
    *os << c.name;
}

class CameraProjectionTest : public ::testing::TestWithParam<ProjectionCase> {};

// Camera at (0, 4, -10) looking along +z: the engine's left-handed convention puts +x on the right.
TEST_P(CameraProjectionTest, PointsLandOnTheExpectedSide) {
    Camera camera;
    camera.position = Vec3(0.0f, 4.0f, -10.0f);
    camera.rotation = LookRotation(Vec3(0.0f, 0.0f, 1.0f), Vec3(0.0f, 1.0f, 0.0f));
    const Viewport viewport{270, 480};
    Vec3 screen;
    ASSERT_TRUE(camera.WorldToScreen(GetParam().point, viewport, &screen));
    // 135 and 240 are half of the 270 x 480 viewport, so dx and dy are offsets from the screen
    // centre.
    const float dx = screen.x - 135.0f;
    const float dy = screen.y - 240.0f;
    // Up to half a pixel either way counts as centred, which keeps rounding from turning a 0 into
    // a side.
    auto side = [](float d) { return d > 0.5f ? 1 : (d < -0.5f ? -1 : 0); };
    EXPECT_EQ(side(dx), GetParam().expectedSideX) << "screen x " << screen.x;
    EXPECT_EQ(side(dy), GetParam().expectedSideY) << "screen y " << screen.y;
    EXPECT_GT(screen.z, 0.0f);
    EXPECT_LT(screen.z, 1.0f);
}

// Sides follow from the offset to the camera at (0, 4, -10): DownRight (2, 1, 5) is 2 right, 3
// down and 15 ahead, hence 1, -1.
INSTANTIATE_TEST_SUITE_P(Points, CameraProjectionTest,
                         ::testing::Values(ProjectionCase{"Ahead", Vec3(0, 4, 10), 0, 0},
                                           ProjectionCase{"Right", Vec3(3, 4, 0), 1, 0},
                                           ProjectionCase{"Left", Vec3(-3, 4, 0), -1, 0},
                                           ProjectionCase{"Up", Vec3(0, 7, 0), 0, 1},
                                           ProjectionCase{"DownRight", Vec3(2, 1, 5), 1, -1}),
                         [](const ::testing::TestParamInfo<ProjectionCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(CameraTest, PointsBehindAreRejected) {
    Camera camera;
    camera.position = Vec3(0.0f, 0.0f, 0.0f);
    Vec3 screen;
    // The rotation is left at its default, which looks along +z, so this point is behind and the
    // mirrored one is ahead.
    EXPECT_FALSE(camera.WorldToScreen(Vec3(0.0f, 0.0f, -5.0f), Viewport{100, 100}, &screen));
    EXPECT_TRUE(camera.WorldToScreen(Vec3(0.0f, 0.0f, 5.0f), Viewport{100, 100}, &screen));
}

TEST(CameraTest, DepthGrowsWithDistanceAndSpansNearToFar) {
    Camera camera;
    camera.nearPlane = 1.0f;
    camera.farPlane = 100.0f;
    const Viewport viewport{100, 100};
    Vec3 nearPoint, midPoint, farPoint;
    ASSERT_TRUE(camera.WorldToScreen(Vec3(0, 0, 1.0f), viewport, &nearPoint));
    ASSERT_TRUE(camera.WorldToScreen(Vec3(0, 0, 10.0f), viewport, &midPoint));
    ASSERT_TRUE(camera.WorldToScreen(Vec3(0, 0, 100.0f), viewport, &farPoint));
    EXPECT_NEAR(nearPoint.z, 0.0f, 1e-4f);
    EXPECT_NEAR(farPoint.z, 1.0f, 1e-4f);
    EXPECT_GT(midPoint.z, nearPoint.z);
    EXPECT_LT(midPoint.z, farPoint.z);
}

TEST(CameraTest, VerticalFieldOfViewMapsToTheScreenEdge) {
    // A point 30 degrees above the view axis sits on the top edge with a 60 degree field of view,
    // whatever the aspect ratio.
    for (const Viewport& viewport : {Viewport{270, 480}, Viewport{1280, 720}}) {
        Camera camera;
        camera.verticalFovDegrees = 60.0f;
        Vec3 screen;
        // tan 30 is about 0.577, so the point is 5.77 up at depth 10, right on the upper edge of
        // the view.
        const float t = std::tan(glm::radians(30.0f));
        ASSERT_TRUE(camera.WorldToScreen(Vec3(0.0f, 10.0f * t, 10.0f), viewport, &screen));
        EXPECT_NEAR(screen.y, static_cast<float>(viewport.height), 0.01f);
        EXPECT_NEAR(screen.x, viewport.width * 0.5f, 0.01f);
    }
}

TEST(CameraTest, BasisFollowsTheRotation) {
    Camera camera;
    // A 90 degree turn about y carries +z to +x and +x to -z, and leaves up alone.
    camera.rotation = QuatFromEuler(Vec3(0.0f, 90.0f, 0.0f));  // heading right
    EXPECT_NEAR(glm::distance(camera.Forward(), Vec3(1, 0, 0)), 0.0f, 1e-5f);
    EXPECT_NEAR(glm::distance(camera.Right(), Vec3(0, 0, -1)), 0.0f, 1e-5f);
    EXPECT_NEAR(glm::distance(camera.Up(), Vec3(0, 1, 0)), 0.0f, 1e-5f);
}

}  // namespace
}  // namespace engine
