#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class NavBackend;

// How a walkable surface is turned into a navigation mesh, in world units.
struct NavBakeSettings {
    float cellSize = 0.3f;     // the voxel grid's horizontal cell
    float cellHeight = 0.2f;   // and its vertical step
    float agentRadius = 0.5f;  // the mesh keeps this far from every edge
    float agentHeight = 2.0f;
    float maxClimb = 0.6f;  // a step up an agent still takes
    float maxSlopeDegrees = 45.0f;
    // Outline edges longer than this are split (more, smaller polygons); 0 leaves them whole, which
    // bakes long straight streets much faster.
    float maxEdgeLength = 12.0f;
    int maxAgents = 64;
};

// What an agent of the crowd is given: its size and how it moves.
struct NavAgentParams {
    float radius = 0.5f;
    float height = 2.0f;
    float maxSpeed = 3.5f;
    float maxAcceleration = 8.0f;
    bool avoidOthers = true;  // steer around the crowd's other agents
};

// A navigation mesh baked from triangles (Recast), with path queries and a crowd of agents that
// follow their paths and steer around each other (Detour). Agents are numbered by handles; a
// handle stays valid until the agent is removed. A build without Recast (the browser's, when its
// source is not at hand) drives agents straight to their targets over the same triangles, keeping
// them apart; the interface is the same.
class NavMesh {
public:
    ~NavMesh();
    // True when paths follow the mesh (Recast and Detour), false for straight driving.
    static bool FollowsPaths();
    NavMesh(const NavMesh&) = delete;
    NavMesh& operator=(const NavMesh&) = delete;

    // Bakes the walkable surface given as a triangle list (three indices into `vertices` each).
    // Null, with the reason in `error`, when nothing walkable is left or a build step fails.
    static std::unique_ptr<NavMesh> Bake(const std::vector<Vec3>& vertices, const std::vector<int>& triangles,
                                         const NavBakeSettings& settings, std::string* error);

    int PolygonCount() const;
    // The point of the mesh nearest to `point` (searched within the given half extents); false when
    // no polygon is that near.
    bool NearestPoint(const Vec3& point, const Vec3& searchExtents, Vec3* onMesh) const;

    // Agents. AddAgent puts the agent on the mesh point nearest to `position`; -1 when there is
    // none or the crowd is full.
    int AddAgent(const Vec3& position, const NavAgentParams& params);
    void RemoveAgent(int handle);
    bool IsAgent(int handle) const;
    // Asks for a path to the mesh point nearest to `target`; false when that point is off the mesh.
    bool SetTarget(int handle, const Vec3& target);
    void ClearTarget(int handle);
    bool HasTarget(int handle) const;
    void SetMaxSpeed(int handle, float speed);
    float MaxSpeed(int handle) const;
    // Moves the agent to the mesh point nearest to `position` at once, keeping its target.
    bool Warp(int handle, const Vec3& position);
    Vec3 AgentPosition(int handle) const;
    Vec3 AgentVelocity(int handle) const;
    // Along the path still to drive: 0 without a target; the straight distance while the path
    // is still being planned.
    float RemainingDistance(int handle) const;

    // Moves every agent by `seconds`.
    void Update(float seconds);

private:
    // Recast and Detour where the build has them (NavRecastBackend.cpp); otherwise straight
    // driving over the baked triangles (NavDirectBackend.cpp).
    explicit NavMesh(std::unique_ptr<NavBackend> backend);
    std::unique_ptr<NavBackend> backend_;
};

}  // namespace engine
