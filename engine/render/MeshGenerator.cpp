/*
 * Builds vertex and index lists for six shapes from sizes and segment counts. Generate picks the
 * builder for a description; each builder clamps its input, lays out vertices and joins neighbours
 * into triangles. Flat parts come from AddGrid and AddDisc, which append to the mesh and therefore
 * offset their indices by the vertices already there. Curved sides repeat their first column at
 * the end, because the texture seam needs coordinate 0 on one side and 1 on the other.
 */
#include "engine/render/MeshGenerator.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

constexpr float kPi = 3.14159265358979f;
// Keeps a zero size from collapsing a face, whose normal could then not be normalised.
constexpr float kMinSize = 1e-4f;
// Bounds the mesh size: a sphere has at most 513 * 513 = 263169 vertices.
constexpr int kMaxSegments = 512;

// Drops the sign and applies the minimum, so -2 gives 2 and 0 gives 0.0001.
float PositiveSize(float value) {
    return std::max(std::fabs(value), kMinSize);
}
int SegmentCount(int value, int minimum) {
    return std::clamp(value, minimum, kMaxSegments);
}

// Returns the index of the new vertex, which AddDisc needs for the centre of its fan.
std::uint32_t AddVertex(MeshData& mesh, const Vec3& position, const Vec3& normal, const Vec2& uv) {
    mesh.vertices.push_back({position, normal, uv});
    return static_cast<std::uint32_t>(mesh.vertices.size() - 1);
}

void AddTriangle(MeshData& mesh, std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    mesh.indices.insert(mesh.indices.end(), {a, b, c});
}

// A flat rectangle of `cells` x `cells` quads. `right` and `up` are the texture directions as seen from
// outside; in the left-handed world cross(right, up) points into the face, hence the triangle order.
void AddGrid(MeshData& mesh, const Vec3& center, const Vec3& right, const Vec3& up, int cells) {
    // For right = +x and up = +y the cross product is +z, so the face points to -z.
    const Vec3 normal = -glm::normalize(glm::cross(right, up));
    const std::uint32_t first = static_cast<std::uint32_t>(mesh.vertices.size());
    for (int j = 0; j <= cells; ++j) {
        for (int i = 0; i <= cells; ++i) {
            const float s = static_cast<float>(i) / cells;
            const float t = static_cast<float>(j) / cells;
            // right and up are half extents: 2s - 1 runs from -1 to 1, so two cells put columns at
            // -right, 0 and +right.
            AddVertex(mesh, center + right * (2.0f * s - 1.0f) + up * (2.0f * t - 1.0f), normal, Vec2(s, t));
        }
    }
    const std::uint32_t row = static_cast<std::uint32_t>(cells + 1);
    for (int j = 0; j < cells; ++j) {
        for (int i = 0; i < cells; ++i) {
            // The corners go round the cell as p0, p1, p2, p3. With two cells a row has 3
            // vertices, so cell (1, 1) uses first + 4, + 5, + 8 and + 7.
            const std::uint32_t p0 = first + j * row + i;
            const std::uint32_t p1 = p0 + 1;
            const std::uint32_t p3 = p0 + row;
            const std::uint32_t p2 = p3 + 1;
            AddTriangle(mesh, p0, p2, p1);
            AddTriangle(mesh, p0, p3, p2);
        }
    }
}

// A flat disc facing +y or -y, as a fan around its centre.
void AddDisc(MeshData& mesh, float radius, float y, bool facingUp, int segments) {
    const Vec3 normal(0.0f, facingUp ? 1.0f : -1.0f, 0.0f);
    const std::uint32_t center = AddVertex(mesh, Vec3(0.0f, y, 0.0f), normal, Vec2(0.5f, 0.5f));
    const std::uint32_t first = static_cast<std::uint32_t>(mesh.vertices.size());
    // The last rim point repeats the first, so the fan below can use j + 1 without wrapping round.
    for (int j = 0; j <= segments; ++j) {
        const float angle = 2.0f * kPi * static_cast<float>(j) / segments;
        const float c = std::cos(angle);
        const float s = std::sin(angle);
        AddVertex(mesh, Vec3(radius * c, y, radius * s), normal, Vec2(0.5f + 0.5f * c, 0.5f + 0.5f * s));
    }
    for (int j = 0; j < segments; ++j) {
        // Angles grow from +x towards +z, and cross(x, z) is -y. Rising rim order therefore faces
        // down, and the upward disc swaps the two rim vertices.
        if (facingUp) {
            AddTriangle(mesh, center, first + j + 1, first + j);
        } else {
            AddTriangle(mesh, center, first + j, first + j + 1);
        }
    }
}

}  // namespace

