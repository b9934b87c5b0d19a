// Renders the icon of every glider skin from the skin's own model:
//   skinicons <resources folder> [first last]
// Each skin "Glider/Skins/Skin<n>" is drawn offscreen (EGL, no display needed) in a small studio
// (sky, sun, a camera looking at the canopy from behind and below) and framed as the round badge
// the game shows; the result is written to Icon/Player_<n>.png. Run again after changing the skins
// (tools/make_glider_skins.py).

#include <cstdio>
#include <cstdlib>
#include <string>

#include "SkinIconBadge.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/desktop/OffscreenShot.h"
#include "engine/render/PngWriter.h"
#include "engine/scene/SceneComponents.h"

namespace {

constexpr int kSkinCount = 36;
constexpr int kRenderSize = 320;  // drawn at twice the icon's size and averaged down
constexpr int kIconSize = 160;

// The studio every skin is drawn in. The glider flies along +z with its canopy about 2.2 m up.
constexpr const char* kStudio = R"({ "objects": [
    { "name": "Camera", "tag": "MainCamera", "position": [-3.4, 4.6, -7.6], "rotation": [22, 24, 0],
      "components": [ { "type": "ViewCamera", "FieldOfView": 35, "Near": 0.3, "Far": 200 } ] },
    { "name": "Sun", "rotation": [40, 30, 0],
      "components": [ { "type": "SunLight", "Color": [1, 0.97, 0.9, 1], "Intensity": 1.1 } ] },
    { "name": "Environment", "components": [
        { "type": "SceneEnvironment", "Ambient": [0.55, 0.6, 0.68, 1], "Shadows": false },
        { "type": "SkyDome", "ZenithColor": [0.33, 0.62, 0.95, 1], "HorizonColor": [0.86, 0.94, 1, 1],
          "GroundColor": [0.5, 0.76, 0.98, 1], "SunVisible": false, "CloudCover": 0.35, "Rotation": 150 } ] } ] })";

bool RenderSkin(int number, const std::string& resources) {
    const std::string skin = "Glider/Skins/Skin" + std::to_string(number);
    engine::Runtime runtime;
    if (!runtime.LoadSceneNow("IconStudio") || !runtime.Instantiate(skin)) {
        std::fprintf(stderr, "skinicons: cannot set up %s\n", skin.c_str());
        return false;
    }
    engine::Image render;
    if (!engine::OffscreenShot::Capture(runtime, 1, kRenderSize, kRenderSize, &render))
        return false;
    const std::string file = resources + "/Icon/Player_" + std::to_string(number) + ".png";
    return engine::PngWriter::Write(file, skinicons::MakeBadge(render, kIconSize));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2 && argc != 4) {
        std::fprintf(stderr, "usage: skinicons <resources folder> [first last]\n");
        return 2;
    }
    const std::string resources = argv[1];
    const int first = argc == 4 ? std::atoi(argv[2]) : 1;
    const int last = argc == 4 ? std::atoi(argv[3]) : kSkinCount;
    engine::Resources::SetRoot(resources);
    engine::Resources::AddTemplateText("Scenes/IconStudio", kStudio);
    engine::RegisterEngineComponents();
    engine::RegisterSceneComponents();
    int written = 0;
    for (int n = first; n <= last; ++n)
        written += RenderSkin(n, resources) ? 1 : 0;
    std::printf("skinicons: wrote %d icons under %s/Icon\n", written, resources.c_str());
    return written == last - first + 1 ? 0 : 1;
}
