#include <gtest/gtest.h>

#include <ostream>

#include <cmath>
#include <string>

#include "engine/render/MeshGenerator.h"

namespace engine {
namespace {

constexpr float kSin120 = 0.8660254f;

struct ShapeCase {
    std::string name;
    MeshDesc desc;
    size_t vertices;
    size_t indices;
    Vec3 boundsMin;
    Vec3 boundsMax;
};

// Lets failure messages name the case instead of dumping its bytes.
void PrintTo(const ShapeCase& c, std::ostream* os) {
    *os << c.name;
}

// Counts follow from the construction: e.g. a sphere has (segments + 1) x (rings + 1) vertices (a seam
// column and pole rows for texture coordinates) and one triangle per cell in the two pole rows.
std::vector<ShapeCase> Shapes() {
    return {
        {"Box", MeshDesc::Box(Vec3(2.0f, 4.0f, 6.0f)), 24, 36, Vec3(-1, -2, -3), Vec3(1, 2, 3)},
        {"Sphere", MeshDesc::Sphere(1.5f, 16, 8), 17 * 9, 6 * 16 * 7, Vec3(-1.5f), Vec3(1.5f)},
        {"Cylinder", MeshDesc::Cylinder(0.5f, 3.0f, 12), 2 * 13 + 2 * 14, 12 * 12, Vec3(-0.5f, -1.5f, -0.5f),
         Vec3(0.5f, 1.5f, 0.5f)},
        {"Cone", MeshDesc::Cone(1.0f, 2.0f, 12), 13 + 12 + 14, 6 * 12, Vec3(-1, -1, -1), Vec3(1, 1, 1)},
        {"Torus", MeshDesc::Torus(2.0f, 0.5f, 24, 8), 25 * 9, 6 * 24 * 8, Vec3(-2.5f, -0.5f, -2.5f),
         Vec3(2.5f, 0.5f, 2.5f)},
        {"Plane", MeshDesc::Plane(10.0f, 4.0f, 3), 16, 6 * 9, Vec3(-5, 0, -2), Vec3(5, 0, 2)},
        // Unusable parameters are clamped (3 segments, 2 rings, positive radius), not rejected; with
        // three segments the outline is a triangle: x from cos(120 deg) to 1, z within +-sin(120 deg).
        {"SphereClamped", MeshDesc::Sphere(-1.0f, 0, 0), 4 * 3, 6 * 3 * 1, Vec3(-0.5f, -1.0f, -kSin120),
         Vec3(1.0f, 1.0f, kSin120)},
        {"CylinderClamped", MeshDesc::Cylinder(1.0f, 1.0f, 1), 2 * 4 + 2 * 5, 12 * 3,
         Vec3(-0.5f, -0.5f, -kSin120), Vec3(1.0f, 0.5f, kSin120)},
    };
}

// Where an outward normal should point away from, for each shape.
Vec3 InnerPoint(const MeshDesc& desc, const Vec3& position) {
    if (desc.shape == MeshShape::Torus) {
        const Vec3 flat(position.x, 0.0f, position.z);
        return glm::normalize(flat) * desc.dimensions.x;  // nearest point on the tube's centre circle
    }
    if (desc.shape == MeshShape::Plane)
        return position - Vec3(0.0f, 1.0f, 0.0f);
    return Vec3(0.0f);
}

class MeshShapeTest : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(MeshShapeTest, HasTheExpectedVertexAndIndexCounts) {
    const ShapeCase& c = GetParam();
    const MeshData mesh = MeshGenerator::Generate(c.desc);
    EXPECT_EQ(mesh.vertices.size(), c.vertices);
    EXPECT_EQ(mesh.indices.size(), c.indices);
}

TEST_P(MeshShapeTest, NormalsAreUnitLengthAndPointOutward) {
    const ShapeCase& c = GetParam();
    const MeshData mesh = MeshGenerator::Generate(c.desc);
    ASSERT_FALSE(mesh.vertices.empty());
    for (size_t i = 0; i < mesh.vertices.size(); ++i) {
        const Vertex& v = mesh.vertices[i];
        ASSERT_NEAR(glm::length(v.normal), 1.0f, 1e-4f) << "vertex " << i;
        const Vec3 away = v.position - InnerPoint(c.desc, v.position);
        ASSERT_GT(glm::dot(v.normal, away), 0.0f) << "vertex " << i << " normal points inward";
    }
}

TEST_P(MeshShapeTest, TrianglesAreValidAndWoundAlongTheirNormals) {
    const ShapeCase& c = GetParam();
    const MeshData mesh = MeshGenerator::Generate(c.desc);
    ASSERT_EQ(mesh.indices.size() % 3, 0u);
    for (size_t t = 0; t < mesh.indices.size(); t += 3) {
        const std::uint32_t ia = mesh.indices[t], ib = mesh.indices[t + 1], ic = mesh.indices[t + 2];
        ASSERT_LT(ia, mesh.vertices.size());
        ASSERT_LT(ib, mesh.vertices.size());
        ASSERT_LT(ic, mesh.vertices.size());
        const Vertex &a = mesh.vertices[ia], &b = mesh.vertices[ib], &cc = mesh.vertices[ic];
        const Vec3 face = glm::cross(b.position - a.position, cc.position - a.position);
        ASSERT_GT(glm::length(face), 1e-7f) << "triangle " << t / 3 << " has no area";
        // The renderer culls by this order, so a flipped triangle would vanish on screen.
        ASSERT_GT(glm::dot(face, a.normal + b.normal + cc.normal), 0.0f)
            << "triangle " << t / 3 << " is flipped";
    }
}

TEST_P(MeshShapeTest, FitsTheRequestedDimensions) {
    const ShapeCase& c = GetParam();
    const MeshData mesh = MeshGenerator::Generate(c.desc);
    Vec3 low(1e9f), high(-1e9f);
    for (const Vertex& v : mesh.vertices) {
        low = glm::min(low, v.position);
        high = glm::max(high, v.position);
    }
    for (int axis = 0; axis < 3; ++axis) {
        EXPECT_NEAR(low[axis], c.boundsMin[axis], 1e-4f) << "axis " << axis;
        EXPECT_NEAR(high[axis], c.boundsMax[axis], 1e-4f) << "axis " << axis;
    }
}

TEST_P(MeshShapeTest, TextureCoordinatesStayInTheUnitSquare) {
    const MeshData mesh = MeshGenerator::Generate(GetParam().desc);
    for (const Vertex& v : mesh.vertices) {
        ASSERT_GE(v.uv.x, -1e-6f);
        ASSERT_LE(v.uv.x, 1.0f + 1e-6f);
        ASSERT_GE(v.uv.y, -1e-6f);
        ASSERT_LE(v.uv.y, 1.0f + 1e-6f);
    }
}

INSTANTIATE_TEST_SUITE_P(AllShapes, MeshShapeTest, ::testing::ValuesIn(Shapes()),
                         [](const ::testing::TestParamInfo<ShapeCase>& info) { return info.param.name; });

TEST(MeshDescTest, EqualDescriptionsCompareEqualAndDifferentOnesOrder) {
    const MeshDesc a = MeshDesc::Sphere(1.0f, 16, 8);
    const MeshDesc b = MeshDesc::Sphere(1.0f, 16, 8);
    const MeshDesc c = MeshDesc::Sphere(1.0f, 16, 9);
    const MeshDesc d = MeshDesc::Cylinder(1.0f, 0.0f, 16);
    EXPECT_TRUE(a == b);
    EXPECT_FALSE(a < b || b < a);
    EXPECT_FALSE(a == c);
    EXPECT_TRUE(a < c || c < a);
    EXPECT_FALSE(a == d);
    EXPECT_TRUE(a < d || d < a);
}

TEST(MeshGeneratorTest, BoxFacesTextureUprightOnTheSides) {
    // Signs painted on box sides must not appear upside down: texture v grows with world y there.
    const MeshData box = MeshGenerator::Box(Vec3(2.0f));
    int sideFaces = 0;
    for (size_t i = 0; i < box.vertices.size(); i += 4) {
        const Vertex& v = box.vertices[i];
        if (std::fabs(v.normal.y) > 0.5f)
            continue;
        ++sideFaces;
        for (size_t k = i; k < i + 4; ++k) {
            EXPECT_FLOAT_EQ(box.vertices[k].uv.y, box.vertices[k].position.y > 0.0f ? 1.0f : 0.0f);
        }
    }
    EXPECT_EQ(sideFaces, 4);
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// A unit-sized shape scaled back up is the same mesh, so parts of any size can share one.
TEST(MeshDescTest, TheUnitFormScaledBackIsTheSameMesh) {
    for (const MeshDesc& desc : {MeshDesc::Box(Vec3(2.0f, 4.0f, 0.5f)), MeshDesc::Sphere(1.5f, 16, 8),
                                 MeshDesc::Cylinder(0.5f, 3.0f, 12), MeshDesc::Cone(0.7f, 2.0f, 10),
                                 MeshDesc::Plane(10.0f, 4.0f, 3)}) {
        Vec3 scale(0.0f);
        const MeshDesc unit = desc.UnitForm(&scale);
        const MeshData original = MeshGenerator::Generate(desc);
        const MeshData scaled = MeshGenerator::Generate(unit);
        ASSERT_EQ(scaled.indices, original.indices) << static_cast<int>(desc.shape);
        ASSERT_EQ(scaled.vertices.size(), original.vertices.size());
        for (size_t i = 0; i < original.vertices.size(); ++i) {
            const Vertex& a = original.vertices[i];
            const Vertex& b = scaled.vertices[i];
            EXPECT_LT(glm::distance(a.position, b.position * scale), 1e-5f) << static_cast<int>(desc.shape);
            // What the renderer's normal transform makes of the unit normal under that scale.
            const Vec3 turned = glm::normalize(b.normal / scale);
            EXPECT_LT(glm::distance(a.normal, turned), 1e-5f) << static_cast<int>(desc.shape);
            EXPECT_EQ(a.uv, b.uv);
        }
    }
    // A torus's tube is in proportion to its ring; a size of nothing cannot be scaled back.
    Vec3 scale(0.0f);
    EXPECT_EQ(MeshDesc::Torus(2.0f, 0.5f).UnitForm(&scale), MeshDesc::Torus(2.0f, 0.5f));
    EXPECT_EQ(scale, Vec3(1.0f));
    EXPECT_EQ(MeshDesc::Box(Vec3(1.0f, 0.0f, 1.0f)).UnitForm(&scale), MeshDesc::Box(Vec3(1.0f, 0.0f, 1.0f)));
    EXPECT_EQ(scale, Vec3(1.0f));
}

}  // namespace
}  // namespace engine
