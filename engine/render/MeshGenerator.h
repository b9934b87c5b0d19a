#pragma once

#include "engine/render/MeshData.h"
#include "engine/render/MeshDesc.h"

namespace engine {

// Builds the procedural meshes on the CPU (no GL needed). Out-of-range parameters are clamped to the
// nearest sensible value so a bad call still yields a drawable mesh.
class MeshGenerator {
public:
    static MeshData Generate(const MeshDesc& desc);

    static MeshData Box(const Vec3& size);
    static MeshData Sphere(float radius, int segments, int rings);
    static MeshData Cylinder(float radius, float height, int segments);
    static MeshData Cone(float radius, float height, int segments);
    static MeshData Torus(float ringRadius, float tubeRadius, int segments, int tubeSegments);
    static MeshData Plane(float width, float depth, int subdivisions);
};

}  // namespace engine
