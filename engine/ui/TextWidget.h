#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

// A text label on the interface (UTF-8; Japanese and Latin glyphs).
//
// Template fields: "Text", "FontSize" (48, in reference pixels), "Color" ([r, g, b, a]),
// "Alignment" ("left", "center" or "right"), "Font" (resource path of a .ttf; empty: the game's
// font, "Fonts/MTLc3m"), "ShadowColor" (a drop shadow behind the glyphs; alpha 0: none),
// "ShadowOffset" ([4, -4] reference pixels). The text is centred vertically in its rectangle.
class TextWidget : public Component {
public:
    enum class Alignment { Left, Center, Right };

    void ReadFields(FieldReader& fields) override;

    const std::string& Text() const { return text_; }
    void SetText(const std::string& text) { text_ = text; }
    float FontSize() const { return fontSize_; }
    void SetFontSize(float size) { fontSize_ = size; }
    const Color& GetColor() const { return color_; }
    void SetColor(const Color& color) { color_ = color; }
    Alignment GetAlignment() const { return alignment_; }
    void SetAlignment(Alignment alignment) { alignment_ = alignment; }
    const std::string& FontPath() const { return font_; }
    void SetFontPath(const std::string& path) { font_ = path; }
    const Color& ShadowColor() const { return shadowColor_; }
    void SetShadowColor(const Color& color) { shadowColor_ = color; }
    const Vec2& ShadowOffset() const { return shadowOffset_; }
    void SetShadowOffset(const Vec2& offset) { shadowOffset_ = offset; }

private:
    std::string text_;
    float fontSize_ = 48.0f;
    Color color_{1, 1, 1, 1};
    Alignment alignment_ = Alignment::Center;
    std::string font_;
    Color shadowColor_{0, 0, 0, 0};
    Vec2 shadowOffset_{4.0f, -4.0f};
};

}  // namespace engine
