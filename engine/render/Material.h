#pragma once

#include "engine/core/Math.h"

namespace engine {

class Texture;

// How a surface looks. Plain data: the renderer reads it each frame and keeps nothing.
struct Material {
    Color baseColor{1.0f, 1.0f, 1.0f, 1.0f};
    const Texture* texture = nullptr;  // multiplied with baseColor; not owned
    Vec2 uvScale{1.0f, 1.0f};          // tiling, e.g. for a large ground plane
    bool unlit = false;                // emissive: shown at full colour, ignores lights and shadows
    float alpha = 1.0f;                // multiplied with baseColor.a; below 1 the item is blended
};

}  // namespace engine
