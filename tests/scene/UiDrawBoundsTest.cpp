// The pixels an interface command may change: every glyph, caret and shadow the painter draws for a
// text lies inside them, pictures are bounded by their rectangles as filled, turned and clipped.

#include "engine/ui/UiDrawBounds.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/render/Font.h"
#include "engine/scene/UiPainter.h"

namespace {

using engine::Font;
using engine::GlyphQuad;
using engine::ScreenRect;
using engine::UiDrawBounds;
using engine::UiDrawCommand;
using engine::UiPainter;
using engine::Vec2;

// Edges may touch: a piece that ends exactly on the border still counts as inside. The comparison
// has no tolerance, so bounds that fall short by a fraction of a pixel fail.
bool Inside(const ScreenRect& outer, const ScreenRect& inner) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.Right() <= outer.Right() &&
           inner.Top() <= outer.Top();
}

// Leaves fill, turn, clip and aspect at their defaults, so each case below changes only what it is
// about.
UiDrawCommand Picture(ScreenRect rect) {
    UiDrawCommand command;
    command.rect = rect;
    command.picture = "Framework/Graphics/button";
    return command;
}

// The margin goes on all four sides, so the size grows by twice its value while the corner moves
// by one.
ScreenRect Around(ScreenRect rect) {
    const float m = UiDrawBounds::kMargin;
    return ScreenRect{rect.x - m, rect.y - m, rect.width + 2 * m, rect.height + 2 * m};
}

TEST(UiDrawBounds, PicturesAreBoundedByWhatTheyFillTurnedAndClipped) {
    struct Case {
        const char* what;
        UiDrawCommand command;
        ScreenRect expected;
    };
    std::vector<Case> cases;
    cases.push_back({"a picture", Picture({100, 200, 300, 50}), Around({100, 200, 300, 50})});
    UiDrawCommand gauge = Picture({100, 200, 300, 50});
    gauge.fill = 0.5f;
    // Half of the 300 wide picture is filled from its left edge, so the bounds cover x from 100 to
    // 250 before the margin.
    cases.push_back({"a gauge half full", gauge, Around({100, 200, 150, 50})});
    UiDrawCommand kept = gauge;
    kept.preserveAspect = true;  // the picture sits in the middle, so its fill may reach further right
    cases.push_back({"a gauge that keeps its picture's shape", kept, Around({100, 200, 300, 50})});
    UiDrawCommand clipped = Picture({100, 200, 300, 50});
    clipped.clip = ScreenRect{0, 0, 200, 1000};
    // The clip cuts 100..400 down to 100..200 and the margin is added after that, giving 98..202.
    // Adding it before the clip would end the bounds at 200. The numbers are written out here, so
    // this case also ties kMargin to 2.
    cases.push_back({"a picture in a scroll area", clipped, ScreenRect{98, 198, 104, 54}});
    UiDrawCommand turned = Picture({100, 200, 200, 100});
    // The turn is about the rectangle's own centre. Its half sizes of 100 by 50 swap, so around
    // (200, 250) it covers x 150..250 and y 150..350.
    turned.turn = engine::UiTurn::About(Vec2(200, 250), 90.0f);
    cases.push_back({"a picture turned a quarter", turned, Around({150, 150, 100, 200})});
    for (const Case& c : cases) {
        const ScreenRect bounds = UiDrawBounds::Of(c.command);
        // Compared within a thousandth of a pixel, as rounding in the turn or the fill may leave
        // the floats slightly off.
        EXPECT_NEAR(bounds.x, c.expected.x, 1e-3f) << c.what;
        EXPECT_NEAR(bounds.y, c.expected.y, 1e-3f) << c.what;
        EXPECT_NEAR(bounds.width, c.expected.width, 1e-3f) << c.what;
        EXPECT_NEAR(bounds.height, c.expected.height, 1e-3f) << c.what;
    }
}

// Rebuilds what a text command draws from the font and the painter's own origin, so the bounds are
// checked against real glyph rectangles and not against a second estimate.
class TextBoundsTest : public ::testing::Test {
protected:
    void SetUp() override {
        font_ = Font::Load(PARAGLIDER_TEST_FONT);
        // A fatal failure in SetUp keeps the test body from running, so the methods below can use
        // font_ without checking it.
        ASSERT_TRUE(font_) << PARAGLIDER_TEST_FONT;
    }

