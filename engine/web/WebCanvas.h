#pragma once

#include <memory>
#include <string>

#include "engine/core/Input.h"
#include "engine/core/Math.h"

namespace engine {

// The page's canvas with a WebGL 2 context (GL ES 3.0 for the renderer). Its drawing buffer follows
// the element's size on the page times devicePixelRatio, so a canvas that fills a phone's screen is
// drawn at the screen's own resolution. The browser presents what was drawn at the end of each
// animation frame. The drawing buffer has no depth buffer and no multisampling: what draws 3D into
// it draws into a target of its own first.
class WebCanvas {
public:
    // Null, with an error log line, when the element is missing or WebGL 2 is not available.
    // `selector` is a CSS selector such as "#canvas".
    static std::unique_ptr<WebCanvas> Create(const std::string& selector);
    ~WebCanvas();
    WebCanvas(const WebCanvas&) = delete;
    WebCanvas& operator=(const WebCanvas&) = delete;

    void MakeCurrent();
    // Matches the drawing buffer to the element's current size; true when it changed.
    bool FitToElement();

    const std::string& Selector() const { return selector_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    // A point on the element (CSS pixels, origin top left) in drawing-buffer pixels, origin bottom
    // left and y up, as engine::Input expects.
    Vec2 ElementToPixels(double x, double y) const;
    // Drawing-buffer pixels per CSS pixel.
    float PixelRatio() const { return static_cast<float>(width_ / cssWidth_); }
    // The screen's safe-area insets (the page's Module.safeAreaInsets, in CSS pixels) in
    // drawing-buffer pixels; none when the page does not say.
    Input::SafeAreaInsets SafeAreaInsets() const;

    // The drawing-buffer size for an element size and pixel ratio (at least 1 x 1).
    static void BufferSizeFor(double cssWidth, double cssHeight, double pixelRatio, int* width, int* height);

private:
    WebCanvas() = default;

    std::string selector_;
    int context_ = 0;  // EMSCRIPTEN_WEBGL_CONTEXT_HANDLE
    int width_ = 1;
    int height_ = 1;
    double cssWidth_ = 1.0;
    double cssHeight_ = 1.0;
};

}  // namespace engine
