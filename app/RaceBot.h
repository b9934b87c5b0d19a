#pragma once

#include "engine/core/Math.h"

namespace engine {
class HeadlessRunner;
class Runtime;
class SceneObject;
}  // namespace engine
class PlayerScript;

// A scripted pilot for headless races. Before each frame it reports the primary pointer through
// engine::Input::ReportPointer, the way a finger on the screen would: nothing before the start
// signal, then a press in the middle of the screen and a drag that makes the player's glider hold
// a cruising height and head for the next boost ring within reach (ahead, near it, before the
// next marker), else
// for the next marker of the second checkpoint course (the stage's short cut) at the marker's
// height, else the goal line, turning away from obstacles ahead. The look-ahead (box sweeps along
// the headings within reach) is planned anew every REPLAN_SECONDS of game time, so the races are
// alike at every frame rate; between plans the bot keeps the heading it chose and follows the
// target's height every frame. It lets go once the glider has crossed the line.
//
// The straight pilot never touches the screen: it shows what the glider does for a player who
// gives no input at all.
class RaceBot {
public:
    enum class Pilot { Good, Straight };

    explicit RaceBot(engine::Runtime& runtime, Pilot pilot = Pilot::Good);

    // Reports the pointer for the frame about to be played.
    void BeforeFrame();
    // Makes `runner` call BeforeFrame before every frame it plays.
    void Attach(engine::HeadlessRunner& runner);

    // The attitude the bot asked for last (degrees).
    float WantedHeading() const { return heading_; }
    float WantedPitch() const { return pitch_; }

private:
    static constexpr float HEADING_LIMIT = 40.0f;
    static constexpr float HEADING_STEP = 5.0f;
    // Game seconds between two look-ahead plans.
    static constexpr double REPLAN_SECONDS = 0.05;
    static constexpr float LOOK_AHEAD = 160.0f;
    static constexpr float CRUISE_HEIGHT = 205.0f;
    static constexpr float PITCH_LIMIT = 30.0f;
    static constexpr float PITCH_PER_UNIT = 0.5f;
    // Far enough from 0 that the glider takes it as a drag, too small to show as a turn.
    static constexpr float TINY_ANGLE = 0.01f;

    static constexpr float RING_MIN_AHEAD = 25.0f;
    static constexpr float RING_REACH = 420.0f;
    static constexpr float RING_SIDE_REACH = 60.0f;
    static constexpr float MARKER_MIN_AHEAD = 10.0f;

    void Steer(PlayerScript& player, const engine::SceneObject* goal);
    // The heading within reach that leaves the look-ahead clear nearest `toTarget`, else the one
    // that flies farthest.
    float PlanHeading(const engine::SceneObject& player, float toTarget) const;
    // The scores of a heading that leaves the look-ahead clear, and of one that is free for `free`.
    float ClearScore(float heading, float toTarget) const;
    float BlockedScore(float heading, float toTarget, float free) const;
    // Each step of heading away from the one flown now costs as much as this much free distance.
    float TurnCost(float heading) const;
    const engine::SceneObject* RingAhead(const engine::Vec3& position, float beforeZ) const;
    const engine::SceneObject* MarkerAhead(const engine::Vec3& position) const;
    // How far the glider can fly along `heading` before it meets something solid.
    float FreeDistance(const engine::SceneObject& player, float heading) const;
    void ReportDrag(const PlayerScript& player, float heading, float pitch);

    engine::Runtime& runtime_;
    Pilot pilot_;
    bool pressed_ = false;
    bool planned_ = false;
    double plannedAt_ = 0;
    float heading_ = 0;
    float pitch_ = 0;
};
