#include "RaceBot.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Input.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/headless/HeadlessRunner.h"
#include "engine/physics/CollisionVolume.h"
#include "engine/physics/PhysicsWorld.h"
#include "race/PlayerScript.h"
#include "race/StageControllerScript.h"

using engine::SceneObject;
using engine::Vec2;
using engine::Vec3;

namespace {

const Vec3 kProbeHalfExtents{3.0f, 2.5f, 1.0f};
constexpr int kMaxProbeHits = 8;
constexpr float kProbeStepPast = 0.05f;
// Each step of heading away from the one flown now costs as much as this much free distance, so
// the bot does not swing between two headings that are equally good.
constexpr float kTurnCost = 1.0f;
// With no clear heading, each degree away from the target costs as much as this much free distance.
constexpr float kBlockedAsideCost = 1.0f;

Vec2 ScreenCentre() {
    return Vec2(engine::Input::ScreenWidth() * 0.5f, engine::Input::ScreenHeight() * 0.5f);
}

bool Blocks(const engine::SweepHit& hit) {
    if (!hit.volume || !hit.object)
        return false;
    if (hit.volume->IsTrigger())
        return false;
    // Other gliders and balls move out of the way; buildings and the ground do not.
    return !(hit.object->CompareTag("NPC") || hit.object->CompareTag("Player") ||
             hit.object->CompareTag("Ball"));
}

}  // namespace

RaceBot::RaceBot(engine::Runtime& runtime, Pilot pilot) : runtime_(runtime), pilot_(pilot) {}

void RaceBot::Attach(engine::HeadlessRunner& runner) {
    runner.SetBeforeFrame([this](int) { BeforeFrame(); });
}

void RaceBot::BeforeFrame() {
    const bool racing = StageControllerScript::StartMode() == StageControllerScript::E_StartMode::START;
    SceneObject* playerObject = racing ? runtime_.FindWithTag("Player") : nullptr;
    PlayerScript* player = playerObject ? playerObject->Get<PlayerScript>() : nullptr;
    if (!player || player->GetGoalFlg() || pilot_ == Pilot::Straight) {
        engine::Input::ReportPointer(false, ScreenCentre());
        pressed_ = false;
        planned_ = false;
        return;
    }
    if (!pressed_) {
        // The touch-down point; the frame it goes down measures no drag yet.
        engine::Input::ReportPointer(true, ScreenCentre());
        pressed_ = true;
        return;
    }
    Steer(*player, runtime_.FindWithTag("Goal"));
}

const SceneObject* RaceBot::RingAhead(const Vec3& position, float beforeZ) const {
    // The nearest boost ring ahead, before `beforeZ` and near the glider, that a turn within the
    // heading limit reaches.
    const SceneObject* best = nullptr;
    float bestDistance = std::min(RING_REACH, beforeZ - position.z);
    for (const SceneObject* ring : runtime_.FindAllWithTag("PointRing")) {
        const Vec3 delta = ring->Position() - position;
        if (delta.z < RING_MIN_AHEAD || delta.z > RING_REACH)
            continue;
        if (std::fabs(glm::degrees(std::atan2(delta.x, delta.z))) > HEADING_LIMIT ||
            std::fabs(delta.x) > RING_SIDE_REACH)
            continue;
        if (delta.z < bestDistance) {
            bestDistance = delta.z;
            best = ring;
        }
    }
    return best;
}

const SceneObject* RaceBot::MarkerAhead(const Vec3& position) const {
    // The nearest marker ahead of the second checkpoint course, which runs down one street and
    // through the walls' short cuts.
    const SceneObject* best = nullptr;
    float bestDistance = 0;
    for (const SceneObject* marker : runtime_.FindAllWithTag("CheckPoint1")) {
        const float ahead = marker->Position().z - position.z;
        if (ahead < MARKER_MIN_AHEAD || (best && ahead >= bestDistance))
            continue;
        bestDistance = ahead;
        best = marker;
    }
    return best;
}

void RaceBot::Steer(PlayerScript& player, const SceneObject* goal) {
    const Vec3 position = player.Object()->Position();
    // Head for the next ring within reach, else along the short cut's markers, else for the goal.
    // A ring counts only when it comes before the next marker, so that the bot never leaves the
    // line just before a narrow way through.
    const SceneObject* marker = MarkerAhead(position);
    const SceneObject* ring = RingAhead(position, marker ? marker->Position().z : position.z + RING_REACH);
    const SceneObject* target = ring ? ring : marker ? marker : goal;
    float toTarget = 0;
    if (target) {
        const Vec3 delta = target->Position() - position;
        toTarget = glm::degrees(std::atan2(delta.x, std::max(delta.z, 1.0f)));
    }
    toTarget = engine::Clamp(toTarget, -HEADING_LIMIT, HEADING_LIMIT);

    // The plan is kept for REPLAN_SECONDS of game time (a clock set back, by a new session, plans
    // anew).
    const double now = engine::Time::Now();
    constexpr double kTolerance = 1e-4;
    if (!planned_ || now < plannedAt_ || now - plannedAt_ + kTolerance >= REPLAN_SECONDS) {
        heading_ = PlanHeading(*player.Object(), toTarget);
        planned_ = true;
        plannedAt_ = now;
    }
    const float height = target && target != goal ? target->Position().y : CRUISE_HEIGHT;
    pitch_ = engine::Clamp((position.y - height) * PITCH_PER_UNIT, -PITCH_LIMIT, PITCH_LIMIT);
    ReportDrag(player, heading_, pitch_);
}

