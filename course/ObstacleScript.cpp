/*
 * Takes a balloon through rest, burst and flight home, using two flags. Burst sets GetFlg, which
 * starts the timed rise in OnFrame and shuts out further hits. When the time is up, OnFrame clears
 * GetFlg and TargetPos, and the flight home lasts until TargetPos is set again. Contacts test
 * GetFlg alone, so a balloon on its way home can burst again.
 */
#include "ObstacleScript.h"

#include "engine/core/Log.h"
#include "engine/physics/CollisionVolume.h"
#include "engine/scene/SoundEmitter.h"

using engine::Vec3;

namespace {

const engine::Quat kUpright{1, 0, 0, 0};
const Vec3 kEffectAngles{-90, 0, 0};

Vec3 MoveTowards(const Vec3& from, const Vec3& to, float maxStep) {
    const Vec3 delta = to - from;
    const float distance = glm::length(delta);
    if (distance <= maxStep || distance < 1e-6f)
        return to;
    return from + delta / distance * maxStep;
}

}  // namespace

void ObstacleScript::ReadFields(engine::FieldReader& fields) {
    ParagliderScript::ReadFields(fields);
    fields.Read("RevivalTime", RevivalTime);
    fields.Read("EffectBalloon", EffectBalloon);
}

void ObstacleScript::OnFirstFrame() {
    BalloonBreak = Object()->Get<engine::SoundEmitter>();
    MyFirstPos = Object()->Position();
    const auto& children = Object()->Children();
    MyMesh = children.empty() ? nullptr : children.front().get();
    MyCollider = Object()->GetInChildren<engine::CollisionVolume>(/*includeHidden=*/true);
    if (!MyMesh)
        engine::Log::Error(Object()->PathName() + ": a balloon needs its visible balloon as its first child");
    if (!MyCollider)
        engine::Log::Error(Object()->PathName() + ": a balloon without a collision volume cannot be hit");
    GetFlg = false;
    TargetPos = true;
    Timer = 0;
}

void ObstacleScript::OnFrame() {
    const float dt = engine::Time::Delta();
    if (Object()->Rotation() != kUpright)
        Object()->SetRotation(kUpright);
    if (GetFlg) {
        Timer += dt;
        const Vec3 here = Object()->Position();
        // The goal is set 50 above the current height anew each frame, so the rise stays at 10 per
        // second instead of ending at 50. With a RevivalTime of 3 that makes about 30 units.
        Object()->SetPosition(MoveTowards(here, here + Vec3(0, RISE_HEIGHT, 0), MOVE_SPEED * dt));
        if (Timer > RevivalTime) {
            GetFlg = false;
            TargetPos = false;
            if (engine::SceneObject* mesh = MyMesh.Get())
                mesh->SetActive(true);
            if (MyCollider)
                MyCollider->SetEnabled(true);
            const Vec3 risen = Object()->Position();
            Object()->SetPosition(Vec3(risen.x, 0, risen.z));
            Timer = 0;
        }
    }
    // Tested after the revival above, so the flight home begins in the same frame.
    if (!TargetPos) {
        Object()->SetPosition(MoveTowards(Object()->Position(), MyFirstPos, MOVE_SPEED * dt));
        // The position is not snapped to home here, so the balloon may come to rest up to 0.1
        // short of it.
        if (glm::length(Object()->Position() - MyFirstPos) < HOME_DISTANCE)
            TargetPos = true;
    }
}

void ObstacleScript::OnContactBegin(const engine::Contact& contact) {
    // The volume is still on for a moment after a burst, so a second hit can arrive; without this
    // test it would play the sound and effect twice.
    if (GetFlg || !contact.other)
        return;
    if (contact.other->CompareTag("Ball")) {
        Burst();
        return;
    }
    // Anything else that can burst a balloon is a glider, and only while it is invincible.
    auto* glider = contact.other->GetInParents<ParagliderScript>();
    // Balloons are ParagliderScripts too, so the search can find this very balloon, which must not
    // burst itself.
    if (glider && glider != this && glider->InvincibleFlg)
        Burst();
}

void ObstacleScript::Burst() {
    GetFlg = true;
    if (engine::SceneObject* mesh = MyMesh.Get())
        mesh->SetActive(false);
    // The volume goes once the physics step is over: switched off inside the contact step, it
    // would end the contact before the ball that hit heard of it, and that ball would fly on.
    Schedule("MyColliderOff", 0, [this] {
        // GetFlg is tested again because the balloon may have revived before this call runs;
        // switching the volume off then would leave a visible balloon that nothing can hit.
        if (GetFlg && MyCollider)
            MyCollider->SetEnabled(false);
    });
    if (BalloonBreak)
        BalloonBreak->Play();
    if (EffectBalloon.empty())
        return;
    engine::SceneObject* effect = Instantiate(EffectBalloon);
    if (!effect)
        return;
    effect->SetPosition(Object()->Position());
    effect->SetRotation(kUpright);
    effect->SetLocalEulerAngles(kEffectAngles);
    TempEffectBalloon = effect;
    // The effect's lifetime is separate from RevivalTime, so it can be gone while the balloon is
    // still rising.
    Remove(effect, EFFECT_SECONDS);
}
