#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/RenderEnvironment.h"

namespace engine {

// The scene's main (directional) light, shining along its object's forward axis. With several
// enabled, the one enabled last lights the scene.
//
// Template fields: "Color" ([1, 0.96, 0.88, 1]), "Intensity" (1), "Shadows" (true: it casts the
// scene's shadows when the environment has them on).
class SunLight : public Component {
public:
    void ReadFields(FieldReader& fields) override;
    void OnEnabled() override;
    void OnDisabled() override;

    const Color& GetColor() const { return color_; }
    void SetColor(const Color& color) { color_ = color; }
    float Intensity() const { return intensity_; }
    void SetIntensity(float intensity) { intensity_ = intensity < 0.0f ? 0.0f : intensity; }

    bool CastsShadows() const { return castsShadows_; }
    void SetCastsShadows(bool casts) { castsShadows_ = casts; }

    DirectionalLight Light() const;

private:
    Color color_{1.0f, 0.96f, 0.88f, 1.0f};
    float intensity_ = 1.0f;
    bool castsShadows_ = true;
};

}  // namespace engine
