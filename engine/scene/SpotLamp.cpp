/*
 * Offers a spot light to the PresentationSystem while enabled. Light builds a fresh SpotLight from
 * the stored settings and the object's current position and forward axis, so a moved lamp shows up
 * on the next call.
 */
#include "SpotLamp.h"

#include "PresentationSystem.h"
#include "engine/core/FieldReader.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"

namespace engine {

void SpotLamp::ReadFields(FieldReader& fields) {
    fields.Read("Color", color_);
    float intensity = intensity_;
    fields.Read("Intensity", intensity);
    SetIntensity(intensity);
    fields.Read("Angle", angle_);
    angle_ = Clamp(angle_, 1.0f, 179.0f);
    fields.Read("Range", range_);
    // Written so that NaN fails the test and becomes 0.1 as well.
    range_ = range_ > 0.1f ? range_ : 0.1f;
}

void SpotLamp::OnEnabled() {
    Object()->GetRuntime().GetService<PresentationSystem>().Register(this);
}

void SpotLamp::OnDisabled() {
    if (auto* presentation = Object()->GetRuntime().FindService<PresentationSystem>())
        presentation->Unregister(this);
}

SpotLight SpotLamp::Light() const {
    SpotLight light;
    light.enabled = true;
    light.position = Object()->Position();
    light.direction = Object()->Forward();
    light.angleDegrees = angle_;
    light.range = range_;
    light.color = color_;
    light.intensity = intensity_;
    return light;
}

}  // namespace engine
