/*
 * Holds a canvas's scaling settings and turns a screen size into one scale factor. Template values
 * pass through the same checking setters as values from code, so ScaleFactor can divide by the
 * reference size and blend without checks of its own. The canvas is registered with UiSystem while
 * enabled.
 */
#include "UiCanvas.h"

#include <algorithm>
#include <cmath>

#include "UiSystem.h"
#include "engine/core/FieldReader.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace engine {

void UiCanvas::ReadFields(FieldReader& fields) {
    Vec2 size = referenceSize_;
    fields.Read("ReferenceSize", size);
    SetReferenceSize(size);
    float weight = heightWeight_;
    fields.Read("HeightWeight", weight);
    SetHeightWeight(weight);
    fields.Read("FitWhole", fitWhole_);
    fields.Read("SortOrder", sortOrder_);
}

void UiCanvas::OnEnabled() {
    Object()->GetRuntime().GetService<UiSystem>().AddCanvas(this);
}

void UiCanvas::OnDisabled() {
    if (UiSystem* system = Object()->GetRuntime().FindService<UiSystem>())
        system->RemoveCanvas(this);
}

void UiCanvas::SetReferenceSize(const Vec2& size) {
    // Written as negated comparisons so that NaN is rejected too.
    if (!(size.x >= 1.0f) || !(size.y >= 1.0f)) {
        Log::Error("A canvas's ReferenceSize should be positive; keeping 1080 x 1920");
        referenceSize_ = Vec2(1080.0f, 1920.0f);
        return;
    }
    referenceSize_ = size;
}

void UiCanvas::SetHeightWeight(float weight) {
    heightWeight_ = std::isnan(weight) ? 0.5f : Clamp(weight, 0.0f, 1.0f);
}

// With the default reference size, a 1080 x 2400 screen gives ratios 1 and 1.25: weight 0.5 yields
// about 1.118, FitWhole yields 1.
float UiCanvas::ScaleFactor(float screenWidth, float screenHeight) const {
    // At least one pixel, since the logarithm of zero is not finite.
    const float byWidth = std::max(screenWidth, 1.0f) / referenceSize_.x;
    const float byHeight = std::max(screenHeight, 1.0f) / referenceSize_.y;
    if (fitWhole_)
        return std::min(byWidth, byHeight);
    // Blending in log space keeps the result between the two ratios for any weight.
    return std::exp((1.0f - heightWeight_) * std::log(byWidth) + heightWeight_ * std::log(byHeight));
}

}  // namespace engine
