/*
 * Loads a TrueType font, measures and lays out UTF-8 text, and rasterizes glyphs on first use into
 * one shared coverage atlas. Layout decodes the text, splits it into measured lines and fetches
 * each glyph through CachedGlyph, which packs new bitmaps and widens the range of dirty rows.
 * AtlasTexture later uploads those rows, so it has to be called after the layouts whose quads are
 * to be drawn. When the atlas fills, it is wiped and restarted; quads kept from earlier layouts
 * are then stale, which a rise in AtlasResets reveals.
 */
#include "engine/render/Font.h"

#include <stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/Log.h"
#include "engine/render/GlHeaders.h"
#include "engine/render/Utf8.h"

namespace engine {
namespace {

constexpr int kPadding = 1;  // empty texels around each glyph so filtering never bleeds in neighbours
constexpr int kMinPixelSize = 2;
constexpr int kMaxPixelSize = 256;

// The size takes the low 16 bits, enough for kMaxPixelSize, and the glyph index sits above them:
// glyph 5 at 32 pixels gives 5 * 65536 + 32 = 327712.
std::uint64_t GlyphKey(int glyphIndex, int pixelSize) {
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(glyphIndex)) << 16) |
           static_cast<std::uint64_t>(pixelSize);
}

bool ReadFile(const std::string& path, std::vector<unsigned char>* data) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return false;
    unsigned char buffer[65536];
    size_t count = 0;
    while ((count = std::fread(buffer, 1, sizeof(buffer), file)) > 0)
        data->insert(data->end(), buffer, buffer + count);
    std::fclose(file);
    // An empty file counts as a failed read.
    return !data->empty();
}

}  // namespace

std::unique_ptr<Font> Font::Load(const std::string& path) {
    std::unique_ptr<Font> font(new Font());
    font->path_ = path;
    if (!ReadFile(path, &font->fileData_)) {
        Log::Error("Font: cannot read '" + path + "'");
        return nullptr;
    }
    // stb_truetype keeps a pointer into the file bytes instead of copying them, so fileData_ must
    // stay unchanged for as long as info_ is used.
    font->info_ = std::make_unique<stbtt_fontinfo>();
    const int offset = stbtt_GetFontOffsetForIndex(font->fileData_.data(), 0);
    if (offset < 0 || !stbtt_InitFont(font->info_.get(), font->fileData_.data(), offset)) {
        Log::Error("Font: '" + path + "' is not a TrueType font");
        return nullptr;
    }
    stbtt_GetFontVMetrics(font->info_.get(), &font->ascent_, &font->descent_, &font->lineGap_);
    // Coverage starts at zero; the GL texture is not created until AtlasTexture is called, so
    // loading needs no context.
    font->atlas_.assign(static_cast<size_t>(kAtlasSize) * kAtlasSize, 0);
    return font;
}

Font::~Font() {
    // Once a texture exists, destruction needs its GL context to be current.
    if (texture_)
        glDeleteTextures(1, &texture_);
}

bool Font::HasGlyph(char32_t codepoint) const {
    return stbtt_FindGlyphIndex(info_.get(), static_cast<int>(codepoint)) != 0;
}

int Font::PixelSize(float size) const {
    const int rounded = static_cast<int>(std::lround(size));
    // 15.6 becomes 16, 0.4 is raised to 2 and 1000 is cut to 256.
    return std::clamp(rounded, kMinPixelSize, kMaxPixelSize);
}

float Font::Scale(int pixelSize) const {
    // Font units to pixels, such that ascent minus descent spans pixelSize: ascent 1500 and
    // descent -500 at 20 pixels give 0.01.
    return stbtt_ScaleForPixelHeight(info_.get(), static_cast<float>(pixelSize));
}

int Font::GlyphIndex(char32_t codepoint) {
    const int index = stbtt_FindGlyphIndex(info_.get(), static_cast<int>(codepoint));
    // The insert succeeds only the first time, so each missing codepoint is logged once per font.
    if (index == 0 && reportedMissing_.insert(codepoint).second) {
        char name[16];
        std::snprintf(name, sizeof(name), "U+%04X", static_cast<unsigned>(codepoint));
        Log::Info("Font: '" + path_ + "' has no glyph for " + name + ", drawing the missing-glyph box");
    }
    return index;  // glyph 0 is the font's own "missing" box
}

// Forgets the cached glyphs along with their pixels, since their atlas positions no longer hold.
// All rows become dirty so that the next upload also overwrites old texels in the texture, and the
// counter tells LayoutOnce that its earlier quads are void.
void Font::ResetAtlas() {
    std::fill(atlas_.begin(), atlas_.end(), 0);
    glyphs_.clear();
    shelfX_ = shelfY_ = shelfHeight_ = 0;
    dirtyTop_ = 0;
    dirtyBottom_ = kAtlasSize;
    ++atlasResets_;
    Log::Info("Font: glyph atlas full, starting it again");
}

