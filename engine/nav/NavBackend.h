#pragma once

#include <memory>
#include <string>
#include <vector>

#include "NavMesh.h"

namespace engine {

// What NavMesh asks of the library under it; see NavMesh for the meaning of each call. Handles
// and inputs arrive checked for range by NavMesh where it can.
class NavBackend {
public:
    virtual ~NavBackend() = default;
    virtual int PolygonCount() const = 0;
    virtual bool NearestPoint(const Vec3& point, const Vec3& searchExtents, Vec3* onMesh) const = 0;
    virtual int AddAgent(const Vec3& position, const NavAgentParams& params) = 0;
    virtual void RemoveAgent(int handle) = 0;
    virtual bool IsAgent(int handle) const = 0;
    virtual bool SetTarget(int handle, const Vec3& target) = 0;
    virtual void ClearTarget(int handle) = 0;
    virtual bool HasTarget(int handle) const = 0;
    virtual void SetMaxSpeed(int handle, float speed) = 0;
    virtual float MaxSpeed(int handle) const = 0;
    virtual bool Warp(int handle, const Vec3& position) = 0;
    virtual Vec3 AgentPosition(int handle) const = 0;
    virtual Vec3 AgentVelocity(int handle) const = 0;
    virtual float RemainingDistance(int handle) const = 0;
    virtual void Update(float seconds) = 0;
};

// Made by the one backend the build links. Null, with the reason in `error`, when it fails.
std::unique_ptr<NavBackend> MakeNavBackend(const std::vector<Vec3>& vertices,
                                           const std::vector<int>& triangles, const NavBakeSettings& settings,
                                           std::string* error);
bool NavBackendFollowsPaths();

}  // namespace engine