MeshData MeshGenerator::Generate(const MeshDesc& desc) {
    const Vec3& d = desc.dimensions;
    switch (desc.shape) {
        case MeshShape::Box:
            return Box(d);
        case MeshShape::Sphere:
            return Sphere(d.x, desc.segments, desc.rings);
        case MeshShape::Cylinder:
            return Cylinder(d.x, d.y, desc.segments);
        case MeshShape::Cone:
            return Cone(d.x, d.y, desc.segments);
        case MeshShape::Torus:
            return Torus(d.x, d.y, desc.segments, desc.rings);
        case MeshShape::Plane:
            // A plane keeps its depth in z, unlike the cylinder and cone, which keep their height
            // in y.
            return Plane(d.x, d.z, desc.segments);
    }
    // Reached only when shape holds a value outside the enum.
    return Box(Vec3(1.0f));
}

MeshData MeshGenerator::Box(const Vec3& size) {
    // Halved because AddGrid measures from the face centre to its edges.
    const Vec3 h(PositiveSize(size.x) * 0.5f, PositiveSize(size.y) * 0.5f, PositiveSize(size.z) * 0.5f);
    const Vec3 x(h.x, 0.0f, 0.0f);
    const Vec3 y(0.0f, h.y, 0.0f);
    const Vec3 z(0.0f, 0.0f, h.z);
    MeshData mesh;
    // Six faces with 4 vertices and 6 indices each. Corners are not shared between faces, since
    // each face needs its own normal.
    mesh.vertices.reserve(24);
    mesh.indices.reserve(36);
    // Side faces keep texture "up" along +y so signs read upright on every face.
    AddGrid(mesh, x, z, y, 1);
    AddGrid(mesh, -x, -z, y, 1);
    AddGrid(mesh, z, -x, y, 1);
    AddGrid(mesh, -z, x, y, 1);
    // The top takes +z as texture up and the bottom -z. With +x as right on both, that makes the
    // two normals point away from each other.
    AddGrid(mesh, y, x, z, 1);
    AddGrid(mesh, -y, x, -z, 1);
    return mesh;
}

MeshData MeshGenerator::Sphere(float radius, int segments, int rings) {
    const float r = PositiveSize(radius);
    // Fewer than three segments or two rings would enclose no volume.
    segments = SegmentCount(segments, 3);
    rings = SegmentCount(rings, 2);
    MeshData mesh;
    mesh.vertices.reserve(static_cast<size_t>(segments + 1) * (rings + 1));
    for (int i = 0; i <= rings; ++i) {
        // Runs from 0 at the top pole to pi at the bottom one, while the v coordinate falls from 1
        // to 0.
        const float polar = kPi * static_cast<float>(i) / rings;
        for (int j = 0; j <= segments; ++j) {
            const float around = 2.0f * kPi * static_cast<float>(j) / segments;
            // This unit vector is both the normal and, times the radius, the position.
            const Vec3 n(std::sin(polar) * std::cos(around), std::cos(polar),
                         std::sin(polar) * std::sin(around));
            AddVertex(mesh, n * r, n,
                      Vec2(static_cast<float>(j) / segments, 1.0f - static_cast<float>(i) / rings));
        }
    }
    const std::uint32_t row = static_cast<std::uint32_t>(segments + 1);
    for (int i = 0; i < rings; ++i) {
        for (int j = 0; j < segments; ++j) {
            // a and b lie on the upper ring, d and c below them. With 24 segments a row has 25
            // vertices, so i = 1, j = 2 gives a = 27, b = 28, d = 52, c = 53.
            const std::uint32_t a = i * row + j;
            const std::uint32_t b = a + 1;
            const std::uint32_t d = a + row;
            const std::uint32_t c = d + 1;
            // The pole rows would give zero-area triangles; leave them out.
            if (i != 0)
                AddTriangle(mesh, a, b, d);
            if (i != rings - 1)
                AddTriangle(mesh, b, c, d);
        }
    }
    return mesh;
}

MeshData MeshGenerator::Cylinder(float radius, float height, int segments) {
    const float r = PositiveSize(radius);
    const float h = PositiveSize(height) * 0.5f;
    segments = SegmentCount(segments, 3);
    MeshData mesh;
    for (int j = 0; j <= segments; ++j) {
        const float u = static_cast<float>(j) / segments;
        const float angle = 2.0f * kPi * u;
        const Vec3 n(std::cos(angle), 0.0f, std::sin(angle));
        // Top and bottom vertices alternate, top first; the index steps of 2 below depend on it.
        AddVertex(mesh, Vec3(n.x * r, h, n.z * r), n, Vec2(u, 1.0f));
        AddVertex(mesh, Vec3(n.x * r, -h, n.z * r), n, Vec2(u, 0.0f));
    }
    for (int j = 0; j < segments; ++j) {
        // Segment 3, for example, has a = 6, d = 7, b = 8 and c = 9.
        const std::uint32_t a = 2 * j;  // top at angle j
        const std::uint32_t d = a + 1;  // bottom at angle j
        const std::uint32_t b = a + 2;
        const std::uint32_t c = a + 3;
        AddTriangle(mesh, a, b, d);
        AddTriangle(mesh, b, c, d);
    }
    // The caps bring their own rim vertices, because their normals point along y and those of the
    // side point outward.
    AddDisc(mesh, r, h, true, segments);
    AddDisc(mesh, r, -h, false, segments);
    return mesh;
}

