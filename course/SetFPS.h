#pragma once

#include "engine/core/Behaviour.h"

// Asks the engine for 60 frames per second before its first frame.
class SetFPS : public engine::Behaviour {
public:
    void OnFirstFrame() override;

    static constexpr int TARGET_FRAME_RATE = 60;
};
