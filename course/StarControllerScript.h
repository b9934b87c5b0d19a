#pragma once

#include "engine/core/Behaviour.h"

namespace engine {
class MotionAnimator;
class ParticleEmitter;
class SoundEmitter;
}  // namespace engine

namespace Velmora {

// A star on the 3D course. It spins about its own y axis until any volume enters its trigger
// volume; then it adds one star to the level's TempStar, sparkles, plays its take animation and
// sound, and is removed one second later. It is taken once: later contacts are ignored.
//
// The visible star is the child named "Star", whose MotionAnimator is the take animation (held
// off until the take); the sparkle is the ParticleEmitter of the child "kirakira"; the take sound
// is the SoundEmitter on the pickup's own object.
class StarControllerScript : public engine::Behaviour {
public:
    static constexpr float ROTATE_SPEED = 50.0f;

    void OnFirstFrame() override;
    void OnFrame() override;
    void OnTriggerEntered(const engine::Contact& contact) override;

    engine::SceneObject* GetStar() const { return Star.Get(); }
    engine::MotionAnimator* GetStarAnim() const { return StarAnim; }
    engine::ParticleEmitter* GetKiraParticle() const { return KiraParticle; }
    engine::SoundEmitter* GetGetSound() const { return GetSound; }
    bool GetGetFlg() const { return GetFlg; }

private:
    static constexpr float REMOVE_SECONDS = 1.0f;

    engine::ObjectRef Star;
    engine::MotionAnimator* StarAnim = nullptr;
    engine::ParticleEmitter* KiraParticle = nullptr;
    bool GetFlg = false;
    engine::SoundEmitter* GetSound = nullptr;
};

}  // namespace Velmora