// Shelf packing: glyphs go left to right, and a shelf is as tall as its tallest glyph. With
// shelfX_ at 1000, a width of 30 would reach 1030 > 1024, so a new shelf starts below. Space is
// not reclaimed before a reset; false means the rectangle is too large or no height is left.
bool Font::Pack(int width, int height, int* x, int* y) {
    if (width > kAtlasSize || height > kAtlasSize)
        return false;
    if (shelfX_ + width > kAtlasSize) {
        shelfY_ += shelfHeight_;
        shelfX_ = 0;
        shelfHeight_ = 0;
    }
    if (shelfY_ + height > kAtlasSize)
        return false;
    *x = shelfX_;
    *y = shelfY_;
    shelfX_ += width;
    shelfHeight_ = std::max(shelfHeight_, height);
    return true;
}

// The returned reference survives later insertions into the map but not ResetAtlas, so use it
// before asking for another glyph.
const Font::Glyph& Font::CachedGlyph(int glyphIndex, int pixelSize) {
    const std::uint64_t key = GlyphKey(glyphIndex, pixelSize);
    auto found = glyphs_.find(key);
    if (found != glyphs_.end())
        return found->second;

    const float scale = Scale(pixelSize);
    Glyph glyph;
    int advance = 0;
    int bearing = 0;
    stbtt_GetGlyphHMetrics(info_.get(), glyphIndex, &advance, &bearing);
    glyph.advance = static_cast<float>(advance) * scale;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetGlyphBitmapBox(info_.get(), glyphIndex, scale, scale, &x0, &y0, &x1, &y1);
    glyph.width = std::max(x1 - x0, 0);
    glyph.height = std::max(y1 - y0, 0);
    glyph.offsetX = x0;
    glyph.offsetY = y0;
    // Glyphs without an outline, such as a space, are cached for their advance alone and take no
    // atlas room.
    if (glyph.width > 0 && glyph.height > 0) {
        int x = 0;
        int y = 0;
        const int paddedWidth = glyph.width + 2 * kPadding;
        const int paddedHeight = glyph.height + 2 * kPadding;
        if (!Pack(paddedWidth, paddedHeight, &x, &y)) {
            ResetAtlas();
            if (!Pack(paddedWidth, paddedHeight, &x, &y)) {
                glyph.width = glyph.height = 0;  // larger than the whole atlas: draw nothing
                return glyphs_.emplace(key, glyph).first->second;
            }
        }
        // The stored position skips the padding, so quads cover only the bitmap and the border
        // texels stay zero.
        glyph.atlasX = x + kPadding;
        glyph.atlasY = y + kPadding;
        // Passing the atlas width as the stride lets stb_truetype write the rows straight into
        // place.
        stbtt_MakeGlyphBitmap(info_.get(), atlas_.data() + glyph.atlasY * kAtlasSize + glyph.atlasX,
                              glyph.width, glyph.height, kAtlasSize, scale, scale, glyphIndex);
        // top >= bottom means nothing is pending, so the range starts afresh; otherwise it grows
        // to cover both. Rows 0 to 20 plus rows 40 to 60 become 0 to 60.
        if (dirtyTop_ >= dirtyBottom_) {
            dirtyTop_ = y;
            dirtyBottom_ = y + paddedHeight;
        } else {
            dirtyTop_ = std::min(dirtyTop_, y);
            dirtyBottom_ = std::max(dirtyBottom_, y + paddedHeight);
        }
    }
    return glyphs_.emplace(key, glyph).first->second;
}

std::vector<Font::LineRun> Font::SplitLines(const std::u32string& text, int pixelSize) {
    const float scale = Scale(pixelSize);
    std::vector<LineRun> lines;
    LineRun line;
    int previous = -1;
    // Runs one step past the end so that the last line is closed too. "a\n" therefore gives two
    // lines, the second one empty, and empty text gives one.
    for (size_t i = 0; i <= text.size(); ++i) {
        if (i == text.size() || text[i] == U'\n') {
            line.end = i;
            lines.push_back(line);
            line = LineRun{i + 1, i + 1, 0.0f};
            previous = -1;
            continue;
        }
        // Carriage returns add no width and do not break kerning. LayoutOnce must skip them as
        // well, or its pen would drift from the widths used for alignment.
        if (text[i] == U'\r')
            continue;
        const int index = GlyphIndex(text[i]);
        if (previous >= 0)
            line.width += stbtt_GetGlyphKernAdvance(info_.get(), previous, index) * scale;
        int advance = 0;
        int bearing = 0;
        stbtt_GetGlyphHMetrics(info_.get(), index, &advance, &bearing);
        line.width += static_cast<float>(advance) * scale;
        previous = index;
    }
    return lines;
}