MeshData MeshGenerator::Cone(float radius, float height, int segments) {
    const float r = PositiveSize(radius);
    const float fullHeight = PositiveSize(height);
    const float h = fullHeight * 0.5f;
    segments = SegmentCount(segments, 3);
    MeshData mesh;
    auto sideNormal = [&](float angle) {
        // The side goes out by r while it drops by fullHeight, so (fullHeight, r) is perpendicular
        // to it. Radius 3 and height 4 give (4, 3, 0) / 5 = (0.8, 0.6, 0) at angle 0.
        return glm::normalize(Vec3(fullHeight * std::cos(angle), r, fullHeight * std::sin(angle)));
    };
    for (int j = 0; j <= segments; ++j) {
        const float u = static_cast<float>(j) / segments;
        const float angle = 2.0f * kPi * u;
        AddVertex(mesh, Vec3(r * std::cos(angle), -h, r * std::sin(angle)), sideNormal(angle), Vec2(u, 0.0f));
    }
    // One apex vertex per segment, with the normal of the segment's middle, so shading stays smooth.
    const std::uint32_t firstApex = static_cast<std::uint32_t>(mesh.vertices.size());
    for (int j = 0; j < segments; ++j) {
        const float u = (static_cast<float>(j) + 0.5f) / segments;
        AddVertex(mesh, Vec3(0.0f, h, 0.0f), sideNormal(2.0f * kPi * u), Vec2(u, 1.0f));
    }
    for (int j = 0; j < segments; ++j) {
        // The rim went into an empty mesh first, so rim vertex j has index j. Adding the base
        // before it would break these indices.
        AddTriangle(mesh, firstApex + j, static_cast<std::uint32_t>(j + 1), static_cast<std::uint32_t>(j));
    }
    AddDisc(mesh, r, -h, false, segments);
    return mesh;
}

MeshData MeshGenerator::Torus(float ringRadius, float tubeRadius, int segments, int tubeSegments) {
    const float tube = PositiveSize(tubeRadius);
    // With ring 1 and tube 2, for example, the ring radius grows to 2.002.
    const float ring = std::max(PositiveSize(ringRadius), tube * 1.001f);  // keep a hole in the middle
    segments = SegmentCount(segments, 3);
    tubeSegments = SegmentCount(tubeSegments, 3);
    MeshData mesh;
    for (int j = 0; j <= segments; ++j) {
        const float u = static_cast<float>(j) / segments;
        const float around = 2.0f * kPi * u;
        for (int k = 0; k <= tubeSegments; ++k) {
            const float v = static_cast<float>(k) / tubeSegments;
            const float turn = 2.0f * kPi * v;
            // A turn of 0 points away from the torus axis and a quarter turn points to +y.
            const Vec3 n(std::cos(turn) * std::cos(around), std::sin(turn),
                         std::cos(turn) * std::sin(around));
            const Vec3 center(ring * std::cos(around), 0.0f, ring * std::sin(around));
            AddVertex(mesh, center + n * tube, n, Vec2(u, v));
        }
    }
    // Vertices are stored tube circle by tube circle, so one step round the ring skips a whole
    // circle of tubeSegments + 1.
    const std::uint32_t row = static_cast<std::uint32_t>(tubeSegments + 1);
    for (int j = 0; j < segments; ++j) {
        for (int k = 0; k < tubeSegments; ++k) {
            const std::uint32_t a = j * row + k;
            const std::uint32_t d = a + 1;    // next around the tube
            const std::uint32_t b = a + row;  // next around the ring
            const std::uint32_t c = b + 1;
            // On the outer edge d lies above a, and b lies further round the ring; the order a, d,
            // b makes the triangle face outward.
            AddTriangle(mesh, a, d, b);
            AddTriangle(mesh, d, c, b);
        }
    }
    return mesh;
}

MeshData MeshGenerator::Plane(float width, float depth, int subdivisions) {
    MeshData mesh;
    const int cells = SegmentCount(subdivisions, 1);
    // Half extents along +x and +z give the grid a normal of +y.
    AddGrid(mesh, Vec3(0.0f), Vec3(PositiveSize(width) * 0.5f, 0.0f, 0.0f),
            Vec3(0.0f, 0.0f, PositiveSize(depth) * 0.5f), cells);
    return mesh;
}

}  // namespace engine
