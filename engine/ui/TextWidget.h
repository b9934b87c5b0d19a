#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

// A text label on the interface (UTF-8; Japanese and Latin glyphs).
//
// Template fields: "Text", "FontSize" (48, in reference pixels), "Color" ([r, g, b, a]),
// "Alignment" ("left", "center" or "right").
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

private:
    std::string text_;
    float fontSize_ = 48.0f;
    Color color_{1, 1, 1, 1};
    Alignment alignment_ = Alignment::Center;
};

}  // namespace engine
