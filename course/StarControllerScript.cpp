#include "StarControllerScript.h"

#include "engine/core/Log.h"
#include "engine/scene/MotionAnimator.h"
#include "engine/scene/ParticleEmitter.h"
#include "engine/scene/SoundEmitter.h"
#include "framework/GlobalDataScript.h"

namespace Velmora {
namespace {

const engine::Vec3 kSpinAxis{0, 1, 0};

}  // namespace

void StarControllerScript::OnFirstFrame() {
    GetFlg = false;
    Star = Object()->FindChild("Star");
    if (!Star)
        engine::Log::Error(Object()->PathName() + ": a star needs a child named Star");
    StarAnim = Star ? Star->Get<engine::MotionAnimator>() : nullptr;
    if (StarAnim)
        StarAnim->SetEnabled(false);
    engine::SceneObject* sparkle = Object()->FindChild("kirakira");
    KiraParticle = sparkle ? sparkle->Get<engine::ParticleEmitter>() : nullptr;
    if (KiraParticle)
        KiraParticle->SetEmitting(false);
    GetSound = Object()->Get<engine::SoundEmitter>();
}

void StarControllerScript::OnFrame() {
    if (GetFlg)
        return;
    if (engine::SceneObject* star = Star.Get()) {
        const float degrees = ROTATE_SPEED * engine::Time::Delta();
        star->SetLocalRotation(star->LocalRotation() * glm::angleAxis(glm::radians(degrees), kSpinAxis));
    }
}

void StarControllerScript::OnTriggerEntered(const engine::Contact& contact) {
    if (GetFlg)
        return;
    GetFlg = true;
    if (KiraParticle)
        KiraParticle->SetEmitting(true);
    if (StarAnim)
        StarAnim->SetEnabled(true);
    GlobalDataScript::SetTempStar(GlobalDataScript::TempStar() + 1);
    Remove(Object(), REMOVE_SECONDS);
    if (GetSound)
        GetSound->Play();
}

}  // namespace Velmora