    // The rectangles the painter draws for a text command (UiPainter::DrawText): its glyphs, their
    // shadow and the caret, in screen pixels.
    std::vector<ScreenRect> Drawn(const UiDrawCommand& command) {
        // Empty text is measured as "|", so that a caret in an empty field still gets the ascent
        // and descent of a real line.
        const engine::TextMetrics metrics =
            font_->Measure(command.text.empty() ? "|" : command.text, command.fontSize);
        const Vec2 origin = UiPainter::TextOrigin(command, metrics);
        const engine::TextAlign align = command.align == UiDrawCommand::Align::Left ? engine::TextAlign::Left
                                        : command.align == UiDrawCommand::Align::Right
                                            ? engine::TextAlign::Right
                                            : engine::TextAlign::Center;
        std::vector<GlyphQuad> quads;
        font_->Layout(command.text, command.fontSize, align, &quads);
        std::vector<ScreenRect> drawn;
        // The first pass places the glyphs themselves, the second their shadow. The second pass
        // does not look at the shadow colour, so a command without a shadow is checked at the
        // offset it holds by default.
        for (const Vec2& shift : {Vec2(0.0f), command.shadowOffset}) {
            const float ox = std::round(origin.x + shift.x);  // the canvas snaps the origin to pixels
            const float oy = std::round(origin.y + shift.y);
            for (const GlyphQuad& g : quads)
                drawn.push_back(ScreenRect{ox + g.min.x, oy + g.min.y, g.max.x - g.min.x, g.max.y - g.min.y});
        }
        if (command.caret) {
            const float width = command.text.empty() ? 0.0f : metrics.width;
            // Finds the right end of the text from an origin that means its left end, middle or
            // right end, depending on the alignment. Centred text 100 wide with its origin at 200
            // ends at 250, so its caret starts at 252.
            const float right = align == engine::TextAlign::Left     ? origin.x + width
                                : align == engine::TextAlign::Center ? origin.x + width * 0.5f
                                                                     : origin.x;
            // Unlike the glyphs, the caret is not snapped to whole pixels. Its width is 6% of the
            // font size but at least 2: 3.6 at size 60, 7.2 at size 120.
            drawn.push_back(ScreenRect{right + 2.0f, origin.y + metrics.descent,
                                       std::max(2.0f, command.fontSize * 0.06f),
                                       metrics.ascent - metrics.descent});
        }
        return drawn;
    }

    std::unique_ptr<Font> font_;
};

TEST_F(TextBoundsTest, EveryGlyphShadowAndCaretLiesInside) {
    struct Case {
        const char* text;
        UiDrawCommand::Align align;
        ScreenRect rect;
        float size;
        float padding;
        bool shadow;
        bool caret;
    };
    // The cases include text that outgrows its box in width or height, since the bounds must
    // follow the drawn text and not the rectangle. The others vary alignment, padding, line
    // breaks, descenders, scripts, and a caret with and without text.
    const Case cases[] = {
        {"0:09:53", UiDrawCommand::Align::Center, {333, 2209, 502, 107}, 96, 0, true, false},
        {"Wide WWW text far wider than its box",
         UiDrawCommand::Align::Center,
         {500, 500, 60, 20},
         40,
         0,
         false,
         false},
        {"スタート", UiDrawCommand::Align::Left, {10, 10, 300, 80}, 64, 12, false, false},
        {"右寄せ Right", UiDrawCommand::Align::Right, {10, 300, 400, 40}, 72, 8, true, false},
        {"two lines\nof text", UiDrawCommand::Align::Center, {200, 600, 300, 30}, 50, 0, false, false},
        {"60,5", UiDrawCommand::Align::Left, {50, 900, 300, 90}, 60, 20, false, true},
        {"", UiDrawCommand::Align::Center, {50, 1100, 300, 90}, 60, 0, false, true},
        {"gjpqy", UiDrawCommand::Align::Right, {700, 40, 80, 10}, 120, 0, true, true},
    };
    for (const Case& c : cases) {
        UiDrawCommand command;
        command.kind = UiDrawCommand::Kind::Text;
        command.text = c.text;
        command.align = c.align;
        command.rect = c.rect;
        command.fontSize = c.size;
        command.padding = c.padding;
        command.caret = c.caret;
        if (c.shadow) {
            command.shadowColor = engine::Color{0, 0, 0, 0.5f};
            // Right and down, because y grows upwards on the screen.
            command.shadowOffset = Vec2(6.0f, -6.0f);
        }
        // Here empty text is measured as it is, without the "|" used in Drawn, so the bounds must
        // make room for the caret even when the measured text gives them nothing to go by.
        const engine::TextMetrics metrics = font_->Measure(command.text, command.fontSize);
        const ScreenRect measured = UiDrawBounds::Of(command, metrics.width, metrics.height);
        // Without a measured size the bounds have to be estimated from the command alone. The
        // estimate may be too large, but it must still hold every piece.
        const ScreenRect unmeasured = UiDrawBounds::Of(command);
        for (const ScreenRect& piece : Drawn(command)) {
            EXPECT_TRUE(Inside(measured, piece)) << "'" << c.text << "' measured: " << piece.x << ","
                                                 << piece.y << " " << piece.width << "x" << piece.height;
            EXPECT_TRUE(Inside(unmeasured, piece)) << "'" << c.text << "' unmeasured: " << piece.x << ","
                                                   << piece.y << " " << piece.width << "x" << piece.height;
        }
        // Equal widths pass; the heights are not compared.
        EXPECT_LE(measured.width, unmeasured.width) << "measuring fits closer: '" << c.text << "'";
    }
}

}  // namespace
