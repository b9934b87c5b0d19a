#pragma once

#include <vector>

#include "engine/core/Behaviour.h"

// Switches the city's sky, light and weather: a sunny, cloudy or night sky with its light
// intensity, the street lamp (spot light) at night and shadows by day; the main light's angle; and
// one weather effect (wind or rain) or none. A scene binds these operations to its buttons.
class AmbientController : public engine::Behaviour {
public:
    enum AmbientType { AMBIENT_SKYBOX_SUNNY = 0, AMBIENT_SKYBOX_CLOUD = 1, AMBIENT_SKYBOX_NIGHT = 2 };
    enum ParticleType { PARTICLE_NONE = -1, PARTICLE_WIND = 0, PARTICLE_RAIN = 1 };

    void ReadFields(engine::FieldReader& fields) override;
    void OnFirstFrame() override;

    void rotateAmbientLight(float angleAddRotation);
    void changeSkybox(AmbientType skyNumber);
    void changeShadow(bool shadowOn);
    void changeParticle(ParticleType particleNumber);

    const engine::Vec3& LightBaseRotation() const { return lightBaseRotation; }
    // What is shown now, read from the scene: the sky (an AmbientType; -1 when the current sky is
    // none of ours), the weather (a ParticleType; PARTICLE_NONE when none shows) and the spot light.
    int ShownSky() const;
    int ShownParticle() const;
    bool SpotLightShown() const;

    static constexpr float SUNNY_INTENSITY = 0.5f;
    static constexpr float CLOUD_INTENSITY = 0.3f;
    static constexpr float NIGHT_INTENSITY = 0.1f;

private:
    engine::ObjectRef cameraObject;
    engine::ObjectRef lightObject;
    engine::ObjectRef spotLightObject;
    engine::Vec3 lightBaseRotation{0.0f};
    // Objects carrying a SkyDome each, by AmbientType.
    std::vector<engine::ObjectRef> skyboxMaterials;
    // By ParticleType.
    std::vector<engine::ObjectRef> particleObjects;
};
