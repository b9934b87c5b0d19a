#pragma once

#include <string>
#include <vector>

#include "Canvas.h"

struct stbtt_fontinfo;

namespace picturegen {

// A line of text as a distance field, so it can be filled, outlined and shadowed like any shape.
class TextField {
public:
    // Loads a TrueType font; Ok() is false when the file cannot be read.
    explicit TextField(const std::string& fontPath);
    ~TextField();
    bool Ok() const { return ok_; }

    // The text's distance function, `pixelHeight` tall (ascent to descent), centred on (cx, cy);
    // `reach` is how far outside the glyphs the distance stays meaningful (outline plus shadow).
    Distance Text(const std::string& utf8, float cx, float cy, float pixelHeight, float reach);

private:
    struct Field {
        int width = 0, height = 0;
        float originX = 0, originY = 0;  // image position of the field's top-left
        std::vector<float> distance;
    };
    std::vector<unsigned char> data_;
    stbtt_fontinfo* info_ = nullptr;
    bool ok_ = false;
};

}  // namespace picturegen
