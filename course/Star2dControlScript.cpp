#include "Star2dControlScript.h"

#include "engine/core/Log.h"
#include "engine/scene/ParticleEmitter.h"
#include "engine/scene/SoundEmitter.h"
#include "framework/GlobalDataScript.h"

namespace Velmora {

void Star2dControlScript::OnFirstFrame() {
    GetFlg = false;
    Star = Object()->FindChild("Star2D");
    if (!Star)
        engine::Log::Error(Object()->PathName() + ": a 2D star needs a child named Star2D");
    engine::SceneObject* sparkle = Object()->FindChild("kirakira");
    KiraParticle = sparkle ? sparkle->Get<engine::ParticleEmitter>() : nullptr;
    if (KiraParticle)
        KiraParticle->SetEmitting(false);
    GetSound = Object()->Get<engine::SoundEmitter>();
}

void Star2dControlScript::OnTriggerEntered(const engine::Contact& contact) {
    if (GetFlg)
        return;
    GetFlg = true;
    if (KiraParticle)
        KiraParticle->SetEmitting(true);
    GlobalDataScript::SetTempStar(GlobalDataScript::TempStar() + 1);
    if (engine::SceneObject* star = Star.Get())
        Remove(star, VISIBLE_SECONDS);
    Remove(Object(), REMOVE_SECONDS);
    if (GetSound)
        GetSound->Play();
}

}  // namespace Velmora
