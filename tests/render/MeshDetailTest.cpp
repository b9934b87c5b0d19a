// Coarser round meshes for parts that look small: which detail a size on screen gets, and that the
// outline never strays more than the allowed fraction of a pixel.

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

#include "engine/render/MeshDetail.h"

namespace engine {
namespace {

struct DetailCase {
    std::string name;
    MeshDesc desc;
    float radiusPixels;
    int segments;
    int rings;
};

void PrintTo(const DetailCase& c, std::ostream* os) {
    *os << c.name;
}

class MeshDetailForSize : public testing::TestWithParam<DetailCase> {};

TEST_P(MeshDetailForSize, PicksTheCoarsestHalvingThatKeepsTheOutline) {
    const DetailCase& c = GetParam();
    const MeshDesc chosen = MeshDetail::ForScreenRadius(c.desc, c.radiusPixels);
    EXPECT_EQ(chosen.shape, c.desc.shape);
    EXPECT_EQ(chosen.dimensions, c.desc.dimensions);
    EXPECT_EQ(chosen.segments, c.segments);
    EXPECT_EQ(chosen.rings, c.rings);
}

// A circle of r pixels drawn with n segments strays r (1 - cos(pi / n)) inside: 7 segments are
// needed at 4 pixels, 3 at 1 pixel, 8 at 6 pixels.
INSTANTIATE_TEST_SUITE_P(
    Shapes, MeshDetailForSize,
    testing::Values(DetailCase{"LargeSphereKeepsItsDetail", MeshDesc::Sphere(1.0f, 20, 10), 100.0f, 20, 10},
                    DetailCase{"SphereOfFourPixelsHalved", MeshDesc::Sphere(1.0f, 20, 10), 4.0f, 10, 5},
                    DetailCase{"SphereOfOnePixelAtTheFewest", MeshDesc::Sphere(1.0f, 20, 10), 1.0f, 6, 4},
                    DetailCase{"SpeckOfASphereAtTheFewest", MeshDesc::Sphere(1.0f, 24, 16), 0.1f, 6, 4},
                    DetailCase{"CylinderOfSixPixelsHalved", MeshDesc::Cylinder(1.0f, 3.0f, 24), 6.0f, 12, 1},
                    DetailCase{"ConeOfHalfAPixelAtTheFewest", MeshDesc::Cone(1.0f, 2.0f, 18), 0.5f, 6, 1},
                    DetailCase{"TorusTubeFollowsItsRing", MeshDesc::Torus(2.0f, 0.3f, 40, 14), 4.0f, 10, 4},
                    DetailCase{"TorusAtTheFewest", MeshDesc::Torus(2.0f, 0.3f, 40, 14), 1.0f, 6, 4},
                    DetailCase{"AlreadyCoarseSphereUnchanged", MeshDesc::Sphere(1.0f, 6, 4), 0.1f, 6, 4},
                    DetailCase{"BoxUnchanged", MeshDesc::Box(Vec3(1.0f)), 0.1f, 1, 1},
                    DetailCase{"PlaneUnchanged", MeshDesc::Plane(4.0f, 4.0f, 4), 0.1f, 4, 4}),
    [](const testing::TestParamInfo<DetailCase>& info) { return info.param.name; });

TEST(MeshDetailTest, TheOutlineStraysAtMostTheAllowedErrorAndGrowsFinerWithSize) {
    for (const MeshDesc& desc : {MeshDesc::Sphere(1.0f, 24, 16), MeshDesc::Cylinder(1.0f, 1.0f, 28),
                                 MeshDesc::Torus(2.0f, 0.5f, 40, 14)}) {
        int previous = 0;
        for (float radius = 0.05f; radius < 400.0f; radius *= 1.1f) {
            const int segments = MeshDetail::ForScreenRadius(desc, radius).segments;
            SCOPED_TRACE(testing::Message() << "radius " << radius << " px, " << segments << " segments");
            EXPECT_LE(segments, desc.segments) << "never finer than asked for";
            EXPECT_GE(segments, MeshDetail::kMinSegments);
            EXPECT_GE(segments, previous) << "a larger part never gets fewer segments";
            previous = segments;
            if (segments < desc.segments) {
                const float stray = radius * (1.0f - std::cos(3.14159265f / static_cast<float>(segments)));
                EXPECT_LE(stray, MeshDetail::kOutlineErrorPixels + 1e-4f);
            }
        }
        EXPECT_EQ(previous, desc.segments) << "a part filling the screen keeps all its detail";
    }
}

// 831 pixels per unit at distance 1: a 960-pixel-high view with a 60 degree field of view.
constexpr float kPixelsPerUnit = 831.0f;

Mat4 At(const Vec3& position, float scale = 1.0f) {
    Mat4 world(scale);
    world[3] = Vec4(position, 1.0f);
    return world;
}

TEST(MeshDetailTest, TheViewDecidesBySizeOnScreenScaleIncluded) {
    const MeshDesc ball = MeshDesc::Sphere(0.5f, 20, 10);
    const Vec3 camera(0.0f);
    // 0.5 units at 1000 units: 0.4 pixels across its radius.
    EXPECT_EQ(MeshDetail::ForView(ball, At(Vec3(0, 0, 1000)), camera, kPixelsPerUnit).segments, 6);
    // Scaled up 100 times it fills a good part of the view again.
    EXPECT_EQ(MeshDetail::ForView(ball, At(Vec3(0, 0, 1000), 100.0f), camera, kPixelsPerUnit).segments, 20);
    EXPECT_EQ(MeshDetail::ForView(ball, At(Vec3(0, 0, 5)), camera, kPixelsPerUnit).segments, 20);
    EXPECT_EQ(MeshDetail::ForView(ball, At(Vec3(0, 0, 0.2f)), camera, kPixelsPerUnit).segments, 20)
        << "the camera inside the part";
    EXPECT_EQ(MeshDetail::ForView(ball, At(Vec3(0, 0, 1000)), camera, 0.0f).segments, 20) << "no view size";
}

TEST(MeshDetailTest, ALongPartIsMeasuredAtItsNearestPoint) {
    // A thin upright pole 400 long whose middle is 210 above the camera: its lower end is 10 away.
    const MeshDesc pole = MeshDesc::Cylinder(0.5f, 400.0f, 24);
    EXPECT_EQ(MeshDetail::ForView(pole, At(Vec3(0, 210, 0)), Vec3(0.0f), kPixelsPerUnit).segments, 24);
    // The same pole squashed along its axis is a small far disc, two pixels in radius.
    Mat4 squashed = At(Vec3(0, 210, 0));
    squashed[1] = Vec4(0.0f, 0.01f, 0.0f, 0.0f);
    EXPECT_EQ(MeshDetail::ForView(pole, squashed, Vec3(0.0f), kPixelsPerUnit).segments, 6);
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

TEST(MeshDetailTest, AViewsDetailIsItsCountOfHalvingsAndAnyCountSuitsWhatCannotBeCoarser) {
    const MeshDesc ball = MeshDesc::Sphere(0.5f, 20, 10);
    for (float distance = 0.3f; distance < 3000.0f; distance *= 1.3f) {
        const Mat4 world = At(Vec3(0, 0, distance));
        const int halvings = MeshDetail::HalvingsForView(ball, world, Vec3(0.0f), kPixelsPerUnit);
        EXPECT_EQ(MeshDetail::Halved(ball, halvings),
                  MeshDetail::ForView(ball, world, Vec3(0.0f), kPixelsPerUnit))
            << "at " << distance;
        // A finer detail than its own is never coarser than the one it needs.
        EXPECT_GE(MeshDetail::Halved(ball, std::max(halvings - 1, 0)).segments,
                  MeshDetail::ForView(ball, world, Vec3(0.0f), kPixelsPerUnit).segments);
    }
    EXPECT_EQ(MeshDetail::HalvingsForView(ball, At(Vec3(0, 0, 5)), Vec3(0.0f), kPixelsPerUnit), 0);
    EXPECT_EQ(MeshDetail::HalvingsForView(ball, At(Vec3(0, 0, 1000)), Vec3(0.0f), kPixelsPerUnit),
              MeshDetail::kAnyHalvings)
        << "down to the fewest segments";
    EXPECT_EQ(
        MeshDetail::HalvingsForView(MeshDesc::Box(Vec3(1.0f)), At(Vec3(0, 0, 5)), Vec3(0.0f), kPixelsPerUnit),
        MeshDetail::kAnyHalvings);
    EXPECT_EQ(MeshDetail::Halved(ball, 1).segments, 10);
    EXPECT_EQ(MeshDetail::Halved(ball, 1).rings, 5);
    EXPECT_EQ(MeshDetail::Halved(ball, MeshDetail::kAnyHalvings).segments, MeshDetail::kMinSegments);
}

}  // namespace
}  // namespace engine
