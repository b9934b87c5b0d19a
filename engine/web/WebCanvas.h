#pragma once

#include <memory>
#include <string>

#include "engine/core/Input.h"
#include "engine/core/Math.h"

namespace engine {

// A canvas of the page with a WebGL 2 context (GL ES 3.0 for the renderer). Its drawing buffer
// follows the element's size on the page times devicePixelRatio (times a scale of its own), so a
// canvas that fills a phone's screen is drawn at the screen's own resolution. The browser presents
// what was drawn at the end of each animation frame, stretching a smaller buffer over the element.
class WebCanvas {
public:
    struct Options {
        // See-through where nothing was drawn (premultiplied): a layer over another canvas.
        bool seeThrough = false;
        // A depth buffer and multisampling, for drawing 3D straight into the canvas. Without them
        // what draws 3D draws into a target of its own first: at a phone's pixel ratio clearing and
        // resolving them at the screen's pixels each frame costs as much as the 3D view itself.
        bool depth = false;
        bool antialias = false;
    };

    // Null, with an error log line, when the element is missing or WebGL 2 is not available.
    // `selector` is a CSS selector such as "#canvas".
    static std::unique_ptr<WebCanvas> Create(const std::string& selector, const Options& options);
    ~WebCanvas();
    WebCanvas(const WebCanvas&) = delete;
    WebCanvas& operator=(const WebCanvas&) = delete;

    void MakeCurrent();
    // Matches the drawing buffer to the element's current size in device pixels times `scale`
    // (0.05 to 1); true when it changed.
    bool FitToElement(float scale = 1.0f);

    // Shows this canvas over the part of `whole` from pixel (x, y) (origin bottom left) of `width` x
    // `height` of its pixels, at those pixels: a patch over a canvas that fills the screen. Its
    // drawing buffer is that size (a new size clears it).
    void LayOver(const WebCanvas& whole, int x, int y, int width, int height);
    // Takes the canvas off the page's picture (its drawing stays for when it shows again).
    void Hide();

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

    // The fewest device pixels that make a whole number of CSS pixels at `pixelRatio` (3 at 3, 8 at
    // 2.625, 1 where none up to 32 does): a canvas laid over another at such a grid's lines lies on
    // its pixels exactly, where one between them would be resampled.
    static int WholeCssPixelGrid(double pixelRatio);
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
    // Where LayOver last put it (CSS pixels), to touch the page's style only when it moves.
    bool shown_ = true;
    double placedLeft_ = -1.0, placedTop_ = -1.0, placedWidth_ = -1.0, placedHeight_ = -1.0;
};

}  // namespace engine
