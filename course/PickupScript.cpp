/*
 * Turns the first trigger contact into a single take and leaves the counting to the derived class.
 * OnFirstFrame looks up the piece and the effects, and whatever it does not find stays null and is
 * skipped later. The Kind given at construction decides whether the piece spins or is dropped
 * early.
 */
#include "PickupScript.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/scene/MotionAnimator.h"
#include "engine/scene/ParticleEmitter.h"
#include "engine/scene/SoundEmitter.h"

namespace Velmora {

void PickupScript::OnFirstFrame() {
    GetFlg = false;
    piece_ = Object()->FindChild(kind_.pieceName);
    if (!piece_)
        engine::Log::Error(Object()->PathName() + ": " + kind_.what + " needs a child named " +
                           kind_.pieceName);
    pieceAnim_ = kind_.spins && piece_ ? piece_->Get<engine::MotionAnimator>() : nullptr;
    if (pieceAnim_)
        pieceAnim_->SetEnabled(false);
    engine::SceneObject* sparkle = Object()->FindChild("kirakira");
    KiraParticle = sparkle ? sparkle->Get<engine::ParticleEmitter>() : nullptr;
    if (KiraParticle)
        KiraParticle->SetEmitting(false);
    GetSound = Object()->Get<engine::SoundEmitter>();
}

void PickupScript::OnFrame() {
    // The spin stops at the take, leaving the piece's rotation to the animator.
    if (GetFlg || !kind_.spins)
        return;
    if (engine::SceneObject* piece = piece_.Get()) {
        const float degrees = ROTATE_SPEED * engine::Time::Delta();
        piece->SetLocalRotation(piece->LocalRotation() *
                                glm::angleAxis(glm::radians(degrees), kind_.spinAxis));
    }
}

void PickupScript::OnTriggerEntered(const engine::Contact& contact) {
    if (GetFlg)
        return;
    // Set first, because the trigger outlives the take by a second and another entry would count
    // again.
    GetFlg = true;
    if (KiraParticle)
        KiraParticle->SetEmitting(true);
    if (pieceAnim_)
        pieceAnim_->SetEnabled(true);
    Count();
    if (!kind_.spins) {
        if (engine::SceneObject* piece = piece_.Get())
            Remove(piece, VISIBLE_SECONDS);
    }
    // The delay lets the sound started below be heard, since its emitter goes with this object.
    Remove(Object(), REMOVE_SECONDS);
    if (GetSound)
        GetSound->Play();
}

}  // namespace Velmora
