#pragma once

#include "engine/core/Math.h"
#include "engine/render/Material.h"

namespace engine {

class Mesh;

// One entry of the per-frame draw list the scene side hands to the renderer.
struct DrawItem {
    const Mesh* mesh = nullptr;  // not owned; items without a mesh are skipped
    Mat4 world{1.0f};
    Material material;
    bool castsShadow = true;
};

}  // namespace engine
