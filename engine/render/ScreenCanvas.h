#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Camera.h"
#include "engine/render/Font.h"
#include "engine/render/ShaderProgram.h"
#include "engine/render/Texture.h"

namespace engine {

// A rectangle of the interface, in pixels with the origin at the bottom-left of the screen (the same
// convention as pointer events).
struct ScreenQuad {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
    Color color{1.0f, 1.0f, 1.0f, 1.0f};  // tint, multiplied with the texture
    const Texture* texture = nullptr;     // none: a flat colour; not owned
    Vec2 uvMin{0.0f, 0.0f};
    Vec2 uvMax{1.0f, 1.0f};
    float fillFraction = 1.0f;  // 0..1: only the left part is drawn, for horizontal gauges
};

// Batches interface quads and text into as few draws as possible, drawn over whatever is in the bound
// framebuffer. Call Begin, any number of Draw* calls, then End, once per frame.
class ScreenCanvas {
public:
    ScreenCanvas();
    ~ScreenCanvas();
    ScreenCanvas(const ScreenCanvas&) = delete;
    ScreenCanvas& operator=(const ScreenCanvas&) = delete;

    // Needs a current GL context; on failure (logged) drawing calls do nothing.
    bool Initialize();
    bool IsReady() const { return ready_; }

    // The target starts see-through and is shown over something else (a page's canvas above the 3D
    // view's): the interface then also adds up its coverage in the alpha channel, which the page
    // composites premultiplied. Otherwise the target's alpha is left as it is, so an opaque page
    // canvas never turns see-through where the interface blends.
    void SetSeeThroughTarget(bool seeThrough) { seeThrough_ = seeThrough; }
    // `origin`: the screen pixel at the target's bottom-left corner; a target that shows one part of
    // the screen (of the viewport's size) gets the quads there, drawn in screen pixels as ever.
    void Begin(const Viewport& viewport, const Vec2& origin = Vec2(0.0f));
    // Quads and text drawn from now on are turned by `degrees` (counter-clockwise) about the
    // screen's origin, then moved by `shift`; Begin resets it.
    void SetTurn(float degrees, const Vec2& shift);
    void DrawQuad(const ScreenQuad& quad);
    void DrawRect(float x, float y, float width, float height, const Color& color);
    // (x, y) is the baseline of the first line; alignment is about x.
    void DrawText(Font& font, std::string_view utf8, float x, float y, float size, const Color& color,
                  TextAlign align = TextAlign::Left);
    void End();

private:
    struct Batch {
        const Texture* texture = nullptr;
        Font* font = nullptr;
        bool operator!=(const Batch& other) const { return texture != other.texture || font != other.font; }
    };

    void UseBatch(const Batch& batch);
    void AddQuad(float x0, float y0, float x1, float y1, Vec2 uv0, Vec2 uv1, const Color& color);
    void Flush();

    bool ready_ = false;
    bool drawing_ = false;
    Viewport viewport_;
    ShaderProgram program_;
    std::unique_ptr<Texture> white_;
    unsigned vertexArray_ = 0;
    unsigned vertexBuffer_ = 0;
    unsigned indexBuffer_ = 0;
    Batch batch_;
    std::vector<float> vertices_;
    std::vector<GlyphQuad> glyphScratch_;
    int screenSizeLocation_ = -1;
    bool seeThrough_ = false;
    bool turned_ = false;
    float turnCos_ = 1.0f, turnSin_ = 0.0f;
    Vec2 turnShift_{0.0f};
    Vec2 origin_{0.0f};
};

}  // namespace engine
