/*
 * Packs a shape's sizes and cell counts into one plain record, splits such a record into a unit
 * mesh and a scale, and compares records by value. Values are stored as given; signs and extreme
 * sizes are dealt with in UnitForm, not at construction.
 */
#include "engine/render/MeshDesc.h"

#include <algorithm>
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

MeshDesc MeshDesc::Plane(float width, float depth, int subdivisions) {
    return {MeshShape::Plane, Vec3(width, 0.0f, depth), subdivisions, subdivisions};
}

MeshDesc MeshDesc::UnitForm(Vec3* scale) const {
    // Signs are dropped, so the scale never mirrors the mesh.
    const Vec3 size = glm::abs(dimensions);
    Vec3 unitScale(1.0f);
    MeshDesc unit = *this;
    switch (shape) {
        case MeshShape::Box:
            unitScale = size;
            unit.dimensions = Vec3(1.0f);
            break;
        case MeshShape::Sphere:
            unitScale = Vec3(size.x);
            unit.dimensions = Vec3(1.0f, 0.0f, 0.0f);
            break;
        case MeshShape::Cylinder:
        case MeshShape::Cone:
            // The radius scales both x and z: radius 2 and height 5 give a scale of (2, 5, 2),
            // while segments and rings stay as they were.
            unitScale = Vec3(size.x, size.y, size.x);
            unit.dimensions = Vec3(1.0f, 1.0f, 0.0f);
            break;
        case MeshShape::Plane:
            // A plane has no thickness; a y scale of 0 would fail the check below.
            unitScale = Vec3(size.x, 1.0f, size.z);
            unit.dimensions = Vec3(1.0f, 0.0f, 1.0f);
            break;
        case MeshShape::Torus:
            break;
    }
    // The generator keeps every size at least a tenth of a millimetre; so must the scale.
    if (!(std::min({unitScale.x, unitScale.y, unitScale.z}) >= 1e-4f) ||
        !(std::max({unitScale.x, unitScale.y, unitScale.z}) < 1e30f)) {
        *scale = Vec3(1.0f);
        // The untouched original, not `unit`: a box 0.00001 thick keeps its own dimensions.
        return *this;
    }
    *scale = unitScale;
    return unit;
}

bool MeshDesc::operator==(const MeshDesc& other) const {
    return shape == other.shape && dimensions == other.dimensions && segments == other.segments &&
           rings == other.rings;
}

// Compares the same fields as operator==, shape first, so without NaN sizes two descs are equal
// exactly when neither is less.
bool MeshDesc::operator<(const MeshDesc& other) const {
    return std::make_tuple(static_cast<int>(shape), dimensions.x, dimensions.y, dimensions.z, segments,
                           rings) < std::make_tuple(static_cast<int>(other.shape), other.dimensions.x,
                                                    other.dimensions.y, other.dimensions.z, other.segments,
                                                    other.rings);
}

}  // namespace engine
