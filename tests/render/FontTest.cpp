/*
 * Checks font loading, measuring, layout and the glyph atlas. The loading tests need no installed
 * font; the FontTest ones load a fresh Font in SetUp and are skipped when the font file is absent.
 * Measure and Layout are tested against each other: the measured width predicts where the laid-out
 * quads begin and end. The atlas tests follow its state across calls, from an empty cache, through
 * reuse of glyphs, to a restart when it is full.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include "engine/core/Log.h"
#include "engine/render/Font.h"

namespace engine {
namespace {

bool FileExists(const char* path) {
    std::FILE* file = std::fopen(path, "rb");
    if (file)
        std::fclose(file);
    return file != nullptr;
}

class FontTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!FileExists(PARAGLIDER_TEST_FONT))
            GTEST_SKIP() << "font not installed: " << PARAGLIDER_TEST_FONT;
        font_ = Font::Load(PARAGLIDER_TEST_FONT);
        // A fatal failure here keeps the test body from running, so the tests can use font_
        // without checking it.
        ASSERT_NE(font_, nullptr);
    }
    std::unique_ptr<Font> font_;
};

TEST(FontLoadTest, MissingFileGivesNullAndAnErrorLine) {
    LogCapture log;
    EXPECT_EQ(Font::Load("/nonexistent/none.ttf"), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Font: cannot read '/nonexistent/none.ttf'"));
}

TEST(FontLoadTest, NonFontFileIsRejected) {
    const char* path = "/tmp/render_tests_not_a_font.ttf";
    std::FILE* file = std::fopen(path, "wb");
    ASSERT_NE(file, nullptr);
    std::fputs("this is plain text, not a TrueType file", file);
    std::fclose(file);
    LogCapture log;
    EXPECT_EQ(Font::Load(path), nullptr);
    // Exactly one line: the rejection is reported, and reported once.
    EXPECT_EQ(log.Lines().size(), 1u);
}

TEST_F(FontTest, CoversLatinAndJapanese) {
    // The u32string drops the literal's terminating zero, which looping over the bare array would
    // also test.
    for (char32_t c : std::u32string(U"AZaz09!?ありがとうゴール一位")) {
        EXPECT_TRUE(font_->HasGlyph(c)) << "U+" << std::hex << static_cast<unsigned>(c);
    }
    EXPECT_FALSE(font_->HasGlyph(0x10FFFD));  // private use plane: no font draws it
}

TEST_F(FontTest, EmptyTextHasNoWidthButLineMetrics) {
    const TextMetrics m = font_->Measure("", 32.0f);
    EXPECT_EQ(m.width, 0.0f);
    EXPECT_EQ(m.lines, 0);
    EXPECT_GT(m.ascent, 0.0f);
    // Descent is negative, measured down from the baseline, so subtracting it below adds the two
    // extents.
    EXPECT_LT(m.descent, 0.0f);
    // Pixel height is ascent to descent.
    EXPECT_NEAR(m.ascent - m.descent, 32.0f, 0.5f);
}

TEST_F(FontTest, WidthAddsUpAcrossCharacters) {
    struct Case {
        const char* one;
        const char* repeated;
        int count;
    };
    // Japanese glyphs are fixed width in this font and never kerned.
    for (const Case& c : {Case{"あ", "あああ", 3}, Case{"位", "位位", 2}, Case{"W", "WWWW", 4}}) {
        const float single = font_->Measure(c.one, 24.0f).width;
        EXPECT_GT(single, 0.0f) << c.one;
        EXPECT_NEAR(font_->Measure(c.repeated, 24.0f).width, single * c.count, 0.01f) << c.repeated;
    }
}

TEST_F(FontTest, WidthScalesWithSize) {
    const float small = font_->Measure("Paraglider レース", 16.0f).width;
    const float large = font_->Measure("Paraglider レース", 48.0f).width;
    EXPECT_NEAR(large / small, 3.0f, 0.02f);
}

TEST_F(FontTest, LinesStackByLineHeight) {
    const TextMetrics one = font_->Measure("Lap", 20.0f);
    const TextMetrics three = font_->Measure("Lap\n2/3\nゴール!", 20.0f);
    EXPECT_EQ(one.lines, 1);
    EXPECT_EQ(three.lines, 3);
    // Three lines add two line steps to the first, so the difference is twice lineHeight whatever
    // the height of a single line.
    EXPECT_NEAR(three.height - one.height, 2.0f * one.lineHeight, 0.01f);
    EXPECT_GE(three.width, font_->Measure("ゴール!", 20.0f).width - 0.01f);
}

TEST_F(FontTest, LayoutHonoursAlignment) {
    const char* text = "Time 12.5 秒";
    const float width = font_->Measure(text, 30.0f).width;
    struct Case {
        TextAlign align;
        float expectedLeftPen;
    };
    // The pen origin is x = 0: with a width of 100, left-aligned text would run from 0 to 100,
    // centred from -50 to 50 and right-aligned from -100 to 0.
    for (const Case& c : {Case{TextAlign::Left, 0.0f}, Case{TextAlign::Center, -width * 0.5f},
                          Case{TextAlign::Right, -width}}) {
        std::vector<GlyphQuad> quads;
        font_->Layout(text, 30.0f, c.align, &quads);
        ASSERT_FALSE(quads.empty());
        float left = 1e9f, right = -1e9f;
        for (const GlyphQuad& q : quads) {
            left = std::min(left, q.min.x);
            right = std::max(right, q.max.x);
        }
        // Ink starts within a few pixels of the pen (side bearings) and spans about the advance width.
        EXPECT_NEAR(left, c.expectedLeftPen, 4.0f) << static_cast<int>(c.align);
        EXPECT_NEAR(right, c.expectedLeftPen + width, 4.0f) << static_cast<int>(c.align);
    }
}

TEST_F(FontTest, AtlasGrowsOnlyForNewGlyphs) {
    // Holds because SetUp loads a new Font for each test and loading alone caches no glyphs.
    EXPECT_EQ(font_->CachedGlyphCount(), 0u);
    std::vector<GlyphQuad> quads;
    font_->Layout("ゴール", 24.0f, TextAlign::Left, &quads);
    const size_t afterFirst = font_->CachedGlyphCount();
    EXPECT_EQ(afterFirst, 3u);
    font_->Layout("ールゴ", 24.0f, TextAlign::Left, &quads);
    EXPECT_EQ(font_->CachedGlyphCount(), afterFirst);  // same glyphs, same size: nothing new
    font_->Layout("ゴ", 40.0f, TextAlign::Left, &quads);
    EXPECT_EQ(font_->CachedGlyphCount(), afterFirst + 1);  // another size is another entry
    const auto& pixels = font_->AtlasPixels();
    // Counting texels above half coverage shows that glyph bitmaps were really written, not just
    // counted.
    EXPECT_GT(std::count_if(pixels.begin(), pixels.end(), [](std::uint8_t v) { return v > 128; }), 100);
}

TEST_F(FontTest, AtlasStartsOverWhenFullAndKeepsLayoutValid) {
    // Large glyphs of many different characters overflow the 1024x1024 atlas.
    std::string text;
    // Sixty consecutive characters from U+4E00. At 200 pixels only about five fit across 1024, so
    // roughly 25 fill the atlas.
    for (char32_t c = 0x4E00; c < 0x4E00 + 60; ++c) {
        // Three-byte UTF-8, the right length for this range: U+4E00 becomes E4 B8 80.
        text += static_cast<char>(0xE0 | (c >> 12));
        text += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (c & 0x3F));
    }
    std::vector<GlyphQuad> quads;
    font_->Layout(text, 200.0f, TextAlign::Left, &quads);
    EXPECT_GE(font_->AtlasResets(), 1);
    // After a restart the last layout's glyphs must all be in the atlas, so a short text laid out now
    // points at texels that really hold ink.
    quads.clear();
    font_->Layout("A", 64.0f, TextAlign::Left, &quads);
    ASSERT_EQ(quads.size(), 1u);
    const GlyphQuad& q = quads[0];
    const int x0 = static_cast<int>(q.uvMin.x * Font::kAtlasSize);
    const int x1 = static_cast<int>(q.uvMax.x * Font::kAtlasSize);
    // The vertical pair is crossed over: uvMax.y belongs to the smaller atlas row. Taken the other
    // way round, y0 would exceed y1 and the loop would count nothing.
    const int y0 = static_cast<int>(q.uvMax.y * Font::kAtlasSize);
    const int y1 = static_cast<int>(q.uvMin.y * Font::kAtlasSize);
    int ink = 0;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x)
            ink += font_->AtlasPixels()[y * Font::kAtlasSize + x] > 128 ? 1 : 0;
    }
    EXPECT_GT(ink, 50);
}

}  // namespace
}  // namespace engine
