/*
 * Merges a model's parts into one vertex, colour and index list, and orders part lists by value.
 * Build takes each part in turn: it generates the mesh at the wanted coarseness, trims it in the
 * part's own space against the neighbours HidersOf picks, then moves what is left into model space
 * and appends it. The comparison helpers serve only the ordering.
 */
#include "engine/render/ModelMesh.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <tuple>

#include "engine/render/MeshDetail.h"
#include "engine/render/MeshGenerator.h"
#include "engine/render/MeshTrim.h"

namespace engine {
namespace {

// The first differing element, column by column, decides; equal matrices give false, as a strict
// ordering needs.
bool LessMatrix(const Mat4& a, const Mat4& b) {
    for (int column = 0; column < 4; ++column) {
        for (int row = 0; row < 4; ++row) {
            if (a[column][row] != b[column][row])
                return a[column][row] < b[column][row];
        }
    }
    return false;
}

// Each field is compared only when the ones before it are equal; otherwise two parts could each
// come before the other.
bool LessPart(const ModelMeshDesc::Part& a, const ModelMeshDesc::Part& b) {
    if (!(a.mesh == b.mesh))
        return a.mesh < b.mesh;
    if (a.local != b.local)
        return LessMatrix(a.local, b.local);
    const auto colour = [](const Color& c) { return std::make_tuple(c.r, c.g, c.b, c.a); };
    if (!(a.color == b.color))
        return colour(a.color) < colour(b.color);
    return a.castsShadow < b.castsShadow;
}

// The radius of a ball around the part in the model, centred on its position.
float Reach(const ModelMeshDesc::Part& part) {
    const Vec3 d = glm::abs(part.mesh.dimensions);
    Vec3 half(0.0f);
    switch (part.mesh.shape) {
        case MeshShape::Box:
            half = d * 0.5f;
            break;
        case MeshShape::Sphere:
            half = Vec3(d.x);
            break;
        case MeshShape::Cylinder:
        case MeshShape::Cone:
            half = Vec3(d.x, d.y * 0.5f, d.x);
            break;
        case MeshShape::Torus:
            half = Vec3(d.x + d.y, d.y, d.x + d.y);
            break;
        case MeshShape::Plane:
            half = Vec3(d.x * 0.5f, 0.0f, d.z * 0.5f);
            break;
    }
    // Column lengths are the scale along the part's own axes, whatever its rotation. A unit box
    // scaled by (2, 4, 4) has half sizes (1, 2, 2) and so a reach of 3.
    const Vec3 axisScale(glm::length(Vec3(part.local[0])), glm::length(Vec3(part.local[1])),
                         glm::length(Vec3(part.local[2])));
    return glm::length(half * axisScale);
}

// Guards the matrix inverses below. Flat matrices fail, as do tiny scales (0.00005 on each axis
// gives about 1e-13), and so does a NaN determinant.
bool Usable(const Mat4& matrix) {
    return std::fabs(glm::determinant(glm::mat3(matrix))) > 1e-12f;
}

// The model's other parts that may hide some of part `index`'s faces.
std::vector<MeshHider> HidersOf(const ModelMeshDesc& desc, size_t index, int halvings, bool castersOnly) {
    const ModelMeshDesc::Part& part = desc.parts[index];
    std::vector<MeshHider> hiders;
    for (size_t other = 0; other < desc.parts.size(); ++other) {
        const ModelMeshDesc::Part& hider = desc.parts[other];
        // A part that casts no shadow must not cut holes in the casters. Balls that do not overlap
        // cannot hide anything: reaches 3 and 1 at distance 4 are skipped, which also saves
        // places, as Trim looks at the first 32 hiders only.
        if (other == index || !MeshTrim::CanHide(hider.mesh.shape) || (castersOnly && !hider.castsShadow) ||
            !Usable(hider.local) ||
            glm::distance(Vec3(part.local[3]), Vec3(hider.local[3])) >= Reach(part) + Reach(hider))
            continue;
        // The hider is halved like the drawn part, since a finer one would bulge past its drawn
        // surface and hide visible triangles. The matrix goes from the part's space through the
        // model's into the hider's.
        hiders.push_back({MeshDetail::Halved(hider.mesh, halvings), glm::inverse(hider.local) * part.local});
    }
    return hiders;
}

}  // namespace

// The order of parts counts: the same parts listed differently make a different key.
bool ModelMeshDesc::operator<(const ModelMeshDesc& other) const {
    return std::lexicographical_compare(parts.begin(), parts.end(), other.parts.begin(), other.parts.end(),
                                        LessPart);
}

MeshData ModelMesh::Build(const ModelMeshDesc& desc, int halvings, bool castersOnly) {
    MeshData model;
    for (size_t index = 0; index < desc.parts.size(); ++index) {
        const ModelMeshDesc::Part& part = desc.parts[index];
        if ((castersOnly && !part.castsShadow) || !Usable(part.local))
            continue;
        const MeshData shape =
            MeshTrim::Trim(MeshGenerator::Generate(MeshDetail::Halved(part.mesh, halvings)),
                           HidersOf(desc, index, halvings, castersOnly), nullptr);
        // Normals go through the inverse transpose, as the renderer turns them for a placed part.
        const glm::mat3 normalTurn = glm::transpose(glm::inverse(glm::mat3(part.local)));
        // Taken before this part's vertices go in: with 24 already there, its corner 0 becomes
        // index 24.
        const std::uint32_t first = static_cast<std::uint32_t>(model.vertices.size());
        for (const Vertex& v : shape.vertices) {
            Vertex placed = v;
            placed.position = Vec3(part.local * Vec4(v.position, 1.0f));
            const Vec3 normal = normalTurn * v.normal;
            const float length = glm::length(normal);
            // A normal too short to divide by stays as generated.
            placed.normal = length > 1e-12f ? normal / length : v.normal;
            model.vertices.push_back(placed);
        }
        // Keeps colours in step with vertices, one for each that survived the trim.
        model.colors.insert(model.colors.end(), shape.vertices.size(), part.color);
        for (std::uint32_t corner : shape.indices)
            model.indices.push_back(first + corner);
    }
    return model;
}

}  // namespace engine
