#pragma once

#include "engine/render/Image.h"

namespace skinicons {

// Frames a square render of a glider as the game's round skin badge: the render shows through a
// disc with a white rim and a soft shadow below it; outside the badge the picture is transparent.
// The render is shrunk to `size` pixels, averaging the pixels it covers.
engine::Image MakeBadge(const engine::Image& render, int size);

}  // namespace skinicons
