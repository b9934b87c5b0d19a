#pragma once

#include <string>

#include "engine/core/Behaviour.h"

namespace engine {
class PhysicsBody;
}

// The base of every glider in a race (the player's, the computer pilots', and the balloons that
// reuse it): the body and its release at the start signal, the wanted attitude, the velocity law,
// the ring boost, invincibility, the stun after a hit, knock-back, the collision effect and the
// ball stock with its throw. Derived classes decide each frame which attitude and vertical speed
// they want; this class turns that into motion.
class ParagliderScript : public engine::Behaviour {
public:
    // The kind of computer pilot.
    enum class E_AutoType : int { LOSER = 0, NORMAL = 1, RIVAL = 2 };

    void ReadFields(engine::FieldReader& fields) override;
    // Set-up: the body hangs still (kinematic) until the start signal.
    void OnFirstFrame() override;
    // Release at the start signal, speed floor, stun and invincibility timers. Derived classes
    // call it at the end of their own per-frame step, once the race has started.
    void OnFrame() override;

    // Starts a one-second stun; a running stun is not restarted.
    virtual void Shake();
    // Shows the collision effect; at most one at a time.
    virtual void Collide();
    // Sets the body's velocity for this frame: forward at the speed product, `deltaY` upward,
    // both along the glider's own axes.
    virtual void CharaMove(float deltaY);
    // The glider has crossed the goal: no more throwing, effects or reactions to collisions.
    virtual void InitSetting();

    // Arms ball throwing (shows the throwing range).
    void InterferenceInit();
    // Ten seconds of invincibility at 1.5 times the speed; a second call does not restart it.
    void InvincibleInit();
    void SpeedInit(float npcSpeed);
    template <class AutoTypeEnum>
    void AutoTypeInit(AutoTypeEnum arg, int course) {
        AutoType = static_cast<E_AutoType>(static_cast<int>(arg));
        AutoTypeNormalCheckPointCourse = course;
    }
    // Throws a ball at `chara` with the given speed.
    void BallGenerate(engine::SceneObject* chara, float speed);

    int BallCount() const { return _ballCount; }
    // Pulled into 0 to BALL_MAX_STOCK.
    void SetBallCount(int count);

    // Read by others; set by the race controller, the item boxes and the rings.
    E_AutoType AutoType = E_AutoType::LOSER;
    int AutoTypeNormalCheckPointCourse = 0;
    float Speed = 5;
    float RankSpeed = 1;
    bool InvincibleFlg = false;
    bool PointRingInhaleFlg = true;

    // Speed factors and state other code reads in tests and tools.
    float GetSpeedUp() const { return SpeedUp; }
    float GetAccelTime() const { return AccelTime; }
    float GetInvincibleSpeed() const { return InvincibleSpeed; }
    int GetStop() const { return Stop; }
    bool GetShakeFlg() const { return ShakeFlg; }
    const engine::Vec3& GetParagliderAngele() const { return ParagliderAngele; }
    engine::SceneObject* GetInterferenceRange() const { return InterferenceRange.Get(); }
    engine::SceneObject* GetInvincibleEffect() const { return InvincibleEffect.Get(); }
    engine::SceneObject* GetAccelEffect() const { return AccelEffect.Get(); }
    engine::SceneObject* GetEffectTemp() const { return EffectTemp.Get(); }
    engine::PhysicsBody* GetParagliderRig() const { return ParagliderRig; }

protected:
    static constexpr int CHECK_POINT_COURSE_TYPE_0 = 0;
    static constexpr int CHECK_POINT_COURSE_TYPE_1 = 1;
    static constexpr float SPEED_NORMAL_VALUE = 1.0f;
    static constexpr float SPEED_UP_VALUE = 1.0f;
    static constexpr float SPEED_DOWN_VALUE = 1.0f;
    static constexpr float DESCENT_VALUE = -1.0f;
    static constexpr float ACCEL = 3.0f;

    // Advances the ring boost; derived per-frame steps call it on every frame the boost is on.
    void Accel();
    // Knock-back impulse on this glider, away from `_from` toward `_to` plus a random push along x.
    void Recoil(engine::SceneObject* _from, engine::SceneObject* _to, float _power = 100.0f);
    // Unit vector in the horizontal plane from `_from` toward `_to` (zero when one is above the other).
    engine::Vec3 GetAngleVec(engine::SceneObject* _from, engine::SceneObject* _to) const;
    // Clamps the wanted pitch and heading to ±ANGLE_LIMIT.
    void AngleLimit();
    // The contact is this glider's own ball-throwing range touching something, not its body: the
    // range reaches 40 ahead, and must not take rings or cross the goal for the glider.
    bool FromOwnRange(const engine::Contact& contact) const;

    float Correction = 1;
    engine::PhysicsBody* ParagliderRig = nullptr;
    engine::Vec3 ParagliderAngele{0, 0, 0};
    float SpeedUp = 1;
    float AccelTime = 0;
    engine::ObjectRef AccelEffect;
    engine::ObjectRef InterferenceRange;
    engine::ObjectRef InvincibleEffect;
    engine::ObjectRef BallPos;
    float InvincibleSpeed = 1;
    int Stop = 1;

private:
    static constexpr float SHAKE_TIME = 1.0f;
    static constexpr float ANGLE_LIMIT = 45.0f;
    static constexpr float ACCEL_TIME = 1.2f;
    static constexpr float INVINCIBLE_TIME = 10.0f;
    static constexpr int BALL_MAX_STOCK = 3;
    static constexpr float INVINCIBLE_SPEED = 1.5f;
    static constexpr float COLLIDE_EFFECT_SECONDS = 2.0f;
    static constexpr float REARM_SECONDS = 0.5f;

    static void Show(const engine::ObjectRef& object, bool shown);

    bool ShakeFlg = false;
    float ShakeCount = 0;
    engine::ObjectRef EffectTemp;
    std::string CollideEffect;
    float InvincibleTime = 0;
    std::string BallObj;
    engine::ObjectRef Stage;
    bool OnceRgisKinematicFlg = false;
    int _ballCount = 0;
};
