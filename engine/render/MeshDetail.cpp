#include "engine/render/MeshDetail.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

bool IsRound(MeshShape shape) {
    return shape == MeshShape::Sphere || shape == MeshShape::Cylinder || shape == MeshShape::Cone ||
           shape == MeshShape::Torus;
}

// `count` cut in the proportion `kept` / `full`, never below `minimum` nor above `count`.
int Scaled(int count, int kept, int full, int minimum) {
    const int scaled = static_cast<int>(std::lround(static_cast<double>(count) * kept / full));
    return std::min(count, std::max(scaled, minimum));
}

// The radius of the part's round outline, and the half sizes of the box around it, in its own units.
void ShapeSizes(const MeshDesc& desc, float* outline, Vec3* halfSize) {
    const Vec3 d = glm::abs(desc.dimensions);
    switch (desc.shape) {
        case MeshShape::Cylinder:
        case MeshShape::Cone:
            *outline = d.x;
            *halfSize = Vec3(d.x, 0.5f * d.y, d.x);
            return;
        case MeshShape::Torus:
            *outline = d.x + d.y;
            *halfSize = Vec3(d.x + d.y, d.y, d.x + d.y);
            return;
        default:
            *outline = d.x;
            *halfSize = Vec3(d.x);
            return;
    }
}

}  // namespace

int MeshDetail::SegmentsNeeded(float radiusPixels) {
    if (!(radiusPixels > kOutlineErrorPixels))
        return 3;
    // A regular polygon of n sides in a circle of radius r strays r (1 - cos(pi / n)) inside it.
    const double needed = glm::pi<double>() / std::acos(1.0 - kOutlineErrorPixels / radiusPixels);
    return static_cast<int>(std::min(std::ceil(needed), 1e6));
}

namespace {

// How many halvings ForScreenRadius makes, or kAnyHalvings when they reach the fewest segments.
int HalvingsForRadius(const MeshDesc& desc, float radiusPixels) {
    if (!IsRound(desc.shape) || desc.segments <= MeshDetail::kMinSegments)
        return MeshDetail::kAnyHalvings;
    const int needed = MeshDetail::SegmentsNeeded(radiusPixels);
    int segments = desc.segments;
    int halvings = 0;
    while (segments > MeshDetail::kMinSegments) {
        const int next = std::max(segments / 2, MeshDetail::kMinSegments);
        if (next < needed)
            return halvings;
        segments = next;
        ++halvings;
    }
    return MeshDetail::kAnyHalvings;
}

// The radius on screen of `desc` placed by `world` at its nearest possible point; a negative value
// when the camera is inside or at the part, or the view is unknown.
float ScreenRadius(const MeshDesc& desc, const Mat4& world, const Vec3& cameraPosition, float pixelsPerUnit) {
    const float scaleX = glm::length(Vec3(world[0]));
    const float scaleY = glm::length(Vec3(world[1]));
    const float scaleZ = glm::length(Vec3(world[2]));
    // A sphere is round across all three axes; the others around their y axis.
    const float roundScale =
        desc.shape == MeshShape::Sphere ? std::max({scaleX, scaleY, scaleZ}) : std::max(scaleX, scaleZ);
    float outline = 0.0f;
    Vec3 halfSize(0.0f);
    ShapeSizes(desc, &outline, &halfSize);
    // The radius of a ball around the placed part.
    const float reach = glm::length(halfSize * Vec3(scaleX, scaleY, scaleZ));
    const float distance = glm::distance(Vec3(world[3]), cameraPosition) - reach;
    if (!(distance > 1e-3f) || !(pixelsPerUnit > 0.0f))
        return -1.0f;
    return outline * roundScale * pixelsPerUnit / distance;
}

}  // namespace

MeshDesc MeshDetail::Halved(const MeshDesc& desc, int halvings) {
    if (!IsRound(desc.shape))
        return desc;
    int segments = desc.segments;
    for (int step = 0; step < halvings && segments > kMinSegments; ++step)
        segments = std::max(segments / 2, kMinSegments);
    if (segments == desc.segments)
        return desc;
    MeshDesc coarser = desc;
    coarser.segments = segments;
    if (desc.shape == MeshShape::Sphere || desc.shape == MeshShape::Torus)
        coarser.rings = Scaled(desc.rings, segments, desc.segments, kMinRings);
    return coarser;
}

MeshDesc MeshDetail::ForScreenRadius(const MeshDesc& desc, float radiusPixels) {
    return Halved(desc, HalvingsForRadius(desc, radiusPixels));
}

int MeshDetail::HalvingsForView(const MeshDesc& desc, const Mat4& world, const Vec3& cameraPosition,
                                float pixelsPerUnit) {
    if (!IsRound(desc.shape))
        return kAnyHalvings;
    const float radius = ScreenRadius(desc, world, cameraPosition, pixelsPerUnit);
    return radius < 0.0f ? 0 : HalvingsForRadius(desc, radius);
}

MeshDesc MeshDetail::ForView(const MeshDesc& desc, const Mat4& world, const Vec3& cameraPosition,
                             float pixelsPerUnit) {
    return Halved(desc, HalvingsForView(desc, world, cameraPosition, pixelsPerUnit));
}

}  // namespace engine
