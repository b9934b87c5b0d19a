#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/render/RenderEnvironment.h"

namespace engine {

// The scene's ambient light, fog and shadows. With several enabled (the scene's and a stage's), the
// one enabled last applies; with none, the renderer's defaults do.
//
// Template fields: "Ambient" ([0.38, 0.42, 0.5, 1]), "Fog" (false), "FogColor", "FogStart" (30),
// "FogEnd" (300), "Shadows" (true), "ShadowExtent" (30, half the side of the shadowed square),
// "ShadowStrength" (0.75), "ShadowMapSize" (1024), "ShadowFollow" (the tag of the object the shadowed
// square is centred on, such as the player's glider; none: ahead of the camera), "ClearColor" (seen
// where no sky is drawn).
class SceneEnvironment : public Component {
public:
    void ReadFields(FieldReader& fields) override;
    void OnEnabled() override;
    void OnDisabled() override;

    const Color& Ambient() const { return ambient_; }
    void SetAmbient(const Color& color) { ambient_ = color; }
    const FogSettings& Fog() const { return fog_; }
    void SetFog(const FogSettings& fog) { fog_ = fog; }
    const ShadowSettings& Shadows() const { return shadows_; }
    void SetShadowsEnabled(bool enabled) { shadows_.enabled = enabled; }
    const std::string& ShadowFollow() const { return shadowFollow_; }

    // Writes ambient, fog, shadows and the clear colour into `environment`.
    void ApplyTo(RenderEnvironment* environment) const;

private:
    Color ambient_{0.38f, 0.42f, 0.50f, 1.0f};
    FogSettings fog_;
    ShadowSettings shadows_;
    std::string shadowFollow_;
    Color clearColor_{0.5f, 0.6f, 0.7f, 1.0f};
};

}  // namespace engine
