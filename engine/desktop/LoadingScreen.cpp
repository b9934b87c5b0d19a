/*
 * Paints one still picture into whatever framebuffer is bound: a vertical gradient, then two
 * centred lines of text if the font can be loaded. The canvas and the font are made for the call
 * and dropped at its end, so nothing is kept between draws. If the canvas cannot be set up, the
 * framebuffer is left as it was.
 */
#include "engine/desktop/LoadingScreen.h"

#include <memory>

#include "engine/core/Resources.h"
#include "engine/render/Font.h"
#include "engine/render/GlHeaders.h"
#include "engine/render/ScreenCanvas.h"
#include "engine/scene/UiPainter.h"

namespace engine {
namespace {

// The page's colours (app/web/index.html): #3d7bd6 at the top to #b7d8f4 at the bottom.
const Color kTop{0x3d / 255.0f, 0x7b / 255.0f, 0xd6 / 255.0f, 1.0f};
const Color kBottom{0xb7 / 255.0f, 0xd8 / 255.0f, 0xf4 / 255.0f, 1.0f};
constexpr int kBands = 64;

Color Mix(const Color& a, const Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, 1.0f};
}

}  // namespace

void LoadingScreen::Draw(const Viewport& viewport, const std::string& title) {
    ScreenCanvas canvas;
    if (!canvas.Initialize())
        return;
    glDisable(GL_DEPTH_TEST);
    glClearColor(kBottom.r, kBottom.g, kBottom.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    const float width = static_cast<float>(viewport.width);
    const float height = static_cast<float>(viewport.height);
    canvas.Begin(viewport);
    // Bands from the bottom (y = 0) up.
    const float band = height / kBands;
    // Each band takes the colour at its middle, so t runs from 0.5/64 at the bottom to 63.5/64 at
    // the top. The extra unit of height overlaps the next band: a height of 720 gives bands of
    // 11.25, whose fractional edges could otherwise show seams.
    for (int i = 0; i < kBands; ++i)
        canvas.DrawRect(0.0f, i * band, width, band + 1.0f, Mix(kBottom, kTop, (i + 0.5f) / kBands));
    const std::string fontFile = Resources::FindFile(UiPainter::kDefaultFont, ".ttf");
    std::unique_ptr<Font> font = fontFile.empty() ? nullptr : Font::Load(fontFile);
    if (font) {
        // At height 720 the title has size 32.4 at y = 396, and the second line sits 51.84 lower,
        // since y grows upward.
        const float size = height * 0.045f;
        const Color white{1.0f, 1.0f, 1.0f, 1.0f};
        canvas.DrawText(*font, title, width * 0.5f, height * 0.55f, size, white, TextAlign::Center);
        canvas.DrawText(*font, "Loading…", width * 0.5f, height * 0.55f - size * 1.6f, size * 0.6f, white,
                        TextAlign::Center);
    }
    canvas.End();
}

}  // namespace engine
