#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

// The root of a screen-space interface. Its descendants are laid out in reference pixels (a portrait
// phone, 1080 x 1920, unless changed) and scaled to the real screen, so the same template fits any
// window. Canvases with a higher sort order draw above (and take the pointer before) lower ones.
//
// Template fields: "ReferenceSize" ([1080, 1920]), "HeightWeight" (0.5: 0 scales with the screen's
// width, 1 with its height, between them a blend), "FitWhole" (false: true takes the smaller of the
// two ratios instead, so the whole reference size stays on screen and a layout that fills its width
// never runs off a phone taller than 9:16), "SortOrder" (0).
class UiCanvas : public Component {
public:
    void ReadFields(FieldReader& fields) override;
    void OnEnabled() override;
    void OnDisabled() override;

    const Vec2& ReferenceSize() const { return referenceSize_; }
    void SetReferenceSize(const Vec2& size);
    float HeightWeight() const { return heightWeight_; }
    void SetHeightWeight(float weight);
    bool FitWhole() const { return fitWhole_; }
    void SetFitWhole(bool fit) { fitWhole_ = fit; }
    int SortOrder() const { return sortOrder_; }
    void SetSortOrder(int order) { sortOrder_ = order; }

    // Screen pixels per reference pixel on a screen of this size.
    float ScaleFactor(float screenWidth, float screenHeight) const;

private:
    Vec2 referenceSize_{1080.0f, 1920.0f};
    float heightWeight_ = 0.5f;
    bool fitWhole_ = false;
    int sortOrder_ = 0;
};

}  // namespace engine
