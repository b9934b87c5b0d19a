#pragma once

#include "engine/core/Behaviour.h"

namespace engine {
class MotionAnimator;
class ParticleEmitter;
class SoundEmitter;
}  // namespace engine

namespace Velmora {

// What coins and stars, on the 3D course and in 2D scenes, share: the first volume to enter the
// pickup's trigger takes it, once. The take counts one into the level's counter, sparkles (the
// ParticleEmitter of the child "kirakira"), plays the take sound (the SoundEmitter on the pickup's
// own object) and removes the pickup one second later. The visible piece is a named child: on the
// 3D course it spins until the take and its MotionAnimator is the take animation, held off until
// then; in 2D scenes it is dropped 0.2 seconds after the take.
class PickupScript : public engine::Behaviour {
public:
    static constexpr float ROTATE_SPEED = 50.0f;

    void OnFirstFrame() override;
    void OnFrame() override;
    void OnTriggerEntered(const engine::Contact& contact) override;

    engine::ParticleEmitter* GetKiraParticle() const { return KiraParticle; }
    engine::SoundEmitter* GetGetSound() const { return GetSound; }
    bool GetGetFlg() const { return GetFlg; }

protected:
    struct Kind {
        const char* pieceName;  // the visible child
        const char* what;       // for log lines: "a coin", "a 2D star"
        bool spins;             // 3D pieces spin about `spinAxis` and animate the take
        engine::Vec3 spinAxis;
    };

    explicit PickupScript(const Kind& kind) : kind_(kind) {}
    // Adds the taken pickup to the level's counter.
    virtual void Count() = 0;

    engine::SceneObject* Piece() const { return piece_.Get(); }
    engine::MotionAnimator* PieceAnim() const { return pieceAnim_; }

private:
    static constexpr float VISIBLE_SECONDS = 0.2f;
    static constexpr float REMOVE_SECONDS = 1.0f;

    Kind kind_;
    engine::ObjectRef piece_;
    engine::MotionAnimator* pieceAnim_ = nullptr;
    engine::ParticleEmitter* KiraParticle = nullptr;
    bool GetFlg = false;
    engine::SoundEmitter* GetSound = nullptr;
};

}  // namespace Velmora
