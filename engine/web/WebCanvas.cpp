/*
 * Ties a page's canvas element to a WebGL 2 context and keeps two sizes for it: the drawing buffer
 * in pixels and the element in CSS pixels. Create makes the context, makes it current and takes
 * the first size. After that a canvas is sized either by FitToElement, which measures the element,
 * or by LayOver, which places it over part of another canvas. Both store the two sizes, and
 * PixelRatio, SafeAreaInsets and ElementToPixels convert by their quotient, so those answers are
 * as old as the last sizing call.
 */
#include "WebCanvas.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace engine {

std::unique_ptr<WebCanvas> WebCanvas::Create(const std::string& selector, const Options& options) {
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.majorVersion = 2;
    attributes.minorVersion = 0;
    attributes.alpha = options.seeThrough ? EM_TRUE : EM_FALSE;
    attributes.depth = options.depth ? EM_TRUE : EM_FALSE;
    attributes.stencil = EM_FALSE;
    attributes.antialias = options.antialias ? EM_TRUE : EM_FALSE;
    attributes.premultipliedAlpha = EM_TRUE;
    attributes.preserveDrawingBuffer = EM_FALSE;
    attributes.enableExtensionsByDefault = EM_TRUE;
    const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context =
        emscripten_webgl_create_context(selector.c_str(), &attributes);
    // Emscripten returns errors as zero or negative values, so only a positive handle is a
    // context.
    if (context <= 0) {
        Log::Error("WebCanvas: no WebGL 2 context on '" + selector + "' (error " + std::to_string(context) +
                   ")");
        return nullptr;
    }
    std::unique_ptr<WebCanvas> canvas(new WebCanvas());
    canvas->selector_ = selector;
    canvas->context_ = static_cast<int>(context);
    // The new context stays current after Create returns; a caller drawing to several canvases has
    // to switch back itself.
    canvas->MakeCurrent();
    canvas->FitToElement();
    Log::Info("WebCanvas: WebGL 2 on '" + selector + "', " + std::to_string(canvas->width_) + "x" +
              std::to_string(canvas->height_) + " pixels");
    return canvas;
}

WebCanvas::~WebCanvas() {
    if (context_ > 0)
        emscripten_webgl_destroy_context(static_cast<EMSCRIPTEN_WEBGL_CONTEXT_HANDLE>(context_));
}

void WebCanvas::MakeCurrent() {
    emscripten_webgl_make_context_current(static_cast<EMSCRIPTEN_WEBGL_CONTEXT_HANDLE>(context_));
}

void WebCanvas::BufferSizeFor(double cssWidth, double cssHeight, double pixelRatio, int* width, int* height) {
    // Written as a negation so that NaN also falls back to 1.
    if (!(pixelRatio > 0.0))
        pixelRatio = 1.0;
    *width = std::max(1, static_cast<int>(std::lround(cssWidth * pixelRatio)));
    *height = std::max(1, static_cast<int>(std::lround(cssHeight * pixelRatio)));
}

int WebCanvas::WholeCssPixelGrid(double pixelRatio) {
    if (!(pixelRatio > 0.0) || !std::isfinite(pixelRatio))
        return 1;
    // At 2.625 the loop stops at 21, since 21 / 2.625 = 8 whole CSS pixels; at 1.5 it stops at 3
    // (2 CSS pixels).
    for (int pixels = 1; pixels <= 32; ++pixels) {
        const double css = pixels / pixelRatio;
        // The tolerance absorbs the rounding of ratios that have no exact binary form.
        if (std::fabs(css - std::round(css)) < 1e-4)
            return pixels;
    }
    return 1;
}

Input::SafeAreaInsets WebCanvas::SafeAreaInsets() const {
    // clang-format off
    auto inset = [](int side) {
        return EM_ASM_DOUBLE({
            var insets = typeof Module.safeAreaInsets == 'function' ? Module.safeAreaInsets() : null;
            return insets && isFinite(insets[$0]) ? insets[$0] : 0;
        }, side);
    };
    // clang-format on
    const float ratio = PixelRatio();
    // The side numbers follow the struct's order: left, bottom, right, top.
    return {static_cast<float>(inset(0)) * ratio, static_cast<float>(inset(1)) * ratio,
            static_cast<float>(inset(2)) * ratio, static_cast<float>(inset(3)) * ratio};
}

