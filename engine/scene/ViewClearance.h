#pragma once

#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/FrameDrawList.h"

namespace engine {

class SceneObject;

// Keeps the camera's view of what it follows clear: a model part that stands between the camera
// and its focus is drawn faded, and a part the camera is inside of (or so close to that the near
// plane would cut it open) is not drawn at all. The focus's own parts are left as they are. This
// changes only the drawing; nothing moves.
class ViewClearance {
public:
    static constexpr float kFadedAlpha = 0.25f;
    // How close to a part's surface the camera may come before the part is left out, in world units.
    static constexpr float kHideMargin = 1.0f;

    static void Apply(const Vec3& eye, const SceneObject& focus, std::vector<ShapeDraw>* shapes);

    // Half the size of a mesh along its own axes, around its origin.
    static Vec3 HalfExtents(const MeshDesc& mesh);
};

}  // namespace engine
