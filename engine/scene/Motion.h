#pragma once

#include <string>

#include "engine/core/Math.h"

namespace engine {

// One simple built-in movement a MotionAnimator plays on its object (or a child of it).
struct Motion {
    enum class Kind { Spin, Bob, Pop, Fade, Move };

    Kind kind = Kind::Spin;
    std::string target;     // child path; empty: the animator's own object
    Vec3 axis{0, 1, 0};     // spin: the turning axis (object space); bob: the way it moves
    float speed = 360.0f;   // spin: degrees per second
    float height = 0.25f;   // bob: how far either way
    float period = 1.0f;    // bob: seconds per cycle; a pop in a state: seconds per pulse
    float peak = 1.4f;      // pop: the largest scale factor
    float to = 1.0f;        // pop: the final scale factor; fade: the final opacity (default 0)
    Vec3 by{0, 1, 0};       // move: the offset travelled
    float duration = 0.0f;  // seconds; in a state 0 means for as long as the state is on
    float delay = 0.0f;     // seconds before it starts

    float End() const { return delay + duration; }
};

}  // namespace engine
