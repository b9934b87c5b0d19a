#pragma once

#include <string>

#include "engine/core/Behaviour.h"

// A thrown ball: it homes in on its target every frame and removes itself on the first collision
// with an object that does not carry its thrower's tag. What the hit does is up to the target.
class InterferenceItemScript : public engine::Behaviour {
public:
    void ReadFields(engine::FieldReader& fields) override;
    void OnFirstFrame() override;
    void OnFrame() override;
    void OnContactBegin(const engine::Contact& contact) override;

    void Init(engine::SceneObject* chara, const std::string& tag, float speed);

    engine::ObjectRef Target;
    std::string MyselfTag;
    float BallSpeed = 1;

    engine::SceneObject* GetBallEffectTemp() const { return BallEffectTemp.Get(); }

private:
    // Added to each frame's step, per frame rather than per second, so a ball reaches a target a
    // few tens away within a few frames.
    static constexpr float STEP_PER_FRAME = 10.0f;

    std::string BallEffect;
    engine::ObjectRef BallEffectTemp;
};
