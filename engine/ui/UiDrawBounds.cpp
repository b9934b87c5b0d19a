#include "UiDrawBounds.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// A glyph is never wider than this many font sizes, nor a line taller (accents, descenders).
constexpr float kWidestGlyph = 1.25f;
constexpr float kTallestLine = 1.6f;
// How far past its advance a glyph may reach, in font sizes.
constexpr float kGlyphOverhang = 0.25f;

struct TextShape {
    int lines = 1;
    int longestLine = 0;  // in characters (UTF-8 sequences)
};

TextShape ShapeOf(const std::string& text) {
    TextShape shape;
    int line = 0;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\n') {
            ++shape.lines;
            line = 0;
        } else if ((byte & 0xC0u) != 0x80u) {
            ++line;  // the first byte of a character
        }
        shape.longestLine = std::max(shape.longestLine, line);
    }
    return shape;
}

// Where a text command's glyphs may go, before its turn: the text block centred vertically in the
// rectangle and aligned in it as the painter places it, with room for the caret after it.
ScreenRect TextRoom(const UiDrawCommand& command, float textWidth, float textHeight) {
    const ScreenRect& r = command.rect;
    const TextShape shape = ShapeOf(command.text);
    const float size = std::max(0.0f, command.fontSize);
    // A glyph may reach a little past its advance on either side, and the caret sits after the text.
    const float caret = command.caret ? std::max(2.0f, size * 0.06f) + 4.0f : 0.0f;
    float width = (static_cast<float>(shape.longestLine) + 1.0f) * size * kWidestGlyph + 4.0f + 2.0f * caret;
    if (textWidth >= 0.0f && std::isfinite(textWidth))
        width = textWidth + size * kGlyphOverhang * 2.0f + 2.0f * caret + 4.0f;
    float height = static_cast<float>(shape.lines) * size * kTallestLine;
    if (textHeight >= 0.0f && std::isfinite(textHeight))
        height = std::max(textHeight, size) + size * 0.5f;
    // Centred, the room reaches as far either way; aligned to a side, it reaches the overhang back.
    const float back = size * kGlyphOverhang + 2.0f;
    float left = r.Center().x - width * 0.5f;
    if (command.align == UiDrawCommand::Align::Left)
        left = r.x + command.padding - back;
    else if (command.align == UiDrawCommand::Align::Right)
        left = r.Right() - command.padding - width + back;
    ScreenRect room{left, r.Center().y - height * 0.5f, width, height};
    if (command.shadowColor.a > 0.0f) {
        ScreenRect shadow = room;
        shadow.x += command.shadowOffset.x;
        shadow.y += command.shadowOffset.y;
        room = room.Union(shadow);
    }
    return room;
}

ScreenRect Turned(const ScreenRect& rect, const UiTurn& turn) {
    if (turn.IsNone())
        return rect;
    const Vec2 corners[4] = {turn.Apply(Vec2(rect.x, rect.y)), turn.Apply(Vec2(rect.Right(), rect.y)),
                             turn.Apply(Vec2(rect.Right(), rect.Top())),
                             turn.Apply(Vec2(rect.x, rect.Top()))};
    Vec2 low = corners[0];
    Vec2 high = corners[0];
    for (const Vec2& corner : corners) {
        low = glm::min(low, corner);
        high = glm::max(high, corner);
    }
    return ScreenRect{low.x, low.y, high.x - low.x, high.y - low.y};
}

ScreenRect Grown(const ScreenRect& rect, float by) {
    return ScreenRect{rect.x - by, rect.y - by, rect.width + 2.0f * by, rect.height + 2.0f * by};
}

}  // namespace

ScreenRect UiDrawBounds::Of(const UiDrawCommand& command, float textWidth, float textHeight) {
    ScreenRect shape = command.rect;
    if (command.kind == UiDrawCommand::Kind::Text) {
        shape = TextRoom(command, textWidth, textHeight);
    } else if (!command.preserveAspect) {
        // A gauge fills from the left.
        shape.width *= std::isfinite(command.fill) ? Clamp(command.fill, 0.0f, 1.0f) : 1.0f;
    }
    ScreenRect bounds = Grown(Turned(shape, command.turn), kMargin);
    if (command.clip.width > 0.0f)
        bounds = bounds.Intersect(Grown(command.clip, kMargin));
    return bounds;
}

}  // namespace engine
