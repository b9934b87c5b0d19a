/*
 * Loads a label's look from its template fields, turning the alignment word into the enum that
 * drawing reads.
 */
#include "TextWidget.h"

#include "engine/core/FieldReader.h"
#include "engine/core/Log.h"

namespace engine {

void TextWidget::ReadFields(FieldReader& fields) {
    fields.Read("Text", text_);
    fields.Read("FontSize", fontSize_);
    fields.Read("Color", color_);
    fields.Read("Font", font_);
    fields.Read("ShadowColor", shadowColor_);
    fields.Read("ShadowOffset", shadowOffset_);
    std::string alignment;
    fields.Read("Alignment", alignment);
    if (alignment == "left") {
        alignment_ = Alignment::Left;
    } else if (alignment == "right") {
        alignment_ = Alignment::Right;
    } else if (alignment == "center" || alignment.empty()) {
        // An empty word resets to center, even when another alignment was set before.
        alignment_ = Alignment::Center;
    } else {
        // Matching is exact, so "Left" ends here too; the previous alignment stays.
        Log::Error("A text widget's Alignment should be left, center or right, not " + alignment);
    }
}

}  // namespace engine
