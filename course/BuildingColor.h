#pragma once

#include "engine/core/Behaviour.h"

// Gives a building of the city its own light pastel tint before its first frame: each of red,
// green and blue drawn between 140 and 255 (of 255) from the scenery's random stream, which a run's
// seed fixes and which never moves the draws that decide a race. The tint multiplies whatever the
// model was given before it (a stage's palette, set by a ShapeTint listed ahead of it), so a night
// city stays dark while no two of its buildings match.
class BuildingColor : public engine::Behaviour {
public:
    void OnFirstFrame() override;

    static constexpr float CHANNEL_MIN = 140.0f;
    static constexpr float CHANNEL_MAX = 255.0f;
};
