#pragma once

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"

struct stbtt_fontinfo;

namespace engine {

enum class TextAlign { Left, Center, Right };

struct TextMetrics {
    float width = 0.0f;       // widest line, from pen advances
    float height = 0.0f;      // top of the first line to the bottom of the last
    float ascent = 0.0f;      // above the baseline (positive)
    float descent = 0.0f;     // below the baseline (negative)
    float lineHeight = 0.0f;  // baseline to baseline
    int lines = 0;
};

// One glyph placed by Layout, in pixels relative to the text origin (first baseline), y up.
struct GlyphQuad {
    Vec2 min{0.0f};
    Vec2 max{0.0f};
    Vec2 uvMin{0.0f};  // texture coordinate at `min`
    Vec2 uvMax{0.0f};  // texture coordinate at `max`
};

// A TrueType font (stb_truetype) with a glyph atlas that fills on demand, one entry per glyph and pixel
// size, so any mix of Latin and Japanese text works without baking a character set in advance. Layout
// and measuring are CPU-only; only AtlasTexture needs a GL context.
class Font {
public:
    static constexpr int kAtlasSize = 1024;

    // Null, with an error log line, if the file is missing or not a font.
    static std::unique_ptr<Font> Load(const std::string& path);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    bool HasGlyph(char32_t codepoint) const;
    // Sizes are pixel heights (ascent to descent); they are rounded to whole pixels so that measuring
    // and drawing always agree.
    TextMetrics Measure(std::string_view utf8, float size);
    // Lines are split at '\n' and aligned one by one around x = 0.
    void Layout(std::string_view utf8, float size, TextAlign align, std::vector<GlyphQuad>* quads);

    // Uploads glyphs added since the last call. The texture is white with the coverage in alpha, so it
    // draws like any other tinted texture.
    unsigned AtlasTexture();
    const std::vector<std::uint8_t>& AtlasPixels() const { return atlas_; }
    size_t CachedGlyphCount() const { return glyphs_.size(); }
    // Counts how often the atlas filled up and was started again.
    int AtlasResets() const { return atlasResets_; }

private:
    struct Glyph {
        int atlasX = 0, atlasY = 0, width = 0, height = 0;
        int offsetX = 0, offsetY = 0;  // bitmap top-left relative to the pen, y down (as stb_truetype)
        float advance = 0.0f;
    };
    struct LineRun {
        size_t begin = 0;  // index into the decoded text
        size_t end = 0;
        float width = 0.0f;
    };

    Font() = default;
    int PixelSize(float size) const;
    float Scale(int pixelSize) const;
    int GlyphIndex(char32_t codepoint);
    const Glyph& CachedGlyph(int glyphIndex, int pixelSize);
    bool Pack(int width, int height, int* x, int* y);
    void ResetAtlas();
    // False if the atlas had to start over while laying out.
    bool LayoutOnce(std::string_view utf8, float size, TextAlign align, std::vector<GlyphQuad>* quads);
    std::vector<LineRun> SplitLines(const std::u32string& text, int pixelSize);

    std::vector<unsigned char> fileData_;
    std::unique_ptr<stbtt_fontinfo> info_;
    int ascent_ = 0, descent_ = 0, lineGap_ = 0;  // font units
    std::unordered_map<std::uint64_t, Glyph> glyphs_;
    std::set<char32_t> reportedMissing_;
    std::vector<std::uint8_t> atlas_;
    int shelfX_ = 0, shelfY_ = 0, shelfHeight_ = 0;
    int dirtyTop_ = 0, dirtyBottom_ = 0;  // rows still to upload, [top, bottom)
    int atlasResets_ = 0;
    unsigned texture_ = 0;
    std::string path_;
};

}  // namespace engine
