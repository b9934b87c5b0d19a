#pragma once

#include "engine/core/Math.h"
#include "engine/render/Material.h"

namespace engine {

class Mesh;

// One entry of the per-frame draw list the scene side hands to the renderer.
struct DrawItem {
    const Mesh* mesh = nullptr;  // not owned; null: not in the camera's view
    // What the shadow pass draws for it, when not `mesh`: a part trimmed of faces inside parts that
    // cast no shadow still casts with those faces. Items with neither mesh are skipped.
    const Mesh* shadowMesh = nullptr;
    Mat4 world{1.0f};
    Material material;
    bool castsShadow = true;
};

}  // namespace engine