float RaceBot::PlanHeading(const SceneObject& player, float toTarget) const {
    // Every heading that leaves the look-ahead clear is fine; take the one nearest the target's
    // direction. When none is clear, take the one that flies farthest.
    // The target's own direction is tried first, so that a narrow way through that lies between
    // two steps is found too.
    std::vector<float> headings{toTarget};
    for (float heading = -HEADING_LIMIT; heading <= HEADING_LIMIT + 1e-3f; heading += HEADING_STEP)
        headings.push_back(heading);
    // A clear heading's score does not depend on how far it is free, and every clear heading
    // outscores every blocked one: so the headings are swept best clear score first, and the first
    // one found clear is the choice (a later one could only tie it, and ties go to the earlier in
    // the list). Only when none is clear does every free distance count.
    std::vector<size_t> order(headings.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        return ClearScore(headings[a], toTarget) > ClearScore(headings[b], toTarget);
    });
    std::vector<float> scores(headings.size());
    for (const size_t i : order) {
        const float free = FreeDistance(player, headings[i]);
        if (free >= LOOK_AHEAD)
            return headings[i];
        scores[i] = BlockedScore(headings[i], toTarget, free);
    }
    float best = heading_;
    float bestScore = -1e9f;
    for (size_t i = 0; i < headings.size(); ++i) {
        if (scores[i] > bestScore) {
            bestScore = scores[i];
            best = headings[i];
        }
    }
    return best;
}

float RaceBot::TurnCost(float heading) const {
    return std::fabs(heading - heading_) / HEADING_STEP * kTurnCost;
}

float RaceBot::ClearScore(float heading, float toTarget) const {
    return 1e6f - std::fabs(heading - toTarget) * 10.0f - TurnCost(heading);
}

float RaceBot::BlockedScore(float heading, float toTarget, float free) const {
    // When none is clear (against a wall, say), the free distance counts, and so does the
    // target's side: sliding along a wall toward the target finds the way through.
    return free - TurnCost(heading) - std::fabs(heading - toTarget) * kBlockedAsideCost;
}

float RaceBot::FreeDistance(const SceneObject& player, float heading) const {
    const float radians = glm::radians(heading);
    const Vec3 direction(std::sin(radians), 0.0f, std::cos(radians));
    engine::PhysicsWorld& physics = engine::PhysicsWorld::Of(runtime_);
    Vec3 from = player.Position();
    float travelled = 0;
    for (int i = 0; i < kMaxProbeHits; ++i) {
        const auto hit = physics.SweepBox(from, kProbeHalfExtents, direction, LOOK_AHEAD - travelled,
                                          engine::LayerMask::All(), &player);
        if (!hit)
            return LOOK_AHEAD;
        if (Blocks(*hit))
            return travelled + hit->distance;
        // Past a trigger or a glider: go on from just beyond where it was met, which the probe
        // then overlaps at its start and so no longer reports.
        const float step = hit->distance + kProbeStepPast;
        travelled += step;
        from += direction * step;
        if (travelled >= LOOK_AHEAD)
            return LOOK_AHEAD;
    }
    return travelled;
}

void RaceBot::ReportDrag(const PlayerScript& player, float heading, float pitch) {
    // The glider takes the heading as gainX² × dragX ÷ width and the pitch as
    // −UP_DIRECTION × gainY² × (−dragY) ÷ height (screen y grows upward).
    const float width = static_cast<float>(engine::Input::ScreenWidth());
    const float height = static_cast<float>(engine::Input::ScreenHeight());
    const float gainX = player.TOUCH_CORRECTION_X != 0 ? player.TOUCH_CORRECTION_X : 1.0f;
    const float gainY = player.TOUCH_CORRECTION_Y != 0 ? player.TOUCH_CORRECTION_Y : 1.0f;
    const float up = player.UP_DIRECTION != 0 ? player.UP_DIRECTION : 1.0f;
    if (std::fabs(heading) < TINY_ANGLE)
        heading = TINY_ANGLE;
    if (std::fabs(pitch) < TINY_ANGLE)
        pitch = TINY_ANGLE;
    const float deltaTouchY = -pitch / (up * gainY);
    const Vec2 centre = ScreenCentre();
    const Vec2 drag(heading * width / (gainX * gainX), -deltaTouchY * height / gainY);
    engine::Input::ReportPointer(true, centre + drag);
}
