#pragma once

#include "engine/core/Behaviour.h"

namespace engine {
class MotionAnimator;
class ParticleEmitter;
class SoundEmitter;
}  // namespace engine

namespace Velmora {

// A coin on the 3D course. It spins about its own z axis until any volume enters its trigger
// volume; then it adds one coin to the level's TempCoin, sparkles, plays its take animation and
// sound, and is removed one second later. It is taken once: later contacts are ignored.
//
// The visible coin is the child named "Coin", whose MotionAnimator is the take animation (held
// off until the take); the sparkle is the ParticleEmitter of the child "kirakira"; the take sound
// is the SoundEmitter on the pickup's own object.
class CoinControllerScript : public engine::Behaviour {
public:
    static constexpr float ROTATE_SPEED = 50.0f;

    void OnFirstFrame() override;
    void OnFrame() override;
    void OnTriggerEntered(const engine::Contact& contact) override;

    engine::SceneObject* GetCoin() const { return Coin.Get(); }
    engine::MotionAnimator* GetCoinAnim() const { return CoinAnim; }
    engine::ParticleEmitter* GetKiraParticle() const { return KiraParticle; }
    engine::SoundEmitter* GetGetSound() const { return GetSound; }
    bool GetGetFlg() const { return GetFlg; }

private:
    static constexpr float REMOVE_SECONDS = 1.0f;

    engine::ObjectRef Coin;
    engine::MotionAnimator* CoinAnim = nullptr;
    engine::ParticleEmitter* KiraParticle = nullptr;
    bool GetFlg = false;
    engine::SoundEmitter* GetSound = nullptr;
};

}  // namespace Velmora
