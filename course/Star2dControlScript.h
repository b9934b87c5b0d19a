#pragma once

#include "engine/core/Behaviour.h"

namespace engine {
class ParticleEmitter;
class SoundEmitter;
}  // namespace engine

namespace Velmora {

// A star of a 2D scene, taken by 2D trigger contact: when any 2D area enters its own, it adds one
// star to the level's TempStar, sparkles, plays its sound, drops its visible star 0.2 seconds
// later and is removed one second after the take. It is taken once.
//
// The visible star is the child named "Star2D"; the sparkle is the ParticleEmitter of the child
// "kirakira"; the take sound is the SoundEmitter on the pickup's own object.
class Star2dControlScript : public engine::Behaviour {
public:
    void OnFirstFrame() override;
    void OnTriggerEntered(const engine::Contact& contact) override;

    engine::SceneObject* GetStar() const { return Star.Get(); }
    engine::ParticleEmitter* GetKiraParticle() const { return KiraParticle; }
    engine::SoundEmitter* GetGetSound() const { return GetSound; }
    bool GetGetFlg() const { return GetFlg; }

private:
    static constexpr float VISIBLE_SECONDS = 0.2f;
    static constexpr float REMOVE_SECONDS = 1.0f;

    engine::ObjectRef Star;
    engine::ParticleEmitter* KiraParticle = nullptr;
    bool GetFlg = false;
    engine::SoundEmitter* GetSound = nullptr;
};

}  // namespace Velmora
