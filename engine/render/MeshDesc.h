#pragma once

#include "engine/core/Math.h"

namespace engine {

enum class MeshShape { Box, Sphere, Cylinder, Cone, Torus, Plane };

// Which procedural mesh to build; also the key of the mesh cache. Every shape is centred on the origin
// with y as its axis. Use the named constructors: the meaning of `dimensions` depends on the shape.
struct MeshDesc {
    MeshShape shape = MeshShape::Box;
    // Box: full size. Sphere: x = radius. Cylinder/Cone: x = radius, y = height.
    // Torus: x = ring radius, y = tube radius. Plane: x = width, z = depth.
    Vec3 dimensions{1.0f, 1.0f, 1.0f};
    // Sphere: around/down. Cylinder/Cone: around. Torus: around the ring/around the tube. Plane: grid cells.
    int segments = 1;
    int rings = 1;

    static MeshDesc Box(const Vec3& size);
    static MeshDesc Sphere(float radius, int segments = 24, int rings = 16);
    static MeshDesc Cylinder(float radius, float height, int segments = 24);
    static MeshDesc Cone(float radius, float height, int segments = 24);
    static MeshDesc Torus(float ringRadius, float tubeRadius, int segments = 32, int tubeSegments = 12);
    static MeshDesc Plane(float width, float depth, int subdivisions = 1);

    // The same shape at unit size, and the scale along its own axes that gives it this one's size:
    // parts of one shape but many sizes then share a mesh, and one instanced draw. Normals come out
    // the same, the renderer's normal transform undoing the scale. A torus (whose tube is in
    // proportion to its ring) and the degenerate sizes are left as they are, with a scale of 1.
    MeshDesc UnitForm(Vec3* scale) const;

    bool operator==(const MeshDesc& other) const;
    bool operator<(const MeshDesc& other) const;
};

}  // namespace engine
