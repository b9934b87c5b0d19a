#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

struct Vertex {
    Vec3 position{0.0f};
    Vec3 normal{0.0f, 1.0f, 0.0f};
    Vec2 uv{0.0f};
};

// Triangle geometry on the CPU. Triangles are ordered so that cross(b - a, c - a) points along the
// outward normal; the renderer's front-face setting is chosen to match that in the left-handed world.
struct MeshData {
    std::vector<Vertex> vertices;
    std::vector<std::uint32_t> indices;
    // One per vertex, multiplying the item's colour (several parts of a model in one mesh); empty:
    // white throughout.
    std::vector<Color> colors;
};

}  // namespace engine
