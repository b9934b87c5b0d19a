/*
 * Turns a string into a function giving the signed distance in pixels from a picture point to the
 * text's outline, negative inside the glyphs. The constructor reads the font into memory and
 * parses it; Text then lays the characters out, has stb_truetype make a small distance field for
 * each and returns a closure that takes the smallest value among them. The closure shares
 * ownership of those fields, so it does not depend on the TextField's lifetime. If the font did
 * not load, Text returns a constant huge distance, so the text covers nothing.
 */
#include "TextField.h"

#include <stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

namespace picturegen {
namespace {

// The lead byte gives the sequence length and its top bits; each following byte adds six more. The
// bytes C3 A9 give 3, then 3 * 64 + 0x29 = 0xE9. A sequence cut off by the end of the string
// yields the bits read so far.
std::vector<char32_t> Decode(const std::string& utf8) {
    std::vector<char32_t> out;
    for (size_t i = 0; i < utf8.size();) {
        const unsigned char c = utf8[i];
        int length = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        char32_t code = length == 1 ? c : length == 2 ? c & 0x1F : length == 3 ? c & 0x0F : c & 0x07;
        for (int k = 1; k < length && i + k < utf8.size(); ++k)
            code = (code << 6) | (utf8[i + k] & 0x3F);
        out.push_back(code);
        i += length;
    }
    return out;
}

}  // namespace

TextField::TextField(const std::string& fontPath) {
    std::FILE* file = std::fopen(fontPath.c_str(), "rb");
    if (!file)
        return;
    unsigned char buffer[65536];
    size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof(buffer), file)) > 0)
        data_.insert(data_.end(), buffer, buffer + n);
    std::fclose(file);
    info_ = new stbtt_fontinfo;
    // stb_truetype keeps a pointer to these bytes instead of copying them, so data_ must be
    // complete here and must not be reallocated while info_ is in use.
    ok_ = stbtt_InitFont(info_, data_.data(), stbtt_GetFontOffsetForIndex(data_.data(), 0)) != 0;
}

TextField::~TextField() {
    delete info_;
}

Distance TextField::Text(const std::string& utf8, float cx, float cy, float pixelHeight, float reach) {
    if (!ok_)
        return [](float, float) { return 1e9f; };
    const float scale = stbtt_ScaleForPixelHeight(info_, pixelHeight);
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(info_, &ascent, &descent, &gap);
    const std::vector<char32_t> codes = Decode(utf8);
    // Lay the glyphs out from a pen at 0 to find the width.
    float pen = 0.0f;
    std::vector<float> pens;
    for (size_t i = 0; i < codes.size(); ++i) {
        pens.push_back(pen);
        int advance = 0, bearing = 0;
        stbtt_GetCodepointHMetrics(info_, static_cast<int>(codes[i]), &advance, &bearing);
        pen += advance * scale;
        if (i + 1 < codes.size())
            pen += stbtt_GetCodepointKernAdvance(info_, static_cast<int>(codes[i]),
                                                 static_cast<int>(codes[i + 1])) *
                   scale;
    }
    const float left = cx - pen * 0.5f;
    // Descent is negative and y grows downwards. With a scaled ascent of 80 and descent of -20 the
    // baseline lies 30 below cy, so the line spans cy - 50 to cy + 50.
    const float baseline = cy + (ascent + descent) * 0.5f * scale;
    const int padding = static_cast<int>(std::ceil(reach)) + 2;
    // Spreads the 127 steps below the edge value 128 over the padding. A reach of 10 gives padding
    // 12, so a byte of 128 decodes to 0 and a byte of 1 to 12 pixels outside.
    const float perPixel = 127.0f / padding;
    auto fields = std::make_shared<std::vector<Field>>();
    for (size_t i = 0; i < codes.size(); ++i) {
        int w = 0, h = 0, xoff = 0, yoff = 0;
        unsigned char* sdf = stbtt_GetCodepointSDF(info_, scale, static_cast<int>(codes[i]), padding, 128,
                                                   perPixel, &w, &h, &xoff, &yoff);
        // A character without an outline, such as a space, has no field; its advance is already in
        // the pens.
        if (!sdf)
            continue;
        Field field;
        field.width = w;
        field.height = h;
        // Rounding to whole pixels puts the field's samples on pixel centres, which the closure
        // matches by subtracting 0.5.
        field.originX = std::round(left + pens[i]) + xoff;
        field.originY = std::round(baseline) + yoff;
        field.distance.resize(static_cast<size_t>(w) * h);
        for (int k = 0; k < w * h; ++k)
            field.distance[k] = (128.0f - sdf[k]) / perPixel;
        stbtt_FreeSDF(sdf, nullptr);
        fields->push_back(std::move(field));
    }
    const float far = static_cast<float>(padding);
    return [fields, far](float x, float y) {
        float best = far;
        for (const Field& f : *fields) {
            const float fx = x - f.originX - 0.5f, fy = y - f.originY - 0.5f;
            if (fx < 0 || fy < 0 || fx > f.width - 1 || fy > f.height - 1)
                continue;
            // Bilinear sampling keeps big outlines smooth.
            const int x0 = static_cast<int>(fx), y0 = static_cast<int>(fy);
            // On the last column or row the neighbour is clamped to the sample itself, which keeps
            // the read inside the field.
            const int x1 = std::min(x0 + 1, f.width - 1), y1 = std::min(y0 + 1, f.height - 1);
            const float tx = fx - x0, ty = fy - y0;
            auto at = [&f](int px, int py) { return f.distance[static_cast<size_t>(py) * f.width + px]; };
            const float top = at(x0, y0) + (at(x1, y0) - at(x0, y0)) * tx;
            const float bottom = at(x0, y1) + (at(x1, y1) - at(x0, y1)) * tx;
            best = std::min(best, top + (bottom - top) * ty);
        }
        return best;
    };
}

}  // namespace picturegen
