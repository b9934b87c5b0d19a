#pragma once

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"

namespace engine {
class NavAgent;
}

// Drives a car round its waypoints through the streets with the object's path-finding agent
// (NavAgent): from waypoint 0 it heads for 1, 2, … and after the last starts again at 1.
// InitAICar holds the car still at waypoint 0 for the start delay, then sends it off, and plays the
// car body's "00_Stop" and "01_Run" animations.
//
// Template fields: "targetAICar" (the car body, with a MotionAnimator), "targetNavMeshObjects" (the
// waypoints), "speedScale" (1: the car runs at CAR_SPEED_MAX; a city built to a larger scale, such
// as a stage's, gives its scale so that its cars keep the same pace against its blocks).
class AICarMove : public engine::Behaviour {
public:
    void ReadFields(engine::FieldReader& fields) override;
    void OnFirstFrame() override;
    void OnFrame() override;

    void InitAICar();

    int TargetNavMeshObjectNow() const { return targetNavMeshObjectNow; }
    int TargetNavMeshObjectCounts() const { return targetNavMeshObjectCounts; }
    engine::NavAgent* Agent() const { return navMeshAgentCompornent; }

    static constexpr float CAR_SPEED_MAX = 1.0f;
    static constexpr float START_DELAY = 3.0f;
    static constexpr float RUN_DELAY = 0.5f;         // from the car's placing to its start
    static constexpr float ARRIVED_DISTANCE = 0.1f;  // nearer than this the waypoint counts as reached

private:
    void StartSequence(float startDelay);
    void SendToCurrentWaypoint();
    void FireTrigger(const std::string& name);

    engine::ObjectRef targetAICar;
    std::vector<engine::ObjectRef> targetNavMeshObjects;
    int targetNavMeshObjectCounts = 0;
    int targetNavMeshObjectNow = 0;
    float speedScale = 1.0f;
    engine::Vec3 startPos{0.0f};
    engine::Vec3 startRot{0.0f};
    engine::NavAgent* navMeshAgentCompornent = nullptr;
    int sequence_ = 0;
    bool complained_ = false;
};