// False covers both an unchanged buffer and a failed measurement, which leaves the earlier sizes
// in place.
bool WebCanvas::FitToElement(float scale) {
    double cssWidth = 0.0;
    double cssHeight = 0.0;
    if (emscripten_get_element_css_size(selector_.c_str(), &cssWidth, &cssHeight) !=
        EMSCRIPTEN_RESULT_SUCCESS)
        return false;
    int width = 1;
    int height = 1;
    // A scale outside the range, or NaN, counts as 1.
    const double fraction = scale >= 0.05f && scale <= 1.0f ? scale : 1.0;
    BufferSizeFor(cssWidth, cssHeight, emscripten_get_device_pixel_ratio() * fraction, &width, &height);
    // Stored before the early return, because the element can change while the rounded buffer size
    // does not. Zero becomes 1 since both values are divisors later.
    cssWidth_ = cssWidth > 0.0 ? cssWidth : 1.0;
    cssHeight_ = cssHeight > 0.0 ? cssHeight : 1.0;
    if (width == width_ && height == height_)
        return false;
    width_ = width;
    height_ = height;
    // Setting a canvas's size clears it, even to the same size, hence the return above when
    // nothing changed.
    emscripten_set_canvas_element_size(selector_.c_str(), width_, height_);
    return true;
}

void WebCanvas::LayOver(const WebCanvas& whole, int x, int y, int width, int height) {
    width = std::max(1, width);
    height = std::max(1, height);
    if (width != width_ || height != height_) {
        width_ = width;
        height_ = height;
        emscripten_set_canvas_element_size(selector_.c_str(), width_, height_);
    }
    const double ratio = whole.PixelRatio() > 0.0f ? whole.PixelRatio() : 1.0;
    const double left = x / ratio;
    // Page offsets run down from the top while y runs up: in a whole 2400 pixels high at ratio 3,
    // y 300 and height 600 give (2400 - 300 - 600) / 3 = 500.
    const double top = (whole.Height() - y - height) / ratio;
    cssWidth_ = width / ratio;
    cssHeight_ = height / ratio;
    // The first call always gets past this, as the placed sizes start at -1 and a real width is
    // positive.
    if (shown_ && left == placedLeft_ && top == placedTop_ && cssWidth_ == placedWidth_ &&
        cssHeight_ == placedHeight_)
        return;
    shown_ = true;
    placedLeft_ = left;
    placedTop_ = top;
    placedWidth_ = cssWidth_;
    placedHeight_ = cssHeight_;
    // clang-format off
    EM_ASM({
        var style = document.querySelector(UTF8ToString($0)).style;
        style.left = $1 + 'px';
        style.top = $2 + 'px';
        style.width = $3 + 'px';
        style.height = $4 + 'px';
        style.display = 'block';
    }, selector_.c_str(), left, top, cssWidth_, cssHeight_);
    // clang-format on
}

void WebCanvas::Hide() {
    // shown_ starts true, so a Hide before any LayOver still reaches the page.
    if (!shown_)
        return;
    shown_ = false;
    // clang-format off
    EM_ASM({ document.querySelector(UTF8ToString($0)).style.display = 'none'; }, selector_.c_str());
    // clang-format on
}

Vec2 WebCanvas::ElementToPixels(double x, double y) const {
    const double scaleX = static_cast<double>(width_) / cssWidth_;
    const double scaleY = static_cast<double>(height_) / cssHeight_;
    // With a 1200-pixel buffer on a 400-pixel element, y 100 from the top becomes 1200 - 300 = 900
    // from the bottom.
    return Vec2(static_cast<float>(x * scaleX), static_cast<float>(height_ - y * scaleY));
}

}  // namespace engine
