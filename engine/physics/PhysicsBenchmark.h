#pragma once

namespace engine {

// Fixed steps per second of a race-like scene run through a runtime: 6 gliders (dynamic capsules
// without gravity whose velocity is set every step, each sweeping its look-ahead box every step)
// flying through 500 static box obstacles and 50 trigger gates. For tools/bench.
double MeasurePhysicsStepsPerSecond();

}  // namespace engine
