#pragma once

namespace engine {

// Fixed steps per second of a race-like scene run through a runtime: 6 gliders (dynamic capsules
// without gravity whose velocity is set every step, each sweeping its look-ahead box every step)
// flying through 500 static box obstacles and 50 trigger gates. For tools/bench.
double MeasurePhysicsStepsPerSecond();
// The same scene and the same work per step written straight against Bullet: the static boxes and
// trigger gates as collision objects, the gliders as capsule bodies, each step their velocities set,
// a box sweep from each that leaves out what it starts in (a contact test, then a convex sweep),
// one 0.02 s step, and the touching pairs read from the contact manifolds. The layer's overhead is
// the ratio of the two.
double MeasureRawBulletStepsPerSecond();

}  // namespace engine
