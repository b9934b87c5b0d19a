/*
 * Tests each drawn part as a box in its own local space, where the box is axis-aligned around the
 * origin even if the part is rotated. The eye and the focus position are carried into that space
 * by the inverse world matrix. An eye inside the enlarged box removes the part from the list;
 * otherwise a sight line crossing the plain box fades it.
 */
#include "ViewClearance.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"

namespace engine {
namespace {

constexpr float kTiny = 1e-6f;

bool BelongsTo(const SceneObject* owner, const SceneObject& focus) {
    return owner && (owner == &focus || owner->IsDescendantOf(&focus));
}

bool Inside(const Vec3& point, const Vec3& half) {
    return std::fabs(point.x) <= half.x && std::fabs(point.y) <= half.y && std::fabs(point.z) <= half.z;
}

// Whether the segment from a to b crosses the box of half extents `half` around the origin.
bool SegmentCrossesBox(const Vec3& a, const Vec3& b, const Vec3& half) {
    // Clips the segment against one pair of faces per axis, narrowing the stretch [enter, leave]
    // that lies inside all of them. With a.x = -4, b.x = 4 and half.x = 1, the x axis leaves 0.375
    // to 0.625; an empty stretch means a miss.
    const Vec3 d = b - a;
    float enter = 0.0f;
    float leave = 1.0f;
    for (int axis = 0; axis < 3; ++axis) {
        // A segment parallel to these faces would divide by almost zero, so it only has to start
        // between them.
        if (std::fabs(d[axis]) < kTiny) {
            if (std::fabs(a[axis]) > half[axis])
                return false;
            continue;
        }
        float t0 = (-half[axis] - a[axis]) / d[axis];
        float t1 = (half[axis] - a[axis]) / d[axis];
        if (t0 > t1)
            std::swap(t0, t1);
        enter = std::max(enter, t0);
        leave = std::min(leave, t1);
        if (enter > leave)
            return false;
    }
    return true;
}

// The scale of a part along each of its own axes.
Vec3 AxisScale(const Mat4& world) {
    return Vec3(glm::length(Vec3(world[0])), glm::length(Vec3(world[1])), glm::length(Vec3(world[2])));
}

}  // namespace

// The meaning of dimensions depends on the shape: x is a full width for a box but a radius for a
// sphere, cylinder or cone.
Vec3 ViewClearance::HalfExtents(const MeshDesc& mesh) {
    const Vec3& d = mesh.dimensions;
    switch (mesh.shape) {
        case MeshShape::Box:
            return d * 0.5f;
        case MeshShape::Sphere:
            return Vec3(d.x);
        case MeshShape::Cylinder:
        case MeshShape::Cone:
            return Vec3(d.x, d.y * 0.5f, d.x);
        case MeshShape::Torus:
            return Vec3(d.x + d.y, d.y, d.x + d.y);
        case MeshShape::Plane:
            return Vec3(d.x * 0.5f, 0.0f, d.z * 0.5f);
    }
    return d * 0.5f;
}

void ViewClearance::Apply(const Vec3& eye, const SceneObject& focus, std::vector<ShapeDraw>* shapes) {
    const Vec3 target = focus.Position();
    auto hidden = [&](ShapeDraw& shape) {
        if (BelongsTo(shape.owner, focus))
            return false;
        const Vec3 scale = AxisScale(shape.world);
        // A part flattened to nothing has no usable inverse matrix, and the margin below divides
        // by the scale.
        if (scale.x < kTiny || scale.y < kTiny || scale.z < kTiny)
            return false;
        const Mat4 toLocal = glm::inverse(shape.world);
        const Vec3 localEye = Vec3(toLocal * glm::vec4(eye, 1.0f));
        const Vec3 half = HalfExtents(shape.mesh);
        // The margin is in world units, so dividing by scale makes it local: at scale 2, one world
        // unit is 0.5.
        if (Inside(localEye, half + Vec3(kHideMargin) / scale))
            return true;
        const Vec3 localTarget = Vec3(toLocal * glm::vec4(target, 1.0f));
        if (SegmentCrossesBox(localEye, localTarget, half)) {
            // The minimum keeps a part that is already more transparent as it is.
            shape.material.alpha = std::min(shape.material.alpha, kFadedAlpha);
            shape.castsShadow = false;
        }
        return false;
    };
    shapes->erase(std::remove_if(shapes->begin(), shapes->end(), hidden), shapes->end());
}

}  // namespace engine
