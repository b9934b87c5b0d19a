/*
 * Holds the motion and status effects shared by the gliders. The first frame finds the physics
 * body and keeps it kinematic, and the frame step frees it once the countdown is over, then runs
 * the stun and invincibility timers. That step does not move the glider: callers run CharaMove,
 * Accel and AngleLimit themselves, and CharaMove multiplies together the speed factors that the
 * other methods change. Ball throwing is a cycle in which InterferenceInit shows the range, and
 * BallGenerate hides it, spends a ball and schedules the range to return while stock is left.
 */
#include "ParagliderScript.h"

#include <cmath>

#include "StageControllerScript.h"
#include "course/InterferenceItemScript.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/physics/PhysicsBody.h"

using engine::Vec3;
using StartModeKind = StageControllerScript::E_StartMode;

namespace {

// Rises from 0 to `height` as t goes from 0 to `height`, falls back by 2 × height, and repeats.
float TriangleWave(double t, float height) {
    const double period = 2.0 * height;
    double phase = std::fmod(t, period);
    // fmod keeps the sign of t, so a negative phase is moved up one period: with height 90, t =
    // -20 gives 160, which folds to 20.
    if (phase < 0)
        phase += period;
    return static_cast<float>(phase <= height ? phase : period - phase);
}

constexpr float kShakeWaveRate = 300.0f;  // degrees of the wave per second of game time
constexpr float kShakeRollHeight = 90.0f;
constexpr float kSpeedFloor = 0.1f;
constexpr float kRecoilPushMin = 3.0f;
constexpr float kRecoilPushMax = 5.0f;
const Vec3 kCollideEffectOffset{0, 0, -1};

}  // namespace

void ParagliderScript::ReadFields(engine::FieldReader& fields) {
    fields.ReadEnum("AutoType", AutoType);
    fields.Read("AutoTypeNormalCheckPointCourse", AutoTypeNormalCheckPointCourse);
    fields.Read("Speed", Speed);
    fields.Read("RankSpeed", RankSpeed);
    fields.Read("CollideEffect", CollideEffect);
    fields.Read("AccelEffect", AccelEffect);
    fields.Read("InterferenceRange", InterferenceRange);
    fields.Read("InvincibleEffect", InvincibleEffect);
    fields.Read("BallPos", BallPos);
    fields.Read("BallObj", BallObj);
}

void ParagliderScript::Show(const engine::ObjectRef& object, bool shown) {
    if (engine::SceneObject* o = object.Get())
        o->SetActive(shown);
}

void ParagliderScript::OnFirstFrame() {
    ParagliderRig = Object()->GetInParents<engine::PhysicsBody>();
    // The wanted attitude starts from the glider's placed angles, so the first steering step does
    // not begin from zero.
    ParagliderAngele = Object()->EulerAngles();
    Stage = Object()->Root();
    if (ParagliderRig) {
        ParagliderRig->SetKinematic(true);
    } else {
        engine::Log::Error(Object()->PathName() + ": a glider without a physics body cannot fly");
    }
    SetBallCount(0);
    PointRingInhaleFlg = true;
    OnceRgisKinematicFlg = true;
}

void ParagliderScript::OnFrame() {
    const float dt = engine::Time::Delta();
    // The flag makes the release happen a single time, so a later kinematic setting is not
    // overwritten on the next frame.
    if (StageControllerScript::StartMode() != StartModeKind::COUNTDOWN && OnceRgisKinematicFlg) {
        OnceRgisKinematicFlg = false;
        if (ParagliderRig)
            ParagliderRig->SetKinematic(false);
    }
    if (Speed < 0)
        Speed = kSpeedFloor;
    if (ShakeFlg) {
        const Vec3 e = Object()->EulerAngles();
        // The wave follows the game clock, not ShakeCount, so a stun can begin anywhere in it. At
        // 0.5 s the input is 150, past the peak of 90, and gives a roll of 30; a full wave lasts
        // 0.6 s.
        Object()->SetEulerAngles(
            Vec3(e.x, e.y, e.z + TriangleWave(engine::Time::Now() * kShakeWaveRate, kShakeRollHeight)));
        ShakeCount += dt;
        if (ShakeCount > SHAKE_TIME) {
            ShakeFlg = false;
            ShakeCount = 0;
            Stop = 1;
        }
    }
    // The effect object's active state switches this timer on. Once InitSetting hides the effect,
    // the timer no longer runs, and the InvincibleFlg it set stays on.
    engine::SceneObject* invincible = InvincibleEffect.Get();
    if (invincible && invincible->ActiveSelf()) {
        InvincibleTime += dt;
        if (InvincibleTime > INVINCIBLE_TIME) {
            invincible->SetActive(false);
            InvincibleFlg = false;
            InvincibleSpeed = 1;
            InvincibleTime = 0;
        }
    }
}

void ParagliderScript::Shake() {
    ShakeFlg = true;
}