TextMetrics Font::Measure(std::string_view utf8, float size) {
    const int pixelSize = PixelSize(size);
    const float scale = Scale(pixelSize);
    TextMetrics metrics;
    metrics.ascent = static_cast<float>(ascent_) * scale;
    metrics.descent = static_cast<float>(descent_) * scale;
    metrics.lineHeight = static_cast<float>(ascent_ - descent_ + lineGap_) * scale;
    // Empty text still reports the font's vertical metrics, but with zero lines, width and height.
    if (utf8.empty())
        return metrics;
    const std::vector<LineRun> lines = SplitLines(Utf8::Decode(utf8), pixelSize);
    for (const LineRun& line : lines)
        metrics.width = std::max(metrics.width, line.width);
    metrics.lines = static_cast<int>(lines.size());
    // The last line adds no gap below it: ascent 12, descent -4 and line height 18 over three
    // lines give 16 + 36 = 52.
    metrics.height =
        metrics.ascent - metrics.descent + static_cast<float>(metrics.lines - 1) * metrics.lineHeight;
    return metrics;
}

void Font::Layout(std::string_view utf8, float size, TextAlign align, std::vector<GlyphQuad>* quads) {
    // Quads are appended, so a retry may only cut back to this point and must keep what the caller
    // already had.
    const size_t firstQuad = quads->size();
    if (LayoutOnce(utf8, size, align, quads))
        return;
    // The atlas started over midway, so earlier quads point at wiped glyphs: lay the text out again.
    // A text too large for the whole atlas keeps its partial second layout.
    quads->resize(firstQuad);
    LayoutOnce(utf8, size, align, quads);
}

bool Font::LayoutOnce(std::string_view utf8, float size, TextAlign align, std::vector<GlyphQuad>* quads) {
    const int pixelSize = PixelSize(size);
    const float scale = Scale(pixelSize);
    const float lineHeight = static_cast<float>(ascent_ - descent_ + lineGap_) * scale;
    const std::u32string text = Utf8::Decode(utf8);
    const std::vector<LineRun> lines = SplitLines(text, pixelSize);
    const float texel = 1.0f / static_cast<float>(kAtlasSize);
    // Compared at the end to detect a reset caused by any CachedGlyph call in between.
    const int resetsBefore = atlasResets_;
    float baseline = 0.0f;
    for (const LineRun& line : lines) {
        float pen = 0.0f;
        if (align == TextAlign::Center)
            pen = -line.width * 0.5f;
        if (align == TextAlign::Right)
            pen = -line.width;
        int previous = -1;
        for (size_t i = line.begin; i < line.end; ++i) {
            if (text[i] == U'\r')
                continue;
            const int index = GlyphIndex(text[i]);
            if (previous >= 0)
                pen += stbtt_GetGlyphKernAdvance(info_.get(), previous, index) * scale;
            const Glyph& glyph = CachedGlyph(index, pixelSize);
            if (glyph.width > 0 && glyph.height > 0) {
                // Whole-pixel placement keeps small text crisp.
                const float left = std::round(pen) + static_cast<float>(glyph.offsetX);
                // offsetY counts downward while quads have y up, hence the minus: baseline 0,
                // offsetY -10 and height 12 give a top of 10 and a bottom of -2.
                const float top = baseline - static_cast<float>(glyph.offsetY);
                GlyphQuad quad;
                quad.min = Vec2(left, top - static_cast<float>(glyph.height));
                quad.max = Vec2(left + static_cast<float>(glyph.width), top);
                // Atlas rows run from the glyph's top downward, so the quad's lower edge takes the
                // larger v.
                quad.uvMin = Vec2(glyph.atlasX * texel, (glyph.atlasY + glyph.height) * texel);
                quad.uvMax = Vec2((glyph.atlasX + glyph.width) * texel, glyph.atlasY * texel);
                quads->push_back(quad);
            }
            // The pen keeps its fraction and only the drawn position is rounded, so rounding
            // errors do not add up along the line.
            pen += glyph.advance;
            previous = index;
        }
        baseline -= lineHeight;
    }
    return atlasResets_ == resetsBefore;
}

unsigned Font::AtlasTexture() {
    const bool create = texture_ == 0;
    if (!create && dirtyTop_ >= dirtyBottom_)
        return texture_;
    // The first call uploads the whole atlas, because the new texture has no contents yet; later
    // calls send only the dirty rows, at full width.
    const int top = create ? 0 : dirtyTop_;
    const int rows = create ? kAtlasSize : dirtyBottom_ - dirtyTop_;
    // Uploaded as white with the coverage in alpha: single-channel textures are sampled wrongly by
    // some drivers (seen with Mesa's GLX contexts when multisampling), RGBA works everywhere.
    std::vector<std::uint8_t> rgba(static_cast<size_t>(rows) * kAtlasSize * 4, 255);
    const std::uint8_t* coverage = atlas_.data() + static_cast<size_t>(top) * kAtlasSize;
    for (size_t i = 0; i < static_cast<size_t>(rows) * kAtlasSize; ++i)
        rgba[i * 4 + 3] = coverage[i];
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (create) {
        glGenTextures(1, &texture_);
        glBindTexture(GL_TEXTURE_2D, texture_);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kAtlasSize, kAtlasSize, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     rgba.data());
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    } else {
        glBindTexture(GL_TEXTURE_2D, texture_);
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, top, kAtlasSize, rows, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    }
    // An empty range lets the next call return early until another glyph is added or the atlas is
    // reset.
    dirtyTop_ = dirtyBottom_ = 0;
    return texture_;
}

}  // namespace engine
