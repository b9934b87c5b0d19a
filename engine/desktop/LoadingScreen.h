#pragma once

#include <string>

#include "engine/render/Camera.h"

namespace engine {

// What a window shows while the game's first frame is being made (the stage, its meshes, the
// shaders): the web page's loading screen, a sky gradient with the product's name.
class LoadingScreen {
public:
    // Draws into the bound framebuffer. Needs a current GL ES 3.0 context; without the font only the
    // gradient is drawn.
    static void Draw(const Viewport& viewport, const std::string& title);
};

}  // namespace engine
