#pragma once

#include "engine/core/Math.h"
#include "engine/render/MeshDesc.h"

namespace engine {

// Coarser forms of the round procedural meshes (sphere, cylinder, cone, torus) for parts that look
// small on screen. A far glider, balloon or ring needs a fraction of its triangles to keep its
// outline, and a software GL pays for every triangle it is handed, however few pixels it covers.
// Boxes and planes are never changed.
class MeshDetail {
public:
    // How far, in pixels, a coarser outline may stray inside the true circle: half a pixel is lost in
    // the view's edge smoothing, and a software GL's frame is paid for mostly by the triangle.
    static constexpr float kOutlineErrorPixels = 0.5f;
    // The fewest segments any coarser form keeps around its axis (and the fewest rings of a sphere,
    // segments around a torus's tube).
    static constexpr int kMinSegments = 6;
    static constexpr int kMinRings = 4;

    // The coarsest of `desc`'s halvings (segments / 2, / 4, ..., at least kMinSegments; rings and
    // tube segments in the same proportion) whose outline, `radiusPixels` in radius on screen, still strays
    // at most kOutlineErrorPixels from a circle; `desc` itself when no halving is coarse enough or the shape
    // is not round.
    static MeshDesc ForScreenRadius(const MeshDesc& desc, float radiusPixels);

    // The form to draw `desc` with when it is placed by `world` and seen from `cameraPosition` by a
    // camera that shows `pixelsPerUnit` pixels for a length of 1 at distance 1 (the viewport's
    // height over twice the tangent of half the vertical field of view). Measured at the part's
    // nearest possible point, so a long part close by keeps its detail.
    static MeshDesc ForView(const MeshDesc& desc, const Mat4& world, const Vec3& cameraPosition,
                            float pixelsPerUnit);

    // The segments a circle of `radiusPixels` needs to stray at most kOutlineErrorPixels.
    static int SegmentsNeeded(float radiusPixels);

    // Any number of halvings is as good for a shape that is not round or is already at its fewest.
    static constexpr int kAnyHalvings = 1 << 20;
    // `desc` halved `halvings` times (segments / 2 each time, at least kMinSegments; rings and tube
    // segments in the same proportion); ForView and ForScreenRadius are halvings of this kind.
    static MeshDesc Halved(const MeshDesc& desc, int halvings);
    // How many times ForView halves `desc`; kAnyHalvings when the halving stops at the fewest
    // segments, so several parts drawn at one detail can take the finest any of them needs.
    static int HalvingsForView(const MeshDesc& desc, const Mat4& world, const Vec3& cameraPosition,
                               float pixelsPerUnit);
};

}  // namespace engine
