// Leaving out the triangles hidden inside other parts: what lies wholly inside a closed convex
// shape goes, what shows even in part stays, and shapes without an inside hide nothing.

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include <ostream>
#include <string>
#include <vector>

#include "engine/render/MeshGenerator.h"
#include "engine/render/MeshTrim.h"

namespace engine {
namespace {

// A hider at `position`, scaled and turned about z by `rollDegrees`, against a mesh at the origin.
MeshHider Placed(const MeshDesc& mesh, const Vec3& position, const Vec3& scale = Vec3(1.0f),
                 float rollDegrees = 0.0f) {
    const Mat4 placement = glm::translate(Mat4(1.0f), position) *
                           glm::rotate(Mat4(1.0f), glm::radians(rollDegrees), Vec3(0.0f, 0.0f, 1.0f)) *
                           glm::scale(Mat4(1.0f), scale);
    return MeshHider{mesh, glm::inverse(placement)};
}

int Triangles(const MeshData& mesh) {
    return static_cast<int>(mesh.indices.size() / 3);
}

struct HiderCase {
    std::string name;
    MeshDesc hider;
};

void PrintTo(const HiderCase& c, std::ostream* os) {
    *os << c.name;
}

class EachClosedShape : public testing::TestWithParam<HiderCase> {};

TEST_P(EachClosedShape, HidesAWholeBallInsideItAndNothingOfABallBeside) {
    const MeshData ball = MeshGenerator::Sphere(0.2f, 12, 8);
    int removed = -1;
    EXPECT_TRUE(MeshTrim::Trim(ball, {Placed(GetParam().hider, Vec3(0.0f))}, &removed).indices.empty());
    EXPECT_EQ(removed, Triangles(ball));

    const MeshData beside =
        MeshTrim::Trim(ball, {Placed(GetParam().hider, Vec3(0.0f, 0.0f, 1.3f))}, &removed);
    EXPECT_EQ(removed, 0);
    EXPECT_EQ(beside.indices, ball.indices);
}

INSTANTIATE_TEST_SUITE_P(Shapes, EachClosedShape,
                         testing::Values(HiderCase{"Box", MeshDesc::Box(Vec3(2.0f))},
                                         HiderCase{"Sphere", MeshDesc::Sphere(1.0f, 8, 6)},
                                         HiderCase{"Cylinder", MeshDesc::Cylinder(1.0f, 2.0f, 8)},
                                         HiderCase{"Cone", MeshDesc::Cone(1.5f, 3.0f, 8)}),
                         [](const testing::TestParamInfo<HiderCase>& info) { return info.param.name; });

TEST(MeshTrimTest, ShapesWithoutAnInsideOrSquashedFlatHideNothing) {
    const MeshData ball = MeshGenerator::Sphere(0.2f, 12, 8);
    for (const MeshHider& hider :
         {Placed(MeshDesc::Torus(0.25f, 0.3f, 16, 8), Vec3(0.0f)),
          Placed(MeshDesc::Plane(4.0f, 4.0f), Vec3(0.0f)),
          MeshHider{MeshDesc::Sphere(1.0f), glm::scale(Mat4(1.0f), Vec3(1.0f, 0.0f, 1.0f))}}) {
        int removed = -1;
        MeshTrim::Trim(ball, {hider}, &removed);
        EXPECT_EQ(removed, 0) << "hider shape " << static_cast<int>(hider.mesh.shape);
    }
}

TEST(MeshTrimTest, ASurfaceLyingOnTheHidersOwnIsKept) {
    // The same sphere in the same place: its faces are the hider's faces, not inside them.
    const MeshDesc sphere = MeshDesc::Sphere(1.0f, 16, 8);
    int removed = -1;
    MeshTrim::Trim(MeshGenerator::Generate(sphere), {Placed(sphere, Vec3(0.0f))}, &removed);
    EXPECT_EQ(removed, 0);
}

TEST(MeshTrimTest, OverlappingBallsLoseOnlyTheFacesInsideTheOther) {
    // Two unit balls a radius apart, the hider turned and stretched into an ellipsoid along x.
    const MeshData ball = MeshGenerator::Sphere(1.0f, 24, 16);
    const Vec3 centre(1.0f, 0.2f, 0.0f);
    const Vec3 stretch(1.2f, 0.8f, 1.0f);
    const MeshHider hider = Placed(MeshDesc::Sphere(1.0f, 24, 16), centre, stretch, 20.0f);
    int removed = 0;
    const MeshData trimmed = MeshTrim::Trim(ball, {hider}, &removed);
    ASSERT_GT(removed, Triangles(ball) / 8);
    EXPECT_LT(removed, Triangles(ball) / 2);
    EXPECT_EQ(Triangles(trimmed), Triangles(ball) - removed);
    EXPECT_LT(trimmed.vertices.size(), ball.vertices.size()) << "vertices only dropped faces used go too";
    // How far inside the true ellipsoid a point of the original mesh lies: 1 on its surface.
    auto reach = [&](const Vec3& point) { return glm::length(Vec3(hider.toHider * Vec4(point, 1.0f))); };
    // The hider as drawn (24 x 16 faces) holds every point within 0.98 of its surface's reach, so a
    // triangle with all three corners that deep had to go, and none that reaches outside may.
    for (size_t i = 0; i + 2 < trimmed.indices.size(); i += 3) {
        float deepest = 0.0f;
        for (size_t k = 0; k < 3; ++k) {
            ASSERT_LT(trimmed.indices[i + k], trimmed.vertices.size());
            deepest = std::max(deepest, reach(trimmed.vertices[trimmed.indices[i + k]].position));
        }
        EXPECT_GT(deepest, 0.98f) << "a triangle wholly inside the hider was kept";
    }
    int dropped = 0;
    for (size_t i = 0; i + 2 < ball.indices.size(); i += 3) {
        const Vec3 a = ball.vertices[ball.indices[i]].position;
        const Vec3 b = ball.vertices[ball.indices[i + 1]].position;
        const Vec3 c = ball.vertices[ball.indices[i + 2]].position;
        if (std::max({reach(a), reach(b), reach(c)}) >= 1.0f)
            continue;
        ++dropped;
    }
    EXPECT_LE(removed, dropped) << "only triangles inside the true ellipsoid may go";
}

TEST(MeshTrimTest, ATriangleGoesOnlyWhenOneHiderHoldsAllItsCorners) {
    // Two boxes side by side hold the ball's two halves between them, but no triangle whose corners
    // lie in both is wholly inside either, so the ones crossing the seam stay.
    const MeshData ball = MeshGenerator::Sphere(0.5f, 16, 8);
    int removed = 0;
    const MeshData trimmed = MeshTrim::Trim(ball,
                                            {Placed(MeshDesc::Box(Vec3(2.0f)), Vec3(-0.999f, 0.0f, 0.0f)),
                                             Placed(MeshDesc::Box(Vec3(2.0f)), Vec3(0.999f, 0.0f, 0.0f))},
                                            &removed);
    EXPECT_GT(removed, 0);
    EXPECT_FALSE(trimmed.indices.empty());
    for (const Vertex& v : trimmed.vertices)
        EXPECT_LT(std::fabs(v.position.x), 0.25f) << "only the seam's triangles are left";
}

}  // namespace
}  // namespace engine
