#include "engine/render/MeshTrim.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/render/MeshGenerator.h"

namespace engine {
namespace {

// A point is inside a hider only this far (in the hider's own units) within every face, so that
// coinciding surfaces are never taken for hidden ones.
constexpr float kInsideMargin = 1e-3f;
// Hiders beyond this many are ignored (the inside flags of a vertex fit in one word).
constexpr size_t kMaxHiders = 32;

struct Plane {
    Vec3 normal;
    float offset;  // points p with dot(normal, p) < offset lie on the inner side
};

// The planes of a convex mesh's faces, facing out; empty when the mesh is not convex (some vertex
// lies outside one of its faces' planes).
std::vector<Plane> ConvexFaces(const MeshData& mesh) {
    Vec3 centre(0.0f);
    for (const Vertex& v : mesh.vertices)
        centre += v.position;
    centre /= static_cast<float>(std::max<size_t>(mesh.vertices.size(), 1));
    std::vector<Plane> planes;
    float size = 0.0f;
    for (const Vertex& v : mesh.vertices)
        size = std::max(size, glm::length(v.position - centre));
    for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        const Vec3& a = mesh.vertices[mesh.indices[i]].position;
        const Vec3& b = mesh.vertices[mesh.indices[i + 1]].position;
        const Vec3& c = mesh.vertices[mesh.indices[i + 2]].position;
        const Vec3 cross = glm::cross(b - a, c - a);
        const float length = glm::length(cross);
        if (!(length > 1e-9f * size * size))
            continue;  // no area, no plane
        Plane plane{cross / length, 0.0f};
        plane.offset = glm::dot(plane.normal, a);
        if (glm::dot(plane.normal, centre) > plane.offset) {
            plane.normal = -plane.normal;
            plane.offset = -plane.offset;
        }
        planes.push_back(plane);
    }
    const float tolerance = 1e-4f * size;
    for (const Plane& plane : planes) {
        for (const Vertex& v : mesh.vertices) {
            if (glm::dot(plane.normal, v.position) > plane.offset + tolerance)
                return {};
        }
    }
    return planes;
}

bool Inside(const std::vector<Plane>& planes, const Vec3& point) {
    for (const Plane& plane : planes) {
        if (glm::dot(plane.normal, point) > plane.offset - kInsideMargin)
            return false;
    }
    return !planes.empty();
}

}  // namespace

bool MeshTrim::CanHide(MeshShape shape) {
    return shape == MeshShape::Box || shape == MeshShape::Sphere || shape == MeshShape::Cylinder ||
           shape == MeshShape::Cone;
}

MeshData MeshTrim::Trim(const MeshData& mesh, const std::vector<MeshHider>& hiders, int* removed) {
    // Bit h of a vertex's word: it lies inside hider h.
    std::vector<std::uint32_t> inside(mesh.vertices.size(), 0u);
    const size_t count = std::min(hiders.size(), kMaxHiders);
    for (size_t h = 0; h < count; ++h) {
        const MeshHider& hider = hiders[h];
        if (!CanHide(hider.mesh.shape) || !(std::fabs(glm::determinant(glm::mat3(hider.toHider))) > 1e-12f))
            continue;
        const std::vector<Plane> planes = ConvexFaces(MeshGenerator::Generate(hider.mesh));
        for (size_t v = 0; v < mesh.vertices.size(); ++v) {
            const Vec3 point = Vec3(hider.toHider * Vec4(mesh.vertices[v].position, 1.0f));
            if (Inside(planes, point))
                inside[v] |= 1u << h;
        }
    }
    if (std::none_of(inside.begin(), inside.end(), [](std::uint32_t flags) { return flags != 0u; })) {
        if (removed)
            *removed = 0;
        return mesh;
    }
    MeshData trimmed;
    std::vector<std::uint32_t> renumbered(mesh.vertices.size(), UINT32_MAX);
    int dropped = 0;
    for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        const std::uint32_t corners[3] = {mesh.indices[i], mesh.indices[i + 1], mesh.indices[i + 2]};
        if ((inside[corners[0]] & inside[corners[1]] & inside[corners[2]]) != 0u) {
            ++dropped;
            continue;
        }
        for (std::uint32_t corner : corners) {
            if (renumbered[corner] == UINT32_MAX) {
                renumbered[corner] = static_cast<std::uint32_t>(trimmed.vertices.size());
                trimmed.vertices.push_back(mesh.vertices[corner]);
            }
            trimmed.indices.push_back(renumbered[corner]);
        }
    }
    if (removed)
        *removed = dropped;
    return trimmed;
}

}  // namespace engine
