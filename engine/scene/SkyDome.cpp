/*
 * Holds one sky's settings and gives access to them by name. FloatSlot and ColorSlot turn a name
 * into a pointer into the settings, and the named getters and setters are built on them, so a new
 * named value needs an entry in one of the two. Enabling registers the sky with the
 * PresentationSystem, whose choice of sky Current returns.
 */
#include "SkyDome.h"

#include <cmath>

#include "PresentationSystem.h"
#include "engine/core/FieldReader.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"

namespace engine {

void SkyDome::ReadFields(FieldReader& fields) {
    fields.Read("ZenithColor", settings_.zenithColor);
    fields.Read("HorizonColor", settings_.horizonColor);
    fields.Read("GroundColor", settings_.groundColor);
    fields.Read("Rotation", settings_.rotationDegrees);
    fields.Read("SunVisible", settings_.sunVisible);
    fields.Read("SunColor", settings_.sunColor);
    fields.Read("SunSize", settings_.sunSizeDegrees);
    fields.Read("CloudCover", settings_.cloudCover);
    // The same range as SetFloat keeps for "_CloudCover"; the two must agree.
    settings_.cloudCover = Clamp(settings_.cloudCover, 0.0f, 1.0f);
    fields.Read("CloudColor", settings_.cloudColor);
    fields.Read("Visible", settings_.enabled);
}

void SkyDome::OnEnabled() {
    Object()->GetRuntime().GetService<PresentationSystem>().Register(this);
}

void SkyDome::OnDisabled() {
    if (auto* presentation = Object()->GetRuntime().FindService<PresentationSystem>())
        presentation->Unregister(this);
}

// Null also when no runtime is current or it has no PresentationSystem.
SkyDome* SkyDome::Current() {
    if (!Runtime::HasCurrent())
        return nullptr;
    auto* presentation = Runtime::Current().FindService<PresentationSystem>();
    return presentation ? presentation->CurrentSky() : nullptr;
}

void SkyDome::MakeCurrent() {
    // Only an enabled sky on an active object may register here, as OnDisabled is what takes it
    // out again.
    if (!IsActiveAndEnabled()) {
        Log::Error("A sky that is not enabled on an active object cannot be the scene's sky");
        return;
    }
    // Registering again moves it to the front.
    Object()->GetRuntime().GetService<PresentationSystem>().Register(this);
}

float* SkyDome::FloatSlot(const std::string& name) {
    if (name == "_Rotation")
        return &settings_.rotationDegrees;
    if (name == "_SunSize")
        return &settings_.sunSizeDegrees;
    if (name == "_CloudCover")
        return &settings_.cloudCover;
    return nullptr;
}

Color* SkyDome::ColorSlot(const std::string& name) {
    if (name == "_ZenithColor")
        return &settings_.zenithColor;
    if (name == "_HorizonColor")
        return &settings_.horizonColor;
    if (name == "_GroundColor")
        return &settings_.groundColor;
    if (name == "_SunColor")
        return &settings_.sunColor;
    if (name == "_CloudColor")
        return &settings_.cloudColor;
    return nullptr;
}

void SkyDome::ComplainOnce(const std::string& name) const {
    // The insert succeeds only for a new name, which limits the log to one line per name and sky;
    // float and colour names share the set.
    if (complained_.insert(name).second)
        Log::Error("The sky has no value named " + name);
}

float SkyDome::GetFloat(const std::string& name) const {
    // The cast only lets a const method reuse the lookup; the slot is read through a const
    // pointer.
    if (const float* slot = const_cast<SkyDome*>(this)->FloatSlot(name))
        return *slot;
    ComplainOnce(name);
    return 0.0f;
}

void SkyDome::SetFloat(const std::string& name, float value) {
    float* slot = FloatSlot(name);
    if (!slot) {
        ComplainOnce(name);
        return;
    }
    // NaN and infinities are turned away before the clamp, leaving the old value in place.
    if (!std::isfinite(value)) {
        Log::Error("The sky's " + name + " cannot be set to a value that is not a number");
        return;
    }
    *slot = name == "_CloudCover" ? Clamp(value, 0.0f, 1.0f) : value;
}

Color SkyDome::GetColor(const std::string& name) const {
    if (const Color* slot = const_cast<SkyDome*>(this)->ColorSlot(name))
        return *slot;
    ComplainOnce(name);
    return Color{};
}

void SkyDome::SetColor(const std::string& name, const Color& color) {
    if (Color* slot = ColorSlot(name)) {
        *slot = color;
        return;
    }
    ComplainOnce(name);
}

}  // namespace engine
