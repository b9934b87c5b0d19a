/*
 * Sends a car round its waypoints by giving a NavAgent one destination at a time. OnFirstFrame
 * takes the start pose from the first waypoint, and InitAICar begins a timed sequence that stops
 * the car, places it and then releases it. OnFrame does not wait for that sequence: whenever the
 * remaining distance is short enough it moves on to the next waypoint. Both work on
 * targetNavMeshObjectNow, which the sequence sets back to 1.
 */
#include "AICarMove.h"

#include "engine/core/Log.h"
#include "engine/nav/NavAgent.h"
#include "engine/scene/MotionAnimator.h"

void AICarMove::ReadFields(engine::FieldReader& fields) {
    fields.Read("targetAICar", targetAICar);
    fields.Read("targetNavMeshObjects", targetNavMeshObjects);
    fields.Read("speedScale", speedScale);
    // Written as a negated range so that NaN, which fails both comparisons, is replaced by 1 as
    // well.
    if (!(speedScale > 0.0f && speedScale <= 1000.0f)) {
        engine::Log::Error(fields.Context() + " at speedScale: should be above 0 and at most 1000; using 1");
        speedScale = 1.0f;
    }
}

void AICarMove::OnFirstFrame() {
    navMeshAgentCompornent = Object()->Get<engine::NavAgent>();
    if (!targetNavMeshObjects.empty() && targetNavMeshObjects[0]) {
        startPos = targetNavMeshObjects[0]->Position();
        startRot = targetNavMeshObjects[0]->EulerAngles();
    }
    // This is the last index, not the number of waypoints: four waypoints give 3, while one or
    // none gives 0 or -1 and is refused below.
    targetNavMeshObjectCounts = static_cast<int>(targetNavMeshObjects.size()) - 1;
    if (!navMeshAgentCompornent || targetNavMeshObjectCounts < 1) {
        engine::Log::Error("AICarMove " + Object()->PathName() +
                           ": needs a NavAgent on its object and at least two waypoints");
        complained_ = true;
    }
}

void AICarMove::InitAICar() {
    // A scene may start its cars before their own first frame.
    if (!navMeshAgentCompornent)
        navMeshAgentCompornent = Object()->Get<engine::NavAgent>();
    if (navMeshAgentCompornent)
        navMeshAgentCompornent->SetSpeed(0.0f);
    FireTrigger("00_Stop");
    StartSequence(START_DELAY);
}

void AICarMove::StartSequence(float startDelay) {
    // A second InitAICar during the countdown has to drop the first sequence, which would
    // otherwise still place and release the car at its own times.
    if (sequence_)
        StopSequence(sequence_);
    engine::Sequence sequence;
    sequence
        .Do([this] {
            if (navMeshAgentCompornent)
                navMeshAgentCompornent->SetSpeed(0.0f);
            FireTrigger("00_Stop");
        })
        .Wait(startDelay)
        .Do([this] {
            targetNavMeshObjectNow = 1;
            SendToCurrentWaypoint();
            if (navMeshAgentCompornent)
                navMeshAgentCompornent->Warp(startPos);
            Object()->SetEulerAngles(startRot);
        })
        .Wait(RUN_DELAY)
        .Do([this] {
            if (navMeshAgentCompornent)
                navMeshAgentCompornent->SetSpeed(CAR_SPEED_MAX * speedScale);
            FireTrigger("01_Run");
        });
    sequence_ = engine::Behaviour::StartSequence(std::move(sequence));
}

void AICarMove::OnFrame() {
    if (complained_ || !navMeshAgentCompornent)
        return;
    if (navMeshAgentCompornent->RemainingDistance() >= ARRIVED_DISTANCE)
        return;
    ++targetNavMeshObjectNow;
    // Waypoint 0 is only the starting place, so with four waypoints the targets run 1, 2, 3, 1.
    if (targetNavMeshObjectNow > targetNavMeshObjectCounts)
        targetNavMeshObjectNow = 1;
    SendToCurrentWaypoint();
}

void AICarMove::SendToCurrentWaypoint() {
    const size_t index = static_cast<size_t>(targetNavMeshObjectNow);
    // An empty reference or an index past the end sends nothing, so the agent is given no new
    // destination.
    if (!navMeshAgentCompornent || index >= targetNavMeshObjects.size() || !targetNavMeshObjects[index])
        return;
    navMeshAgentCompornent->SetDestination(targetNavMeshObjects[index]->Position());
}

// The car body's animation: a trigger of that name plays once, a state of that name takes over.
void AICarMove::FireTrigger(const std::string& name) {
    engine::SceneObject* car = targetAICar.Get();
    auto* animator = car ? car->Get<engine::MotionAnimator>() : nullptr;
    if (!animator)
        return;
    if (animator->HasTrigger(name))
        animator->SetTrigger(name);
    else if (animator->HasState(name))
        animator->Play(name);
}
