#pragma once

#include "engine/core/Math.h"

namespace engine {

// A soft round sprite that always faces the camera, e.g. one particle.
struct Billboard {
    Vec3 position{0.0f};
    float size = 1.0f;  // width in world units
    Color color{1.0f, 1.0f, 1.0f, 1.0f};
    // Non-zero: the sprite is stretched along this world-space vector (its full length), still turned
    // toward the camera around it; used for rain and wind streaks.
    Vec3 stretch{0.0f};
    bool additive = false;  // glows (adds light) instead of covering what is behind
};

}  // namespace engine
