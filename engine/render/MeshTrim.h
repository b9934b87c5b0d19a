#pragma once

#include <vector>

#include "engine/core/Math.h"
#include "engine/render/MeshData.h"
#include "engine/render/MeshDesc.h"

namespace engine {

// A closed convex mesh placed against another mesh: `toHider` takes points of the other mesh's own
// space into this one's.
struct MeshHider {
    MeshDesc mesh;
    Mat4 toHider{1.0f};
};

// Leaves out the triangles of a mesh that lie wholly inside one closed convex hider. A triangle whose
// three corners are inside a convex solid lies inside it, and nothing inside another opaque solid can
// be the nearest surface along any ray from outside, so a scene drawn with the trimmed mesh, its
// hiders drawn opaque beside it as they were measured, looks the same; shadows the same when every
// hider casts one.
class MeshTrim {
public:
    // Boxes, spheres, cylinders and cones: closed and convex at every detail.
    static bool CanHide(MeshShape shape);

    // `mesh` without its hidden triangles (and the vertices only they used; `mesh` as it is when no
    // vertex lies inside a hider); `removed` counts them.
    // Hiders that are not closed convex shapes, or are squashed flat, hide nothing.
    static MeshData Trim(const MeshData& mesh, const std::vector<MeshHider>& hiders, int* removed);
};

}  // namespace engine