void ParagliderScript::Collide() {
    // Nothing here resets EffectTemp; the test relies on the reference becoming empty when the
    // timed removal below has taken the effect away.
    if (EffectTemp)
        return;
    if (CollideEffect.empty())
        return;
    engine::SceneObject* effect = Instantiate(CollideEffect);
    if (!effect)
        return;
    effect->SetPosition(Object()->Position() + kCollideEffectOffset);
    effect->SetRotation(engine::Quat(1, 0, 0, 0));
    // Parented after being placed, so the offset of -1 is along the world's z axis, whatever the
    // glider's heading, and the effect then travels with it.
    effect->SetParent(Object(), /*keepWorldPlacement=*/true);
    EffectTemp = effect;
    Remove(effect, COLLIDE_EFFECT_SECONDS);
}

void ParagliderScript::CharaMove(float deltaY) {
    // The factors multiply: Speed 60 with InvincibleSpeed 1.5 and the rest at 1 gives 90. A Stop
    // of 0 cancels the forward part but leaves deltaY.
    const float forward =
        Speed * Correction * SpeedUp * InvincibleSpeed * RankSpeed * static_cast<float>(Stop);
    if (ParagliderRig)
        ParagliderRig->HoldVelocity(Object()->Rotation() * Vec3(0, deltaY, forward));
}

void ParagliderScript::InitSetting() {
    Show(InterferenceRange, false);
    Show(InvincibleEffect, false);
    InvincibleFlg = true;
}

void ParagliderScript::Accel() {
    AccelTime += engine::Time::Delta();
    if (AccelTime > ACCEL_TIME) {
        SpeedUp = 1;
        AccelTime = 0;
        Show(AccelEffect, false);
    }
}

Vec3 ParagliderScript::GetAngleVec(engine::SceneObject* _from, engine::SceneObject* _to) const {
    if (!_from || !_to)
        return Vec3(0);
    Vec3 from = _from->Position();
    Vec3 to = _to->Position();
    from.y = 0;
    to.y = 0;
    const Vec3 delta = to - from;
    const float length = glm::length(delta);
    // Below this length the direction is undefined, and dividing would yield huge or NaN
    // components.
    return length > 1e-6f ? delta / length : Vec3(0);
}

void ParagliderScript::Recoil(engine::SceneObject* _from, engine::SceneObject* _to, float _power) {
    // The direction is at most 1 long, so the random 3 to 5 along world x outweighs it, and the
    // push goes toward positive x even when the direction points the other way.
    const Vec3 push =
        GetAngleVec(_from, _to) + Vec3(engine::Random::Range(kRecoilPushMin, kRecoilPushMax), 0, 0);
    if (ParagliderRig)
        ParagliderRig->AddImpulse(push * _power * engine::Time::Delta());
}

void ParagliderScript::AngleLimit() {
    // Only heading and pitch are limited, so 60 becomes 45 and -60 becomes -45; roll (z) is left
    // free.
    ParagliderAngele.y = engine::Clamp(ParagliderAngele.y, -ANGLE_LIMIT, ANGLE_LIMIT);
    ParagliderAngele.x = engine::Clamp(ParagliderAngele.x, -ANGLE_LIMIT, ANGLE_LIMIT);
}

bool ParagliderScript::FromOwnRange(const engine::Contact& contact) const {
    const engine::SceneObject* range = InterferenceRange.Get();
    if (!range || !contact.volume)
        return false;
    const engine::SceneObject* carrier = contact.volume->Object();
    return carrier == range || carrier->IsDescendantOf(range);
}

void ParagliderScript::InterferenceInit() {
    Show(InterferenceRange, true);
}

void ParagliderScript::InvincibleInit() {
    // InvincibleTime is left alone, so a second call 4 seconds in still ends after the remaining
    // 6.
    Show(InvincibleEffect, true);
    InvincibleFlg = true;
    InvincibleSpeed = INVINCIBLE_SPEED;
}

void ParagliderScript::SpeedInit(float npcSpeed) {
    Speed = npcSpeed;
}

void ParagliderScript::SetBallCount(int count) {
    _ballCount = count > BALL_MAX_STOCK ? BALL_MAX_STOCK : (count < 0 ? 0 : count);
}

void ParagliderScript::BallGenerate(engine::SceneObject* chara, float speed) {
    Show(InterferenceRange, false);
    // Spent before the ball is made, so a missing template also costs one. The re-arm test below
    // sees the reduced stock: from 3 it becomes 2 and the range returns after half a second, from
    // 1 it becomes 0 and the range stays hidden.
    SetBallCount(BallCount() - 1);
    engine::SceneObject* ball = BallObj.empty() ? nullptr : Instantiate(BallObj);
    if (ball) {
        engine::SceneObject* spawn = BallPos.Get();
        ball->SetPosition(spawn ? spawn->Position() : Object()->Position());
        ball->SetRotation(engine::Quat(1, 0, 0, 0));
        if (engine::SceneObject* stage = Stage.Get())
            ball->SetParent(stage, /*keepWorldPlacement=*/true);
        engine::PhysicsBody* body = ball->Get<engine::PhysicsBody>();
        if (!body)
            body = ball->Add<engine::PhysicsBody>();
        body->SetUseGravity(false);
        body->SetFreezeRotation(true);
        if (auto* item = ball->Get<InterferenceItemScript>()) {
            item->Target = chara;
            item->MyselfTag = Object()->Tag();
            item->BallSpeed = speed;
        }
    }
    if (BallCount() > 0)
        Schedule("InterferenceInit", REARM_SECONDS, [this] { InterferenceInit(); });
}
