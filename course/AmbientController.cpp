/*
 * Applies the chosen sky, sun angle, shadows and weather straight to the scene's objects.
 * changeSkybox reaches furthest: it also sets the sun's intensity, the spot light and, through
 * changeShadow, the shadows, so a separate shadow choice lasts only until the next sky change. The
 * choices are not stored here; the Shown methods read them back from the scene.
 */
#include "AmbientController.h"

#include "engine/core/Log.h"
#include "engine/scene/SkyDome.h"
#include "engine/scene/SunLight.h"

void AmbientController::ReadFields(engine::FieldReader& fields) {
    fields.Read("cameraObject", cameraObject);
    fields.Read("lightObject", lightObject);
    fields.Read("spotLightObject", spotLightObject);
    fields.Read("skyboxMaterials", skyboxMaterials);
    fields.Read("particleObjects", particleObjects);
}

void AmbientController::OnFirstFrame() {
    // Taken once as the zero point for rotateAmbientLight.
    if (lightObject)
        lightBaseRotation = lightObject->EulerAngles();
}

void AmbientController::rotateAmbientLight(float angleAddRotation) {
    // The angle counts from the starting rotation, not the present one: 10 and then 20 leaves the
    // light 20 past its start, not 30.
    if (lightObject)
        lightObject->SetEulerAngles(lightBaseRotation + engine::Vec3(angleAddRotation, 0.0f, 0.0f));
}

void AmbientController::changeSkybox(AmbientType skyNumber) {
    const int index = static_cast<int>(skyNumber);
    // Checked before anything is changed, so an unknown sky leaves the old sky, light and shadows
    // as they were.
    if (index < 0 || index >= static_cast<int>(skyboxMaterials.size()) || !skyboxMaterials[index]) {
        engine::Log::Error("AmbientController " + Object()->PathName() + ": no sky " + std::to_string(index));
        return;
    }
    if (auto* sky = skyboxMaterials[index]->GetInChildren<engine::SkyDome>(true))
        sky->MakeCurrent();
    // Starts from the sunny values; cloud changes only the intensity, so it keeps shadows on and
    // the spot light off.
    float intensity = SUNNY_INTENSITY;
    bool night = false;
    if (skyNumber == AMBIENT_SKYBOX_CLOUD) {
        intensity = CLOUD_INTENSITY;
    } else if (skyNumber == AMBIENT_SKYBOX_NIGHT) {
        intensity = NIGHT_INTENSITY;
        night = true;
    }
    if (lightObject) {
        if (auto* light = lightObject->Get<engine::SunLight>())
            light->SetIntensity(intensity);
    }
    if (spotLightObject)
        spotLightObject->SetActive(night);
    changeShadow(!night);
}

void AmbientController::changeShadow(bool shadowOn) {
    if (!lightObject)
        return;
    if (auto* light = lightObject->Get<engine::SunLight>())
        light->SetCastsShadows(shadowOn);
}

void AmbientController::changeParticle(ParticleType particleNumber) {
    // Every effect goes off first, so changing from wind to rain cannot leave both on, and a bad
    // number ends with no weather.
    for (const engine::ObjectRef& particle : particleObjects) {
        if (particle)
            particle->SetActive(false);
    }
    // PARTICLE_NONE is -1 and must leave here, or the range check below would report it as an
    // error.
    if (particleNumber == PARTICLE_NONE)
        return;
    const int index = static_cast<int>(particleNumber);
    if (index < 0 || index >= static_cast<int>(particleObjects.size()) || !particleObjects[index]) {
        engine::Log::Error("AmbientController " + Object()->PathName() + ": no weather " +
                           std::to_string(index));
        return;
    }
    particleObjects[index]->SetActive(true);
}

int AmbientController::ShownSky() const {
    const engine::SkyDome* current = engine::SkyDome::Current();
    for (size_t i = 0; i < skyboxMaterials.size(); ++i) {
        if (current && skyboxMaterials[i] &&
            skyboxMaterials[i]->GetInChildren<engine::SkyDome>(true) == current)
            return static_cast<int>(i);
    }
    return -1;
}

int AmbientController::ShownParticle() const {
    for (size_t i = 0; i < particleObjects.size(); ++i) {
        // The lowest active index wins, and an effect under an inactive parent does not count as
        // shown.
        if (particleObjects[i] && particleObjects[i]->ActiveInHierarchy())
            return static_cast<int>(i);
    }
    return PARTICLE_NONE;
}

bool AmbientController::SpotLightShown() const {
    return spotLightObject && spotLightObject->ActiveInHierarchy();
}
