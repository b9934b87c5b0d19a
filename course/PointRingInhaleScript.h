#pragma once

#include "engine/core/Behaviour.h"

// The pull volume around a boost ring: every physics step a glider's body volume stays inside it,
// the glider is sucked toward the ring's centre (this object's position). Only volumes on the
// physics layer "Human" are pulled, and only while their glider's PointRingInhaleFlg is set; a
// glider clears it inside the ring's own volume. A glider past the ring's plane (along the ring's
// forward axis) is not pulled back.
class PointRingInhaleScript : public engine::Behaviour {
public:
    static constexpr float INHALE_POWER = 1500.0f;

    void OnTriggerStaying(const engine::Contact& contact) override;
};
