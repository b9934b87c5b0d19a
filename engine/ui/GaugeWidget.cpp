/*
 * Keeps a value within its range and passes the normalised result to the fill picture. Every
 * change of a limit or of the value goes through SetValue, which clamps first and then updates the
 * picture.
 */
#include "GaugeWidget.h"

#include <cmath>

#include "ImageWidget.h"
#include "engine/core/FieldReader.h"
#include "engine/core/Math.h"
#include "engine/core/SceneObject.h"

namespace engine {

void GaugeWidget::ReadFields(FieldReader& fields) {
    fields.Read("MinValue", min_);
    fields.Read("MaxValue", max_);
    // Read after both limits, so the value is clamped against the new range.
    float value = value_;
    fields.Read("Value", value);
    SetValue(value);
}

void GaugeWidget::OnCreate() {
    ShowFill();
}

void GaugeWidget::SetMinValue(float value) {
    min_ = value;
    SetValue(value_);
}

void GaugeWidget::SetMaxValue(float value) {
    max_ = value;
    SetValue(value_);
}

void GaugeWidget::SetValue(float value) {
    if (std::isnan(value))
        value = min_;
    // A maximum below the minimum collapses the range to the minimum.
    value_ = max_ >= min_ ? Clamp(value, min_, max_) : min_;
    ShowFill();
}

void GaugeWidget::ShowFill() {
    if (!Object())
        return;
    if (SceneObject* fill = Object()->FindChild("Fill")) {
        if (auto* image = fill->Get<ImageWidget>())
            image->SetFillAmount(NormalizedValue());
    }
}

float GaugeWidget::NormalizedValue() const {
    // From 10 to 30, a value of 15 gives 0.25; an empty range gives 0 instead of dividing by zero.
    return max_ > min_ ? (value_ - min_) / (max_ - min_) : 0.0f;
}

}  // namespace engine
