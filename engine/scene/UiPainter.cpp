/*
 * Turns a list of interface commands into canvas draws. Paint takes the commands in order, so
 * later ones land over earlier ones, and moves the scissor rectangle whenever the clip changes;
 * each command then becomes one quad or goes to DrawText. DrawText gets its font from GetFont,
 * which loads a font on first use and keeps it, and its baseline from TextOrigin. Rectangles are
 * in screen pixels with y growing upward.
 */
#include "UiPainter.h"

#include <algorithm>
#include <cmath>

#include "PictureCache.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/render/GlHeaders.h"
#include "engine/render/ScreenCanvas.h"

namespace engine {
namespace {

TextAlign ToTextAlign(UiDrawCommand::Align align) {
    switch (align) {
        case UiDrawCommand::Align::Left:
            return TextAlign::Left;
        case UiDrawCommand::Align::Right:
            return TextAlign::Right;
        default:
            return TextAlign::Center;
    }
}

bool SameRect(const ScreenRect& a, const ScreenRect& b) {
    return a == b;
}

}  // namespace

Font* UiPainter::GetFont(const std::string& resourcePath) {
    const std::string path = resourcePath.empty() ? kDefaultFont : resourcePath;
    auto it = fonts_.find(path);
    if (it != fonts_.end())
        return it->second.get();
    std::unique_ptr<Font> font;
    const std::string file = Resources::FindFile(path, ".ttf");
    if (file.empty()) {
        Log::Error("No font at " + path + "; its text is not drawn");
    } else {
        font = Font::Load(file);
    }
    Font* raw = font.get();
    // A failed load is stored as null too, so a missing font is searched for and logged once per
    // path until Clear(). The map owns the font: the returned pointer dies with Clear().
    fonts_[path] = std::move(font);
    return raw;
}

Vec2 UiPainter::TextOrigin(const UiDrawCommand& command, const TextMetrics& metrics) {
    const ScreenRect& r = command.rect;
    float x = r.Center().x;
    if (command.align == UiDrawCommand::Align::Left)
        x = r.x + command.padding;
    else if (command.align == UiDrawCommand::Align::Right)
        x = r.Right() - command.padding;
    // The block from the first line's ascent to the last line's descent is centred in the rectangle.
    const float top = r.Center().y + metrics.height * 0.5f;
    // For a rectangle from y 100 to 140, a text height of 30 and an ascent of 22, the top is 120 +
    // 15 = 135 and the baseline 113.
    return Vec2(x, top - metrics.ascent);
}

void UiPainter::DrawText(ScreenCanvas& canvas, const UiDrawCommand& command, double seconds) {
    Font* font = GetFont(command.font);
    if (!font || command.fontSize < 1.0f)
        return;
    const std::string& text = command.text;
    // An empty text is measured as a bar, to give the caret a line height; its width is then
    // zeroed so the caret stands where the text would begin.
    TextMetrics metrics =
        font->Measure(text.empty() ? std::string_view("|") : std::string_view(text), command.fontSize);
    if (text.empty())
        metrics.width = 0.0f;
    const Vec2 origin = TextOrigin(command, metrics);
    const TextAlign align = ToTextAlign(command.align);
    if (!text.empty()) {
        if (command.shadowColor.a > 0.0f) {
            canvas.DrawText(*font, text, origin.x + command.shadowOffset.x, origin.y + command.shadowOffset.y,
                            command.fontSize, command.shadowColor, align);
        }
        canvas.DrawText(*font, text, origin.x, origin.y, command.fontSize, command.color, align);
    }
    // A blinking bar after the text while a field is edited.
    if (command.caret && CaretShown(seconds)) {
        // origin.x is the text's left edge, middle or right edge, depending on the alignment.
        // Centred at 200 with a width of 80, the text ends at 240 and the caret starts at 242.
        const float right = align == TextAlign::Left     ? origin.x + metrics.width
                            : align == TextAlign::Center ? origin.x + metrics.width * 0.5f
                                                         : origin.x;
        canvas.DrawRect(right + 2.0f, origin.y + metrics.descent, std::max(2.0f, command.fontSize * 0.06f),
                        metrics.ascent - metrics.descent, command.color);
    }
}

void UiPainter::Paint(ScreenCanvas& canvas, PictureCache& pictures,
                      const std::vector<UiDrawCommand>& commands, const Viewport& viewport, double seconds,
                      const Vec2& origin) {
    // The part of the screen the target shows.
    const ScreenRect screen{origin.x, origin.y, static_cast<float>(viewport.width),
                            static_cast<float>(viewport.height)};
    // Follows the scissor state; the whole screen stands for the test being off, which is how
    // Paint expects to find it.
    ScreenRect clip = screen;
    canvas.Begin(viewport, origin);
    for (const UiDrawCommand& command : commands) {
        const ScreenRect wanted = command.clip.width > 0.0f ? command.clip.Intersect(screen) : screen;
        if (!SameRect(wanted, clip)) {
            // Clipping changes between batches: finish what is queued, then move the scissor.
            canvas.End();
            clip = wanted;
            if (SameRect(clip, screen)) {
                glDisable(GL_SCISSOR_TEST);
            } else {
                glEnable(GL_SCISSOR_TEST);
                // The scissor counts from the target's corner, not the screen's, hence the
                // subtraction of origin.
                glScissor(static_cast<GLint>(std::floor(clip.x - origin.x)),
                          static_cast<GLint>(std::floor(clip.y - origin.y)),
                          static_cast<GLsizei>(std::ceil(clip.width)),
                          static_cast<GLsizei>(std::ceil(clip.height)));
            }
            canvas.Begin(viewport, origin);
        }
        canvas.SetTurn(command.turn.degrees, command.turn.shift);
        if (command.kind == UiDrawCommand::Kind::Text) {
            DrawText(canvas, command, seconds);
            continue;
        }
        ScreenQuad quad;
        quad.x = command.rect.x;
        quad.y = command.rect.y;
        quad.width = command.rect.width;
        quad.height = command.rect.height;
        quad.color = command.color;
        quad.texture = pictures.Get(command.picture, false);
        quad.fillFraction = command.fill;
        // The picture is shrunk along one axis and centred: 200 by 100 in a 100 by 100 box gives a
        // height of 50, moved up by 25. The height checks prevent a division by zero.
        if (command.preserveAspect && quad.texture && quad.texture->Height() > 0 && quad.height > 0.0f) {
            const float picture = static_cast<float>(quad.texture->Width()) / quad.texture->Height();
            const float box = quad.width / quad.height;
            if (picture > box) {
                const float h = quad.width / picture;
                quad.y += (quad.height - h) * 0.5f;
                quad.height = h;
            } else {
                const float w = quad.height * picture;
                quad.x += (quad.width - w) * 0.5f;
                quad.width = w;
            }
        }
        canvas.DrawQuad(quad);
    }
    canvas.End();
    // The last command may have left a clip on, which would cut whatever is drawn next.
    glDisable(GL_SCISSOR_TEST);
}

}  // namespace engine
