#include "Coin2dControlScript.h"

#include "engine/core/Log.h"
#include "engine/scene/ParticleEmitter.h"
#include "engine/scene/SoundEmitter.h"
#include "framework/GlobalDataScript.h"

namespace Velmora {

void Coin2dControlScript::OnFirstFrame() {
    GetFlg = false;
    Coin = Object()->FindChild("Coin2D");
    if (!Coin)
        engine::Log::Error(Object()->PathName() + ": a 2D coin needs a child named Coin2D");
    engine::SceneObject* sparkle = Object()->FindChild("kirakira");
    KiraParticle = sparkle ? sparkle->Get<engine::ParticleEmitter>() : nullptr;
    if (KiraParticle)
        KiraParticle->SetEmitting(false);
    GetSound = Object()->Get<engine::SoundEmitter>();
}

void Coin2dControlScript::OnTriggerEntered(const engine::Contact& contact) {
    if (GetFlg)
        return;
    GetFlg = true;
    if (KiraParticle)
        KiraParticle->SetEmitting(true);
    GlobalDataScript::SetTempCoin(GlobalDataScript::TempCoin() + 1);
    if (engine::SceneObject* coin = Coin.Get())
        Remove(coin, VISIBLE_SECONDS);
    Remove(Object(), REMOVE_SECONDS);
    if (GetSound)
        GetSound->Play();
}

}  // namespace Velmora
