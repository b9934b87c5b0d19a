/*
 * Holds a scene's ambient light, fog, shadow and background settings, and copies them into the
 * frame's environment when the PresentationSystem asks the one enabled last.
 */
#include "SceneEnvironment.h"

#include <algorithm>

#include "PresentationSystem.h"
#include "engine/core/FieldReader.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"

namespace engine {

void SceneEnvironment::ReadFields(FieldReader& fields) {
    fields.Read("Ambient", ambient_);
    fields.Read("Fog", fog_.enabled);
    fields.Read("FogColor", fog_.color);
    fields.Read("FogStart", fog_.start);
    fields.Read("FogEnd", fog_.end);
    fog_.start = std::max(0.0f, fog_.start);
    // Uses the start already raised to 0 or more and keeps the end beyond it: start 50 with end 20
    // gives 50.01, so the range never has zero width.
    fog_.end = std::max(fog_.start + 0.01f, fog_.end);
    fields.Read("Shadows", shadows_.enabled);
    fields.Read("ShadowExtent", shadows_.halfExtent);
    fields.Read("ShadowStrength", shadows_.strength);
    shadows_.strength = Clamp(shadows_.strength, 0.0f, 1.0f);
    fields.Read("ShadowMapSize", shadows_.mapSize);
    shadows_.mapSize = std::min(4096, std::max(128, shadows_.mapSize));
    fields.Read("ShadowFollow", shadowFollow_);
    fields.Read("ClearColor", clearColor_);
}

void SceneEnvironment::OnEnabled() {
    Object()->GetRuntime().GetService<PresentationSystem>().Register(this);
}

void SceneEnvironment::OnDisabled() {
    if (auto* presentation = Object()->GetRuntime().FindService<PresentationSystem>())
        presentation->Unregister(this);
}

// Leaves light, spot and sky alone. Gather fills those in afterwards, when the sun may still turn
// these shadows off.
void SceneEnvironment::ApplyTo(RenderEnvironment* environment) const {
    environment->ambient = ambient_;
    environment->fog = fog_;
    environment->shadows = shadows_;
    environment->clearColor = clearColor_;
}

}  // namespace engine
