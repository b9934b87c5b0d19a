/*
 * Stands between callers and the navigation backend, checking values before they get there. Bake
 * refuses unusable settings and geometry and only then has a backend built, which can therefore
 * index the vertices without checks of its own. Afterwards calls are forwarded, with agent
 * parameters, speeds and time steps corrected or dropped on the way. Handles and points pass
 * through as they are, so the backend judges whether a handle is live and a point is near the
 * mesh.
 */
#include "NavMesh.h"

#include <cmath>

#include "NavBackend.h"

namespace engine {

namespace {

// NaN fails every test here. The cell size is checked first, so the last line cannot divide by
// zero; that line bounds the edge length counted in cells, for example 12 / 0.3 = 40. The limit on
// maxAgents matters because a backend may reserve that many slots at once.
bool ValidSettings(const NavBakeSettings& s) {
    auto positive = [](float v) { return std::isfinite(v) && v > 0.0f; };
    auto notNegative = [](float v) { return std::isfinite(v) && v >= 0.0f; };
    return positive(s.cellSize) && positive(s.cellHeight) && positive(s.agentHeight) &&
           notNegative(s.agentRadius) && notNegative(s.maxClimb) && s.maxAgents > 0 && s.maxAgents <= 1024 &&
           s.maxSlopeDegrees > 0.0f && s.maxSlopeDegrees < 90.0f && notNegative(s.maxEdgeLength) &&
           s.maxEdgeLength / s.cellSize < 1e6f;
}

// `error` is optional, so callers that only need the null result may pass null.
std::unique_ptr<NavMesh> Refuse(std::string* error, const char* why) {
    if (error)
        *error = why;
    return nullptr;
}

}  // namespace

NavMesh::NavMesh(std::unique_ptr<NavBackend> backend) : backend_(std::move(backend)) {}
// Defined here because deleting the backend needs its full type, and NavBackend.h itself includes
// NavMesh.h.
NavMesh::~NavMesh() = default;

bool NavMesh::FollowsPaths() {
    return NavBackendFollowsPaths();
}

std::unique_ptr<NavMesh> NavMesh::Bake(const std::vector<Vec3>& vertices, const std::vector<int>& triangles,
                                       const NavBakeSettings& settings, std::string* error) {
    if (!ValidSettings(settings))
        return Refuse(error, "the bake settings are out of range");
    // Indices come in threes; a leftover one or two means the list is malformed, so the whole bake
    // is refused.
    if (vertices.empty() || triangles.size() < 3 || triangles.size() % 3 != 0)
        return Refuse(error, "there is no walkable geometry");
    for (int index : triangles) {
        if (index < 0 || index >= static_cast<int>(vertices.size()))
            return Refuse(error, "a triangle names a vertex that does not exist");
    }
    for (const Vec3& v : vertices) {
        if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z))
            return Refuse(error, "a vertex is not a finite point");
    }
    // `error` is handed on, so a failure while building carries the backend's own reason.
    std::unique_ptr<NavBackend> backend = MakeNavBackend(vertices, triangles, settings, error);
    if (!backend)
        return nullptr;
    return std::unique_ptr<NavMesh>(new NavMesh(std::move(backend)));
}

int NavMesh::PolygonCount() const {
    return backend_->PolygonCount();
}
bool NavMesh::NearestPoint(const Vec3& point, const Vec3& searchExtents, Vec3* onMesh) const {
    return backend_->NearestPoint(point, searchExtents, onMesh);
}
// Works on a copy and replaces bad values instead of refusing the agent. The negated comparisons
// catch NaN as well as zero and negatives, and isfinite catches infinity. A bad speed becomes 0,
// which makes the agent stand still, while a radius of -1 becomes 0.5.
int NavMesh::AddAgent(const Vec3& position, const NavAgentParams& params) {
    NavAgentParams checked = params;
    if (!(checked.maxSpeed > 0.0f) || !std::isfinite(checked.maxSpeed))
        checked.maxSpeed = 0.0f;
    if (!(checked.radius > 0.0f) || !std::isfinite(checked.radius))
        checked.radius = 0.5f;
    if (!(checked.height > 0.0f) || !std::isfinite(checked.height))
        checked.height = 2.0f;
    if (!(checked.maxAcceleration > 0.0f) || !std::isfinite(checked.maxAcceleration))
        checked.maxAcceleration = 8.0f;
    return backend_->AddAgent(position, checked);
}
void NavMesh::RemoveAgent(int handle) {
    backend_->RemoveAgent(handle);
}
bool NavMesh::IsAgent(int handle) const {
    return backend_->IsAgent(handle);
}
bool NavMesh::SetTarget(int handle, const Vec3& target) {
    return backend_->SetTarget(handle, target);
}
void NavMesh::ClearTarget(int handle) {
    backend_->ClearTarget(handle);
}
bool NavMesh::HasTarget(int handle) const {
    return backend_->HasTarget(handle);
}
// Follows the same rule as AddAgent, so a backend never receives a negative or non-finite speed.
void NavMesh::SetMaxSpeed(int handle, float speed) {
    backend_->SetMaxSpeed(handle, std::isfinite(speed) && speed > 0.0f ? speed : 0.0f);
}
float NavMesh::MaxSpeed(int handle) const {
    return backend_->MaxSpeed(handle);
}
bool NavMesh::Warp(int handle, const Vec3& position) {
    return backend_->Warp(handle, position);
}
Vec3 NavMesh::AgentPosition(int handle) const {
    return backend_->AgentPosition(handle);
}
Vec3 NavMesh::AgentVelocity(int handle) const {
    return backend_->AgentVelocity(handle);
}
float NavMesh::RemainingDistance(int handle) const {
    return backend_->RemainingDistance(handle);
}
// A zero, negative or non-finite step is skipped whole, as a NaN would otherwise spread into the
// agents' velocities and positions.
void NavMesh::Update(float seconds) {
    if (seconds > 0.0f && std::isfinite(seconds))
        backend_->Update(seconds);
}

}  // namespace engine
