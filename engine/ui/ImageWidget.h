#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

// A picture on the interface: a PNG by resource path, a tint colour and a fill amount (0 to 1,
// filled from the left) for gauges. Disabling the component switches the picture off while its
// object stays active.
//
// Without a picture it is a flat rectangle of its colour; a picture that cannot be found shows a
// checker (and one log line).
//
// Template fields: "Picture" (resource path), "Color" ([r, g, b, a]), "FillAmount" (1),
// "PreserveAspect" (false: the picture fills the rectangle; true: it keeps its proportions, centred).
class ImageWidget : public Component {
public:
    void ReadFields(FieldReader& fields) override;

    const std::string& Picture() const { return picture_; }
    void SetPicture(const std::string& path) { picture_ = path; }
    const Color& GetColor() const { return color_; }
    void SetColor(const Color& color) { color_ = color; }
    float FillAmount() const { return fillAmount_; }
    void SetFillAmount(float amount);
    bool PreserveAspect() const { return preserveAspect_; }
    void SetPreserveAspect(bool preserve) { preserveAspect_ = preserve; }

private:
    std::string picture_;
    Color color_{1, 1, 1, 1};
    float fillAmount_ = 1.0f;
    bool preserveAspect_ = false;
};

}  // namespace engine
