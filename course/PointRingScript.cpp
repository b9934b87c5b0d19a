/*
 * Filters each trigger contact by tag, then scores and sounds it for the player, then attaches a
 * short-lived effect, so a ring without an effect template still counts.
 */
#include "PointRingScript.h"

#include "engine/scene/SoundEmitter.h"
#include "race/StageControllerScript.h"

void PointRingScript::ReadFields(engine::FieldReader& fields) {
    fields.Read("RingEffect", RingEffect);
}

void PointRingScript::OnFirstFrame() {
    Accele = Object()->Get<engine::SoundEmitter>();
}

void PointRingScript::OnTriggerEntered(const engine::Contact& contact) {
    engine::SceneObject* glider = contact.other;
    if (!glider)
        return;
    const bool player = glider->CompareTag("Player");
    if (!player && !glider->CompareTag("NPC"))
        return;
    if (player) {
        if (Accele)
            Accele->Play();
        StageControllerScript::SetGetPointRingCount(StageControllerScript::GetPointRingCount() + 1);
    }
    if (RingEffect.empty())
        return;
    engine::SceneObject* effect = Instantiate(RingEffect);
    if (!effect)
        return;
    // Position and rotation are set in world space before parenting, so keepWorldPlacement holds
    // the effect's offset from the glider it then follows.
    effect->SetPosition(Object()->Position());
    effect->SetRotation(engine::Quat(1, 0, 0, 0));
    effect->SetParent(glider, /*keepWorldPlacement=*/true);
    Temp = effect;
    Remove(effect, EFFECT_SECONDS);
}
