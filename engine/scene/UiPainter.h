#pragma once

#include <cmath>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/render/Font.h"
#include "engine/ui/UiDrawCommand.h"

namespace engine {

class PictureCache;
class ScreenCanvas;

// Draws interface commands through a ScreenCanvas over whatever the bound framebuffer holds: pictures
// (tinted, filled from the left, aspect kept on request), text in fonts loaded by resource path and
// centred vertically in its rectangle, clipped where a scroll area says so.
class UiPainter {
public:
    static constexpr const char* kDefaultFont = "Fonts/MTLc3m";

    // `origin`: the screen pixel at the target's bottom-left corner, for a target that shows one part
    // of the screen (the viewport's size of it).
    void Paint(ScreenCanvas& canvas, PictureCache& pictures, const std::vector<UiDrawCommand>& commands,
               const Viewport& viewport, double seconds, const Vec2& origin = Vec2(0.0f));
    // Null, with one log line, when the font cannot be found or read.
    Font* GetFont(const std::string& resourcePath);
    void Clear() { fonts_.clear(); }

    // Where the first baseline of a text goes so that the text sits in `command`'s rectangle.
    static Vec2 TextOrigin(const UiDrawCommand& command, const TextMetrics& metrics);
    // Whether an edited field's caret shows at `seconds` (it blinks).
    static bool CaretShown(double seconds) { return std::fmod(seconds, 1.0) < 0.6; }

private:
    void DrawText(ScreenCanvas& canvas, const UiDrawCommand& command, double seconds);

    std::map<std::string, std::unique_ptr<Font>> fonts_;
};

}  // namespace engine
