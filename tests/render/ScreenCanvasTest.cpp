/*
 * Draws quads, rectangles and text with the screen canvas and checks the result by counting and
 * locating pixels in the image read back. A test first prepares the background with ClearBlack or
 * RenderBackdrop, which also bind the offscreen context, then puts its drawing between Begin and
 * End and calls ReadPixels last. Canvas y counts up from the bottom while image rows count from
 * the top, so RowFromTop or an equivalent flip links the two. Tests that need a font skip
 * themselves when it is not installed.
 */
#include <gtest/gtest.h>

#include <ostream>

#include <algorithm>
#include <cmath>
#include <string>

#include "OffscreenTestBase.h"
#include "engine/render/GlHeaders.h"

namespace engine::test {
namespace {

class ScreenCanvasTest : public OffscreenTestBase {
protected:
    // Binds before clearing so that the clear reaches the offscreen image. Starting from black, a
    // simple brightness threshold is enough to find what the canvas drew.
    static void ClearBlack() {
        Context().Bind();
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    // The small test scene: ground, a lit box and the sky.
    static void RenderBackdrop() {
        // Nothing here varies between calls, so two backdrops can be compared pixel by pixel and
        // differ only by what was drawn on top.
        RenderEnvironment env = PlainEnvironment();
        env.shadows.enabled = true;
        const std::vector<DrawItem> items = {
            Item(MeshDesc::Plane(200.0f, 200.0f), Vec3(0.0f), Color{0.35f, 0.6f, 0.3f, 1.0f}),
            Item(MeshDesc::Box(Vec3(2.0f)), Vec3(0, 1, 0), Color{0.9f, 0.5f, 0.2f, 1.0f}, Vec3(0, 45, 0))};
        Context().Bind();
        Render().RenderScene(CameraLookingAt(Vec3(0.0f, 1.0f, 0.0f)), View(), env, items);
    }
};

struct FillCase {
    const char* name;
    float fill;
};

// Lets failure messages name the case instead of dumping its bytes.
void PrintTo(const FillCase& c, std::ostream* os) {
    *os << c.name;
}

class GaugeFillTest : public ScreenCanvasTest, public ::testing::WithParamInterface<FillCase> {};

// Draws one white gauge and measures the filled run along its middle row, then its height along
// one column.
TEST_P(GaugeFillTest, FillsThatFractionFromTheLeft) {
    const float x = 35.0f, y = 100.0f, width = 200.0f, height = 20.0f;
    ClearBlack();
    Canvas().Begin(View());
    ScreenQuad gauge;
    gauge.x = x;
    gauge.y = y;
    gauge.width = width;
    gauge.height = height;
    gauge.color = Color{1.0f, 1.0f, 1.0f, 1.0f};
    gauge.fillFraction = GetParam().fill;
    Canvas().DrawQuad(gauge);
    Canvas().End();
    const Image image = Context().ReadPixels();

    const int row = RowFromTop(y + height * 0.5f, kHeight);
    int filled = 0, firstFilled = -1, lastFilled = -1;
    // Scans the whole row, not just the gauge, so pixels filled outside it also raise the count.
    for (int px = 0; px < kWidth; ++px) {
        if (image.Pixel(px, row).r > 128) {
            ++filled;
            if (firstFilled < 0)
                firstFilled = px;
            lastFilled = px;
        }
    }
    // Amounts outside 0..1 must act like the nearest end: 1.7 fills all 200 pixels and -0.5 fills
    // none.
    const float fill = Clamp(GetParam().fill, 0.0f, 1.0f);
    EXPECT_NEAR(filled, std::lround(width * fill), 1);
    if (fill > 0.0f) {
        EXPECT_EQ(firstFilled, static_cast<int>(x));
        // For Most, 200 * 0.83 is 166 pixels starting at 35, so the last one is 35 + 166 - 1 =
        // 200.
        EXPECT_NEAR(lastFilled, x + width * fill - 1.0f, 1.0f);
    }
    // Full height, nothing above or below.
    int column = static_cast<int>(x) + 2;
    // With nothing filled there is no column to measure. Otherwise the column two pixels in from
    // the left lies inside the fill for each of the amounts used here.
    if (fill > 0.0f) {
        int tall = 0;
        for (int py = 0; py < kHeight; ++py)
            tall += image.Pixel(column, py).r > 128 ? 1 : 0;
        EXPECT_NEAR(tall, height, 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Amounts, GaugeFillTest,
                         ::testing::Values(FillCase{"Empty", 0.0f}, FillCase{"Quarter", 0.25f},
                                           FillCase{"Half", 0.5f}, FillCase{"Most", 0.83f},
                                           FillCase{"Full", 1.0f}, FillCase{"OverFull", 1.7f},
                                           FillCase{"Negative", -0.5f}),
                         [](const ::testing::TestParamInfo<FillCase>& info) {
                             return std::string(info.param.name);
                         });

// The texture has a red left half and a blue right half. At half fill, cutting it shows 100 red
// pixels and no blue, while squashing it would show 50 of each.
TEST_F(ScreenCanvasTest, PartialFillCutsTheTextureInsteadOfSquashingIt) {
    Image picture(2, 1);
    picture.SetPixel(0, 0, Rgba8{255, 0, 0, 255});
    picture.SetPixel(1, 0, Rgba8{0, 0, 255, 255});
    TextureOptions crisp;
    // Smoothing would mix red and blue around the middle of the texture and blur the counts.
    crisp.smooth = false;
    std::unique_ptr<Texture> texture = Texture::FromImage(picture, crisp);
    ASSERT_NE(texture, nullptr);
    ClearBlack();
    Canvas().Begin(View());
    ScreenQuad gauge;
    gauge.x = 20.0f;
    gauge.y = 50.0f;
    gauge.width = 200.0f;
    gauge.height = 10.0f;
    // The quad gets only a raw pointer, so the texture has to stay alive until the drawing is
    // done.
    gauge.texture = texture.get();
    gauge.fillFraction = 0.5f;
    Canvas().DrawQuad(gauge);
    Canvas().End();
    const Image image = Context().ReadPixels();
    const int row = RowFromTop(55.0f, kHeight);
    int red = 0, blue = 0;
    for (int x = 0; x < kWidth; ++x) {
        const Rgba8 p = image.Pixel(x, row);
        red += p.r > 200 ? 1 : 0;
        blue += p.b > 200 ? 1 : 0;
    }
    EXPECT_NEAR(red, 100, 1);
    EXPECT_EQ(blue, 0);
}

// Reads the centre of each rectangle, away from its edges: column 35 for 10 to 60 and column 125
// for 100 to 150.
TEST_F(ScreenCanvasTest, TintMultipliesAndAlphaBlends) {
    ClearBlack();
    Canvas().Begin(View());
    Canvas().DrawRect(10, 10, 50, 50, Color{1.0f, 0.5f, 0.25f, 1.0f});
    Canvas().DrawRect(100, 10, 50, 50, Color{1.0f, 1.0f, 1.0f, 0.5f});
    Canvas().End();
    const Image image = Context().ReadPixels();
    const Rgba8 tinted = image.Pixel(35, RowFromTop(35, kHeight));
    // White times the colour gives 0.5 * 255 = 127.5, rounded to 128, and 0.25 * 255 = 63.75,
    // rounded to 64. The match must be exact.
    EXPECT_EQ(ChannelDistance(tinted, Rgba8{255, 128, 64, 255}), 0);
    const Rgba8 half = image.Pixel(125, RowFromTop(35, kHeight));
    EXPECT_NEAR(half.r, 128, 2);
    // Blending alpha in the same way as colour would leave 0.5 * 0.5 + 0.5 = 0.75, about 191, and
    // make the frame itself partly transparent.
    EXPECT_EQ(half.a, 255);
}

struct LabelCase {
    const char* name;
    const char* text;
    // The x is the left end, the middle or the right end of the label, depending on align. The y
    // is the baseline, from which ascent and descent are measured.
    float x, y, size;
    TextAlign align;
};

// Lets failure messages name the case instead of dumping its bytes.
void PrintTo(const LabelCase& c, std::ostream* os) {
    *os << c.name;
}

class TextLabelTest : public ScreenCanvasTest, public ::testing::WithParamInterface<LabelCase> {};

// Finds the ink by comparing the backdrop with and without the label. It first checks that the ink
// stays inside the measured box and then that it begins and ends where the glyph layout says.
TEST_P(TextLabelTest, InkAppearsInsideTheMeasuredBoxAndNowhereElse) {
    Font* font = TextFont();
    if (!font)
        GTEST_SKIP() << "font not installed: " << PARAGLIDER_TEST_FONT;
    const LabelCase& c = GetParam();
    RenderBackdrop();
    const Image before = Context().ReadPixels();
    RenderBackdrop();
    Canvas().Begin(View());
    Canvas().DrawText(*font, c.text, c.x, c.y, c.size, Color{0.05f, 0.05f, 0.15f, 1.0f}, c.align);
    Canvas().End();
    const Image after = Context().ReadPixels();

    const TextMetrics m = font->Measure(c.text, c.size);
    // Turns the anchor into the left edge: a label 100 wide that is centred on 135 starts at 85.
    const float left =
        c.align == TextAlign::Left ? c.x : (c.align == TextAlign::Center ? c.x - m.width / 2 : c.x - m.width);
    const float margin = 3.0f;
    int inside = 0, outside = 0;
    int minX = kWidth, maxX = -1;
    for (int row = 0; row < kHeight; ++row) {
        // The height of the pixel's centre measured from the bottom, to match canvas coordinates:
        // the last row gives 0.5.
        const float yUp = static_cast<float>(kHeight - 1 - row) + 0.5f;
        for (int x = 0; x < kWidth; ++x) {
            if (ChannelDistance(before.Pixel(x, row), after.Pixel(x, row)) <= 24)
                continue;
            const bool inBox = x + 0.5f >= left - margin && x + 0.5f <= left + m.width + margin &&
                               yUp >= c.y + m.descent - margin && yUp <= c.y + m.ascent + margin;
            (inBox ? inside : outside)++;
            minX = std::min(minX, x);
            maxX = std::max(maxX, x);
        }
    }
    // Asks for ink on about 8% of width times size; a label 100 wide at size 28 needs more than
    // 224 pixels. This catches text that is missing or nearly invisible.
    EXPECT_GT(inside, static_cast<int>(m.width * c.size * 0.08f)) << "too little ink for the label";
    EXPECT_EQ(outside, 0) << "ink outside the label's box";
    // The ink spans the laid-out glyph bitmaps, placed at the aligned origin (side bearings of the
    // first and last glyph make it narrower than the advance width).
    std::vector<GlyphQuad> quads;
    font->Layout(c.text, c.size, c.align, &quads);
    ASSERT_FALSE(quads.empty());
    // Start at opposite extremes so that the first quad replaces both values.
    float inkLeft = 1e9f, inkRight = -1e9f;
    for (const GlyphQuad& q : quads) {
        inkLeft = std::min(inkLeft, q.min.x);
        inkRight = std::max(inkRight, q.max.x);
    }
    // The quads are laid out relative to the label's origin, and the origin is expected on a whole
    // pixel, hence the rounding of x.
    EXPECT_NEAR(minX, std::round(c.x) + inkLeft, 2.0f);
    // maxX is the last inked column, while a quad's right side is the edge after it, so 1 is
    // added.
    EXPECT_NEAR(maxX + 1, std::round(c.x) + inkRight, 2.0f);
}

INSTANTIATE_TEST_SUITE_P(
    Labels, TextLabelTest,
    ::testing::Values(LabelCase{"LeftLatin", "Lap 2/3", 12.0f, 420.0f, 28.0f, TextAlign::Left},
                      LabelCase{"CentreMixed", "ゴール Goal", 135.0f, 300.0f, 24.0f, TextAlign::Center},
                      LabelCase{"RightJapanese", "一位 00:42", 260.0f, 60.0f, 22.0f, TextAlign::Right},
                      LabelCase{"SmallCentre", "Tap to start", 135.0f, 200.0f, 14.0f, TextAlign::Center}),
    [](const ::testing::TestParamInfo<LabelCase>& info) { return std::string(info.param.name); });

TEST_F(ScreenCanvasTest, DifferentGlyphsDrawDifferentInk) {
    // Guards against every character coming out as the same box (e.g. a missing-glyph fallback).
    Font* font = TextFont();
    if (!font)
        GTEST_SKIP() << "font not installed";
    // Each call clears and draws at the same place and size, so the two images can differ only
    // through the glyph itself.
    auto draw = [&](const char* text) {
        ClearBlack();
        Canvas().Begin(View());
        Canvas().DrawText(*font, text, 50.0f, 200.0f, 40.0f, Color{1, 1, 1, 1});
        Canvas().End();
        return Context().ReadPixels();
    };
    const Image a = draw("山");
    const Image b = draw("川");
    int differing = 0, ink = 0;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            differing += ChannelDistance(a.Pixel(x, y), b.Pixel(x, y)) > 100 ? 1 : 0;
            ink += a.Pixel(x, y).r > 100 ? 1 : 0;
        }
    }
    // Checked beside the difference, so that a blank first image cannot pass just because the
    // second one has ink.
    EXPECT_GT(ink, 60);
    EXPECT_GT(differing, 60);
}

struct ShapeOfGlyph {
    const char* name;
    const char* text;
    bool heavyTop;   // most ink in the top rows (else the bottom rows)
    bool heavyLeft;  // most ink in the left columns (else the right ones)
};

void PrintTo(const ShapeOfGlyph& c, std::ostream* os) {
    *os << c.name;
}

class GlyphOrientationTest : public ScreenCanvasTest, public ::testing::WithParamInterface<ShapeOfGlyph> {};

// Catches glyphs flipped upside down or mirrored by a wrong texture-coordinate convention.
TEST_P(GlyphOrientationTest, GlyphsAreUprightAndNotMirrored) {
    Font* font = TextFont();
    if (!font)
        GTEST_SKIP() << "font not installed";
    ClearBlack();
    Canvas().Begin(View());
    Canvas().DrawText(*font, GetParam().text, 60.0f, 200.0f, 120.0f, Color{1, 1, 1, 1});
    Canvas().End();
    const Image image = Context().ReadPixels();
    // Inverted start values: with no ink at all, bottom - top is negative and the size check below
    // stops the test.
    int top = kHeight, bottom = -1, left = kWidth, right = -1;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            if (image.Pixel(x, y).r <= 128)
                continue;
            top = std::min(top, y);
            bottom = std::max(bottom, y);
            left = std::min(left, x);
            right = std::max(right, x);
        }
    }
    ASSERT_GT(bottom - top, 20);
    ASSERT_GT(right - left, 20);
    const int midRow = (top + bottom) / 2, midColumn = (left + right) / 2;
    int upper = 0, lower = 0, leftInk = 0, rightInk = 0;
    for (int y = top; y <= bottom; ++y) {
        for (int x = left; x <= right; ++x) {
            if (image.Pixel(x, y).r <= 128)
                continue;
            (y < midRow ? upper : lower)++;
            (x < midColumn ? leftInk : rightInk)++;
        }
    }
    // Upside down, an F would be heavier at the bottom; mirrored, it would be heavier on the
    // right. Either flip breaks one of these two checks.
    EXPECT_EQ(upper > lower, GetParam().heavyTop) << "upper " << upper << " lower " << lower;
    EXPECT_EQ(leftInk > rightInk, GetParam().heavyLeft) << "left " << leftInk << " right " << rightInk;
}

// The four glyphs cover the four combinations of heavy top or bottom and left or right, so a fault
// cannot hide behind one symmetrical shape.
INSTANTIATE_TEST_SUITE_P(
    Glyphs, GlyphOrientationTest,
    ::testing::Values(ShapeOfGlyph{"F", "F", true, true}, ShapeOfGlyph{"J", "J", false, false},
                      ShapeOfGlyph{"L", "L", false, true}, ShapeOfGlyph{"Seven", "7", true, false}),
    [](const ::testing::TestParamInfo<ShapeOfGlyph>& info) { return std::string(info.param.name); });

// A bar 160 wide and 10 tall centred at (135, 240), turned a quarter counter-clockwise about its
// centre: it stands 160 tall and 10 wide; after the next Begin quads are upright again.
TEST_F(ScreenCanvasTest, TurnedQuadsStandWhereTheTurnPutsThem) {
    // Counts red pixels along one whole line of the image: a row when alongRow is set, otherwise a
    // column.
    auto countRed = [](const Image& image, bool alongRow, int line) {
        int count = 0;
        const int length = alongRow ? kWidth : kHeight;
        for (int i = 0; i < length; ++i) {
            const Rgba8 p = alongRow ? image.Pixel(i, line) : image.Pixel(line, i);
            count += p.r > 128 ? 1 : 0;
        }
        return count;
    };
    ScreenQuad bar;
    bar.x = 55.0f;
    bar.y = 235.0f;
    bar.width = 160.0f;
    bar.height = 10.0f;
    bar.color = Color{1, 0, 0, 1};
    const Vec2 centre(135.0f, 240.0f);
    // A turn about a point: rotate about the origin, then shift the point back onto itself.
    const Vec2 shift = centre - Vec2(-centre.y, centre.x);

    ClearBlack();
    Canvas().Begin(View());
    // Set after Begin, because Begin resets the turn, and before DrawQuad, which it is to affect.
    Canvas().SetTurn(90.0f, shift);
    Canvas().DrawQuad(bar);
    Canvas().End();
    Image image = Context().ReadPixels();
    EXPECT_NEAR(countRed(image, false, 135), 160, 2)
        << "the column through the centre is red over 160 pixels";
    EXPECT_NEAR(countRed(image, true, RowFromTop(240.0f, kHeight)), 10, 2) << "and the row only 10";

    // Draws the same bar again without setting a turn; a turn left over from the first pass would
    // make this row 10 pixels long instead of 160.
    ClearBlack();
    Canvas().Begin(View());
    Canvas().DrawQuad(bar);
    Canvas().End();
    image = Context().ReadPixels();
    EXPECT_NEAR(countRed(image, true, RowFromTop(240.0f, kHeight)), 160, 2) << "Begin leaves no turn behind";
}

}  // namespace
}  // namespace engine::test
