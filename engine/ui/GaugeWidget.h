#pragma once

#include "engine/core/Component.h"

namespace engine {

// A gauge (progress bar) with a minimum, a maximum and a value kept between them. Its fill is the
// ImageWidget on the object named "Fill" below it, when there is one: every change of the value
// sets that picture's fill amount to the normalised value.
//
// Template fields: "MinValue" (0), "MaxValue" (1), "Value" (0).
class GaugeWidget : public Component {
public:
    void ReadFields(FieldReader& fields) override;
    void OnCreate() override;

    float MinValue() const { return min_; }
    void SetMinValue(float value);
    float MaxValue() const { return max_; }
    void SetMaxValue(float value);
    float Value() const { return value_; }
    // Kept within the minimum and the maximum.
    void SetValue(float value);
    // Where the value stands between the minimum (0) and the maximum (1).
    float NormalizedValue() const;

private:
    void ShowFill();

    float min_ = 0;
    float max_ = 1;
    float value_ = 0;
};

}  // namespace engine
