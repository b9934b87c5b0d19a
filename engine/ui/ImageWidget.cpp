/*
 * Loads a picture's settings from template fields, sending the fill amount through its setter so
 * that it stays between 0 and 1.
 */
#include "ImageWidget.h"

#include "engine/core/FieldReader.h"

namespace engine {

void ImageWidget::ReadFields(FieldReader& fields) {
    fields.Read("Picture", picture_);
    fields.Read("Color", color_);
    float fill = fillAmount_;
    fields.Read("FillAmount", fill);
    SetFillAmount(fill);
    fields.Read("PreserveAspect", preserveAspect_);
}

void ImageWidget::SetFillAmount(float amount) {
    fillAmount_ = Clamp(amount, 0.0f, 1.0f);
}

}  // namespace engine
