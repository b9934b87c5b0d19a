#pragma once

#include <string>

#include "engine/core/Behaviour.h"

namespace engine {
class CollisionVolume;
class SoundEmitter;
}  // namespace engine
class ParagliderScript;

// An item box on the course. When the player's glider flies into it, the box opens, rides 5 ahead
// of the glider for RevivalTime seconds showing its item, then hands the item over and flies back
// from height 0 below its home to its place at 10 per second: a ball for the glider's stock (at
// most 3) or ten seconds of invincibility. Computer gliders steer at boxes but cannot take them.
// A box can be taken again as soon as it has handed its item over, also on its way home.
//
// Template fields: "ItemType" (0 ball, 1 invincibility), "StronBox", "OpenStrongBox", "ItemBall",
// "ItemInvincible" (the closed box, the open box and the two item pictures, children of the box),
// "ItemGetConfirm" (the grant sound's clip). The box's own SoundEmitter plays both sounds; its clip
// is the take sound.
class ItemScript : public engine::Behaviour {
public:
    enum class E_ITEMTYPE : int { BALL = 0, INVINCIBLE = 1 };

    void ReadFields(engine::FieldReader& fields) override;
    void OnFirstFrame() override;
    void OnFrame() override;
    void OnTriggerEntered(const engine::Contact& contact) override;

    E_ITEMTYPE ItemType = E_ITEMTYPE::BALL;

    const engine::Vec3& GetMyFirstPos() const { return MyFirstPos; }
    bool GetGetFlg() const { return GetFlg; }
    bool GetTargetPos() const { return TargetPos; }
    engine::CollisionVolume* GetMyCollider() const { return MyCollider; }
    // The glider the box is riding with or last rode with; null when none was recorded.
    ParagliderScript* GetScript() const;
    engine::SoundEmitter* GetItemGet() const { return ItemGet; }
    const std::string& GetItemGetInit() const { return ItemGetInit; }
    const std::string& GetItemGetConfirm() const { return ItemGetConfirm; }

private:
    static constexpr float RevivalTime = 1.0f;
    static constexpr float MOVE_SPEED = 10.0f;
    static constexpr float HOME_DISTANCE = 0.1f;

    void HideItems();
    void Grant();
    void PlayItemGet(const std::string& clip);

    engine::Vec3 MyFirstPos{0, 0, 0};
    bool GetFlg = false;
    engine::CollisionVolume* MyCollider = nullptr;
    float Timer = 0;
    bool TargetPos = true;
    engine::ObjectRef StronBox;
    engine::ObjectRef OpenStrongBox;
    engine::ObjectRef ItemBall;
    engine::ObjectRef ItemInvincible;
    // The collector, held through its object so that a removed glider reads as none.
    engine::ObjectRef script;
    engine::SoundEmitter* ItemGet = nullptr;
    std::string ItemGetConfirm;
    std::string ItemGetInit;
};
