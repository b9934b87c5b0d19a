#pragma once

#include <string>

#include "race/ParagliderScript.h"

namespace engine {
class CollisionVolume;
class SoundEmitter;
}  // namespace engine

// A balloon on the course. It stays upright, bursts when a thrown ball or an invincible glider
// hits it, drifts upward unseen for RevivalTime seconds, then shows again at height 0 below where
// it got to and flies straight back home at 10 per second, solid again on the way. A glider that
// is not invincible leaves it standing (the glider's own contact rules handle that collision).
//
// It reuses the glider base for the fields the contact rules look for, but none of the flight
// model runs: its first-frame and per-frame steps replace the base ones without calling them.
//
// Template fields: "RevivalTime" (3), "EffectBalloon" (the burst effect's template). The burst
// sound is the SoundEmitter on the balloon's own object; the balloon's first child is its visible
// balloon, and its volume is the first one on it or its children.
class ObstacleScript : public ParagliderScript {
public:
    void ReadFields(engine::FieldReader& fields) override;
    void OnFirstFrame() override;
    void OnFrame() override;
    void OnContactBegin(const engine::Contact& contact) override;

    const engine::Vec3& GetMyFirstPos() const { return MyFirstPos; }
    bool GetGetFlg() const { return GetFlg; }
    bool GetTargetPos() const { return TargetPos; }
    float GetRevivalTime() const { return RevivalTime; }
    void SetRevivalTime(float seconds) { RevivalTime = seconds; }
    engine::SceneObject* GetMyMesh() const { return MyMesh.Get(); }
    engine::CollisionVolume* GetMyCollider() const { return MyCollider; }
    engine::SceneObject* GetTempEffectBalloon() const { return TempEffectBalloon.Get(); }
    engine::SoundEmitter* GetBalloonBreak() const { return BalloonBreak; }

private:
    static constexpr float MOVE_SPEED = 10.0f;
    static constexpr float RISE_HEIGHT = 50.0f;
    static constexpr float HOME_DISTANCE = 0.1f;
    static constexpr float EFFECT_SECONDS = 2.0f;

    void Burst();

    engine::Vec3 MyFirstPos{0, 0, 0};
    bool GetFlg = false;
    engine::ObjectRef MyMesh;
    engine::CollisionVolume* MyCollider = nullptr;
    float RevivalTime = 3.0f;
    float Timer = 0;
    bool TargetPos = true;
    std::string EffectBalloon;
    engine::ObjectRef TempEffectBalloon;
    engine::SoundEmitter* BalloonBreak = nullptr;
};
