// A model's parts put together as one mesh: placed, coloured on their vertices, without the faces
// hidden inside each other, and for the shadow map with the casting parts alone.

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/MeshDetail.h"
#include "engine/render/MeshGenerator.h"
#include "engine/render/ModelMesh.h"

namespace engine {
namespace {

ModelMeshDesc::Part PartAt(const MeshDesc& mesh, const Vec3& position, const Vec3& scale, const Color& color,
                           bool casts = true) {
    return {mesh, glm::translate(Mat4(1.0f), position) * glm::scale(Mat4(1.0f), scale), color, casts};
}

int Triangles(const MeshData& mesh) {
    return static_cast<int>(mesh.indices.size() / 3);
}

const Color kRed{1, 0, 0, 1};
const Color kBlue{0, 0, 1, 1};

// Two overlapping flattened balls side by side, the way a glider's canopy cells overlap.
ModelMeshDesc TwoCells(bool secondCasts = true) {
    const MeshDesc cell = MeshDesc::Sphere(1.0f, 20, 10);
    return {{PartAt(cell, Vec3(-0.25f, 0, 0), Vec3(0.5f, 0.2f, 0.7f), kRed),
             PartAt(cell, Vec3(0.25f, 0, 0), Vec3(0.5f, 0.2f, 0.7f), kBlue, secondCasts)}};
}

TEST(ModelMeshTest, PartsArePlacedAndColouredAndLoseTheirHiddenFaces) {
    const ModelMeshDesc desc = TwoCells();
    const MeshData model = ModelMesh::Build(desc, 0, false);
    const int whole = 2 * Triangles(MeshGenerator::Sphere(1.0f, 20, 10));
    EXPECT_LT(Triangles(model), whole * 9 / 10) << "the faces inside the other cell are gone";
    EXPECT_GT(Triangles(model), whole / 2);
    ASSERT_EQ(model.colors.size(), model.vertices.size());
    // Where a point lies in a cell's own space: 1 on its surface.
    auto reach = [](const Vec3& p, float centre) {
        return glm::length((p - Vec3(centre, 0, 0)) / Vec3(0.5f, 0.2f, 0.7f));
    };
    for (size_t i = 0; i < model.vertices.size(); ++i) {
        // Each vertex keeps the colour of the cell whose surface it lies on.
        const Vec3& p = model.vertices[i].position;
        EXPECT_EQ(model.colors[i], std::fabs(reach(p, -0.25f) - 1.0f) < 1e-4f ? kRed : kBlue)
            << "at x " << p.x;
    }
    for (size_t i = 0; i + 2 < model.indices.size(); i += 3) {
        // No triangle lies wholly inside the other cell (as drawn, 20 x 10, it holds every point
        // within 0.96 of its surface's reach).
        const float other = model.colors[model.indices[i]] == kRed ? 0.25f : -0.25f;
        float outermost = 0.0f;
        for (size_t k = 0; k < 3; ++k)
            outermost = std::max(outermost, reach(model.vertices[model.indices[i + k]].position, other));
        EXPECT_GT(outermost, 0.96f);
    }
}

TEST(ModelMeshTest, NormalsAreTurnedAsTheRendererTurnsAPlacedPartsNormals) {
    const MeshDesc ball = MeshDesc::Sphere(1.0f, 12, 6);
    const Vec3 scale(0.5f, 0.2f, 0.7f);
    const ModelMeshDesc desc{{PartAt(ball, Vec3(1, 2, 3), scale, kRed)}};
    const MeshData model = ModelMesh::Build(desc, 0, false);
    const MeshData plain = MeshGenerator::Generate(ball);
    ASSERT_EQ(model.vertices.size(), plain.vertices.size());
    for (size_t i = 0; i < plain.vertices.size(); ++i) {
        EXPECT_LT(
            glm::distance(model.vertices[i].position, plain.vertices[i].position * scale + Vec3(1, 2, 3)),
            1e-5f);
        const Vec3 expected = glm::normalize(plain.vertices[i].normal / scale);
        EXPECT_LT(glm::distance(model.vertices[i].normal, expected), 1e-5f);
    }
}

TEST(ModelMeshTest, TheShadowMapsMeshHoldsTheCastersHiddenOnlyInsideEachOther) {
    // The blue cell casts no shadow: the shadow map's mesh is the red cell whole.
    const ModelMeshDesc desc = TwoCells(false);
    const MeshData casters = ModelMesh::Build(desc, 0, true);
    EXPECT_EQ(Triangles(casters), Triangles(MeshGenerator::Sphere(1.0f, 20, 10)));
    for (const Color& c : casters.colors)
        EXPECT_EQ(c, kRed);
    EXPECT_LT(Triangles(ModelMesh::Build(desc, 0, false)), 2 * Triangles(casters))
        << "the view's mesh is trimmed";
}

TEST(ModelMeshTest, HalvingsMakeEveryRoundPartCoarserTogether) {
    const ModelMeshDesc desc{{PartAt(MeshDesc::Sphere(1.0f, 20, 10), Vec3(0, 0, 0), Vec3(1.0f), kRed),
                              PartAt(MeshDesc::Box(Vec3(1.0f)), Vec3(5, 0, 0), Vec3(1.0f), kBlue)}};
    const MeshData coarser = ModelMesh::Build(desc, 1, false);
    EXPECT_EQ(Triangles(coarser),
              Triangles(MeshGenerator::Generate(MeshDetail::Halved(desc.parts[0].mesh, 1))) + 12);
}

TEST(ModelMeshTest, EqualPartsMakeEqualDescriptions) {
    EXPECT_FALSE(TwoCells() < TwoCells());
    EXPECT_FALSE(TwoCells() < TwoCells());
    EXPECT_TRUE(TwoCells(false) < TwoCells(true) || TwoCells(true) < TwoCells(false));
    ModelMeshDesc recoloured = TwoCells();
    recoloured.parts[1].color = kRed;
    EXPECT_TRUE(recoloured < TwoCells() || TwoCells() < recoloured);
}

}  // namespace
}  // namespace engine
