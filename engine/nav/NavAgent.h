#pragma once

#include "NavMesh.h"
#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"

namespace engine {

class NavSurface;

// A path-finding agent that drives its object over a NavSurface toward a destination, along the
// mesh, steering around the surface's other agents and turning to face where it goes. It joins
// the surface on its first frame (the one named by "Surface", else the first in the scene) and
// leaves it when hidden or removed.
//
// Template fields: "Speed" (3.5), "Acceleration" (8), "AngularSpeed" (360, degrees per second),
// "Radius" (0.5), "Height" (2), "AvoidOthers" (true), "Surface" (an object with a NavSurface).
class NavAgent : public Component {
public:
    void ReadFields(FieldReader& fields) override;
    void OnFirstFrame() override;
    void OnLateFrame() override;
    void OnDisabled() override;
    void OnRemove() override;

    // False when the agent is not on a mesh or the point is off it.
    bool SetDestination(const Vec3& target);
    bool HasDestination() const;
    // Along the path still to drive; 0 without a destination.
    float RemainingDistance() const;
    float Speed() const { return params_.maxSpeed; }
    void SetSpeed(float speed);
    // Puts the agent (and its object) on the mesh point nearest to `position` at once.
    bool Warp(const Vec3& position);
    Vec3 Velocity() const;
    bool IsOnMesh() const;

    void SetSurface(SceneObject* surface) { surface_ = surface; }

private:
    NavMesh* JoinedMesh() const;
    bool EnsureJoined();
    void Leave();
    void FollowAgent(NavMesh& mesh);

    // The angles of the rotation last read back and the rotation of the heading last set: a car
    // holding its heading asks for the same ones frame after frame (same numbers, same answers).
    struct ReadBack {
        bool known = false;
        Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        Vec3 angles{0.0f};
    };
    struct Turned {
        bool known = false;
        Vec3 angles{0.0f};
        Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    };

    NavAgentParams params_;
    ReadBack readBack_;
    Turned turned_;
    float angularSpeed_ = 360.0f;
    ObjectRef surface_;
    NavMesh* mesh_ = nullptr;  // the surface's mesh while joined
    int handle_ = -1;
    bool complained_ = false;
};

}  // namespace engine
