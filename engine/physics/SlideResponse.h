#pragma once

#include "engine/physics/BodyNative.h"
#include "engine/physics/SerialList.h"

class btDispatcher;

namespace engine::physics {

// The contact response of bodies that slide on solids (PhysicsBody::SlidesOnSolids): before each
// fixed step, the part of such a body's velocity that drives it into a static or kinematic solid
// it touches is taken away, so that it slides along the surface instead of pressing on it. A body
// that meets a wall nearly head-on is turned along the wall toward the nearer edge at half its
// speed, so that it gets round the obstacle instead of stopping in front of it. Every contact
// costs a share of the speed and pushes the body gently off the surface.
//
// Code that sets such a body's velocity every frame keeps doing so; the response acts on what the
// next fixed step would integrate, so it gives the same flight whatever the frame rate.
class SlideResponse {
public:
    static constexpr float kKeptSpeed = 0.85f;      // share of the speed a sliding contact keeps
    static constexpr float kHeadOnSlide = 0.5f;     // share of the speed turned along a wall met head-on
    static constexpr float kPushOffSpeed = 2.0f;    // units per second away from the surface
    static constexpr float kTouchDistance = 0.05f;  // contact points this close count as touching

    // Reads the contact manifolds of the last step and adjusts the velocities of sliding bodies.
    static void Apply(btDispatcher& dispatcher, const SerialList<PhysicsBody::Native>& bodies);
};

}  // namespace engine::physics
