#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/RenderEnvironment.h"

namespace engine {

// A spot light at its object, shining along the object's forward axis (the goal's floodlights). The
// renderer lights with one spot: the one enabled last.
//
// Template fields: "Color" ([1, 1, 1, 1]), "Intensity" (1), "Angle" (40, full cone, degrees),
// "Range" (20).
class SpotLamp : public Component {
public:
    void ReadFields(FieldReader& fields) override;
    void OnEnabled() override;
    void OnDisabled() override;

    const Color& GetColor() const { return color_; }
    void SetColor(const Color& color) { color_ = color; }
    float Intensity() const { return intensity_; }
    void SetIntensity(float intensity) { intensity_ = intensity < 0.0f ? 0.0f : intensity; }
    float Angle() const { return angle_; }
    float Range() const { return range_; }

    SpotLight Light() const;

private:
    Color color_{1.0f, 1.0f, 1.0f, 1.0f};
    float intensity_ = 1.0f;
    float angle_ = 40.0f;
    float range_ = 20.0f;
};

}  // namespace engine
