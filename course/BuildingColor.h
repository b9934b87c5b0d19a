#pragma once

#include "engine/core/Behaviour.h"

// Gives a building of the city its own light pastel tint before its first frame: each of red,
// green and blue drawn between 140 and 255 (of 255) from the game's random source.
class BuildingColor : public engine::Behaviour {
public:
    void OnFirstFrame() override;

    static constexpr float CHANNEL_MIN = 140.0f;
    static constexpr float CHANNEL_MAX = 255.0f;
};
