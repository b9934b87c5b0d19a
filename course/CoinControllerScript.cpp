#include "CoinControllerScript.h"

#include "engine/core/Log.h"
#include "engine/scene/MotionAnimator.h"
#include "engine/scene/ParticleEmitter.h"
#include "engine/scene/SoundEmitter.h"
#include "framework/GlobalDataScript.h"

namespace Velmora {
namespace {

const engine::Vec3 kSpinAxis{0, 0, 1};

}  // namespace

void CoinControllerScript::OnFirstFrame() {
    GetFlg = false;
    Coin = Object()->FindChild("Coin");
    if (!Coin)
        engine::Log::Error(Object()->PathName() + ": a coin needs a child named Coin");
    CoinAnim = Coin ? Coin->Get<engine::MotionAnimator>() : nullptr;
    if (CoinAnim)
        CoinAnim->SetEnabled(false);
    engine::SceneObject* sparkle = Object()->FindChild("kirakira");
    KiraParticle = sparkle ? sparkle->Get<engine::ParticleEmitter>() : nullptr;
    if (KiraParticle)
        KiraParticle->SetEmitting(false);
    GetSound = Object()->Get<engine::SoundEmitter>();
}

void CoinControllerScript::OnFrame() {
    if (GetFlg)
        return;
    if (engine::SceneObject* coin = Coin.Get()) {
        const float degrees = ROTATE_SPEED * engine::Time::Delta();
        coin->SetLocalRotation(coin->LocalRotation() * glm::angleAxis(glm::radians(degrees), kSpinAxis));
    }
}

void CoinControllerScript::OnTriggerEntered(const engine::Contact& contact) {
    if (GetFlg)
        return;
    GetFlg = true;
    if (KiraParticle)
        KiraParticle->SetEmitting(true);
    if (CoinAnim)
        CoinAnim->SetEnabled(true);
    GlobalDataScript::SetTempCoin(GlobalDataScript::TempCoin() + 1);
    Remove(Object(), REMOVE_SECONDS);
    if (GetSound)
        GetSound->Play();
}

}  // namespace Velmora
