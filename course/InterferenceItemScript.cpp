/*
 * Steers a ball at its target's current position, so a moving target is followed. Init sets the
 * same tag and speed as ReadFields, and whichever runs later wins. Without a live target the ball
 * hangs where it is until a contact removes it.
 */
#include "InterferenceItemScript.h"

namespace {

const engine::Vec3 kTrailOffset{0, 0, 0.35f};
const engine::Vec3 kTrailAngles{0, 180, 0};

engine::Vec3 MoveTowards(const engine::Vec3& from, const engine::Vec3& to, float maxStep) {
    const engine::Vec3 delta = to - from;
    const float distance = glm::length(delta);
    // Stopping on `to` when it is within reach prevents overshooting; the tiny-distance test keeps
    // the division below away from zero.
    if (distance <= maxStep || distance < 1e-6f)
        return to;
    return from + delta / distance * maxStep;
}

}  // namespace

void InterferenceItemScript::ReadFields(engine::FieldReader& fields) {
    fields.Read("BallEffect", BallEffect);
    fields.Read("MyselfTag", MyselfTag);
    fields.Read("BallSpeed", BallSpeed);
}

void InterferenceItemScript::Init(engine::SceneObject* chara, const std::string& tag, float speed) {
    Target = chara;
    MyselfTag = tag;
    BallSpeed = speed;
}

void InterferenceItemScript::OnFirstFrame() {
    if (BallEffect.empty())
        return;
    engine::SceneObject* trail = Instantiate(BallEffect, Object());
    if (!trail)
        return;
    trail->SetLocalPosition(kTrailOffset);
    trail->SetLocalEulerAngles(kTrailAngles);
    BallEffectTemp = trail;
}

void InterferenceItemScript::OnFrame() {
    engine::SceneObject* target = Target.Get();
    if (!target)
        return;
    // With BallSpeed 1 and a 0.02 second frame the step is 10.02, so a still target 25 away is
    // reached on the third frame.
    const float step = engine::Time::Delta() * BallSpeed + STEP_PER_FRAME;
    Object()->SetPosition(MoveTowards(Object()->Position(), target->Position(), step));
}

void InterferenceItemScript::OnContactBegin(const engine::Contact& contact) {
    if (contact.other && contact.other->Tag() != MyselfTag)
        Remove(Object());
}
