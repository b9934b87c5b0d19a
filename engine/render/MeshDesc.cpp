/*
 * Packs the parameters of each shape into one common set of fields and compares those fields, so
 * that a description can serve as a map key. Fields a shape does not use get fixed values, so
 * equal requests compare equal. Values are stored as given, without clamping.
 */
#include "engine/render/MeshDesc.h"

#include <tuple>

namespace engine {

MeshDesc MeshDesc::Box(const Vec3& size) {
    return {MeshShape::Box, size, 1, 1};
}

MeshDesc MeshDesc::Sphere(float radius, int segments, int rings) {
    return {MeshShape::Sphere, Vec3(radius, 0.0f, 0.0f), segments, rings};
}

MeshDesc MeshDesc::Cylinder(float radius, float height, int segments) {
    return {MeshShape::Cylinder, Vec3(radius, height, 0.0f), segments, 1};
}

MeshDesc MeshDesc::Cone(float radius, float height, int segments) {
    return {MeshShape::Cone, Vec3(radius, height, 0.0f), segments, 1};
}

MeshDesc MeshDesc::Torus(float ringRadius, float tubeRadius, int segments, int tubeSegments) {
    return {MeshShape::Torus, Vec3(ringRadius, tubeRadius, 0.0f), segments, tubeSegments};
}

// The one count fills both fields, though the generator reads only segments for a plane.
MeshDesc MeshDesc::Plane(float width, float depth, int subdivisions) {
    return {MeshShape::Plane, Vec3(width, 0.0f, depth), subdivisions, subdivisions};
}

bool MeshDesc::operator==(const MeshDesc& other) const {
    return shape == other.shape && dimensions == other.dimensions && segments == other.segments &&
           rings == other.rings;
}

// Orders by shape first, then by each dimension and count. Dimensions must not be NaN, which would
// break the strict ordering std::map relies on.
bool MeshDesc::operator<(const MeshDesc& other) const {
    return std::make_tuple(static_cast<int>(shape), dimensions.x, dimensions.y, dimensions.z, segments,
                           rings) < std::make_tuple(static_cast<int>(other.shape), other.dimensions.x,
                                                    other.dimensions.y, other.dimensions.z, other.segments,
                                                    other.rings);
}

}  // namespace engine
