/*
 * Keeps the sun's colour and strength and registers with the PresentationSystem while enabled.
 * Light takes the direction from the object on each call, so turning the object turns the light.
 */
#include "SunLight.h"

#include "PresentationSystem.h"
#include "engine/core/FieldReader.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"

namespace engine {

void SunLight::ReadFields(FieldReader& fields) {
    fields.Read("Color", color_);
    float intensity = intensity_;
    fields.Read("Intensity", intensity);
    SetIntensity(intensity);
    fields.Read("Shadows", castsShadows_);
}

void SunLight::OnEnabled() {
    Object()->GetRuntime().GetService<PresentationSystem>().Register(this);
}

void SunLight::OnDisabled() {
    if (auto* presentation = Object()->GetRuntime().FindService<PresentationSystem>())
        presentation->Unregister(this);
}

// The shadow choice is not part of the result; it is read through CastsShadows.
DirectionalLight SunLight::Light() const {
    DirectionalLight light;
    light.direction = Object()->Forward();
    light.color = color_;
    light.intensity = intensity_;
    return light;
}

}  // namespace engine
