/*
 * Keeps an object in step with its agent in a NavSurface's crowd: the mesh moves the agent, and
 * the late frame copies its position and heading back to the object. Calls that need an agent go
 * through EnsureJoined, which joins on demand, or JoinedMesh, which answers null once the link is
 * broken. A handle counts only together with the mesh that gave it.
 */
#include "NavAgent.h"

#include <cmath>
#include <cstring>

#include "NavSurface.h"
#include "engine/core/FieldReader.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

namespace engine {

namespace {

constexpr float kTurnSpeedMin = 0.05f;  // slower than this the agent keeps its heading

// Adding 540 before the wrap and taking 180 off gives the shorter way round: from 350 to 10, 200 -
// 180 = 20, so it turns +20 and not -340. The result is not wrapped and may be 370.
float HeadingTowards(float from, float to, float maxStep) {
    float difference = std::fmod(to - from + 540.0f, 360.0f) - 180.0f;
    if (difference > maxStep)
        difference = maxStep;
    else if (difference < -maxStep)
        difference = -maxStep;
    return from + difference;
}

NavSurface* FindSurface(const SceneObject& self, const ObjectRef& named) {
    // A named object settles the search: if it has no surface, parents and scene are not tried.
    if (SceneObject* object = named.Get())
        return object->Get<NavSurface>();
    if (NavSurface* above = self.GetInParents<NavSurface>())
        return above;
    return self.GetRuntime().FindComponent<NavSurface>();
}

}  // namespace

void NavAgent::ReadFields(FieldReader& fields) {
    fields.Read("Speed", params_.maxSpeed);
    fields.Read("Acceleration", params_.maxAcceleration);
    fields.Read("AngularSpeed", angularSpeed_);
    fields.Read("Radius", params_.radius);
    fields.Read("Height", params_.height);
    fields.Read("AvoidOthers", params_.avoidOthers);
    fields.Read("Surface", surface_);
    // Written as a negation so that NaN becomes 0 as well as negative speeds.
    if (!(params_.maxSpeed >= 0.0f))
        params_.maxSpeed = 0.0f;
}

void NavAgent::OnFirstFrame() {
    EnsureJoined();
}

bool NavAgent::EnsureJoined() {
    if (JoinedMesh())
        return true;
    handle_ = -1;
    mesh_ = nullptr;
    NavSurface* surface = FindSurface(*Object(), surface_);
    if (!surface || !surface->Mesh())
        return false;
    const int handle = surface->Mesh()->AddAgent(Object()->Position(), params_);
    if (handle < 0) {
        // Joining is tried again every late frame, so the failure is logged only once.
        if (!complained_)
            Log::Error("NavAgent " + Object()->PathName() +
                       ": not on the navigation mesh (or its crowd is full)");
        complained_ = true;
        return false;
    }
    // Remembers the surface the search found, since JoinedMesh checks the link through this
    // reference.
    surface_ = surface->Object();
    mesh_ = surface->Mesh();
    handle_ = handle;
    FollowAgent(*mesh_);
    return true;
}

NavMesh* NavAgent::JoinedMesh() const {
    // The surface owns the mesh: once it is gone, so is the agent.
    SceneObject* surface = surface_.Get();
    if (!mesh_ || !surface)
        return nullptr;
    NavSurface* navSurface = surface->Get<NavSurface>();
    // The stored pointer is compared with the surface's current mesh before it is dereferenced, as
    // the mesh may have been replaced.
    if (!navSurface || navSurface->Mesh() != mesh_ || !mesh_->IsAgent(handle_))
        return nullptr;
    return mesh_;
}

void NavAgent::Leave() {
    if (NavMesh* mesh = JoinedMesh())
        mesh->RemoveAgent(handle_);
    mesh_ = nullptr;
    handle_ = -1;
}

void NavAgent::OnDisabled() {
    Leave();
}

void NavAgent::OnRemove() {
    Leave();
}

void NavAgent::OnLateFrame() {
    if (!EnsureJoined())
        return;
    if (NavSurface* surface = surface_->Get<NavSurface>())
        surface->StepAgents();
    FollowAgent(*mesh_);
}

void NavAgent::FollowAgent(NavMesh& mesh) {
    SceneObject& object = *Object();
    object.SetPosition(mesh.AgentPosition(handle_));
    const Vec3 velocity = mesh.AgentVelocity(handle_);
    const float flatSpeed = std::sqrt(velocity.x * velocity.x + velocity.z * velocity.z);
    if (flatSpeed < kTurnSpeedMin)
        return;
    // Measured from +z towards +x: a velocity of (1, 0, 0) gives 90.
    const float wanted = glm::degrees(std::atan2(velocity.x, velocity.z));
    const Quat rotation = object.Rotation();
    // Compared byte for byte, so the stored angles are reused only for an identical rotation.
    if (!readBack_.known || std::memcmp(&readBack_.rotation, &rotation, sizeof(rotation)) != 0)
        readBack_ = {true, rotation, EulerFromQuat(rotation)};
    // At 360 degrees per second, a 0.02 s frame turns at most 7.2 degrees.
    const float heading = HeadingTowards(readBack_.angles.y, wanted, angularSpeed_ * Time::Delta());
    const Vec3 angles(0.0f, heading, 0.0f);
    if (!turned_.known || std::memcmp(&turned_.angles, &angles, sizeof(angles)) != 0)
        turned_ = {true, angles, QuatFromEuler(angles)};
    object.SetRotation(turned_.rotation);
}

bool NavAgent::SetDestination(const Vec3& target) {
    if (!EnsureJoined())
        return false;
    return mesh_->SetTarget(handle_, target);
}

bool NavAgent::HasDestination() const {
    NavMesh* mesh = JoinedMesh();
    return mesh && mesh->HasTarget(handle_);
}

float NavAgent::RemainingDistance() const {
    NavMesh* mesh = JoinedMesh();
    return mesh ? mesh->RemainingDistance(handle_) : 0.0f;
}

void NavAgent::SetSpeed(float speed) {
    // Stored even while not joined, because a later AddAgent is given these parameters.
    params_.maxSpeed = std::isfinite(speed) && speed > 0.0f ? speed : 0.0f;
    if (NavMesh* mesh = JoinedMesh())
        mesh->SetMaxSpeed(handle_, params_.maxSpeed);
}

bool NavAgent::Warp(const Vec3& position) {
    if (!EnsureJoined() || !mesh_->Warp(handle_, position))
        return false;
    Object()->SetPosition(mesh_->AgentPosition(handle_));
    return true;
}

Vec3 NavAgent::Velocity() const {
    NavMesh* mesh = JoinedMesh();
    return mesh ? mesh->AgentVelocity(handle_) : Vec3(0.0f);
}

bool NavAgent::IsOnMesh() const {
    return JoinedMesh() != nullptr;
}

}  // namespace engine
