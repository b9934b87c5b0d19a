#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class PhysicsWorld;

// A rigid body on a scene object. Its volumes are the volume components on the same object and on
// its descendants that have no body of their own. A kinematic body is moved only by its object's
// transform; a dynamic one by the simulation (gravity, impulses, velocity), and its object's
// transform follows it after each fixed step. Transforms set by code move the body too.
//
// A disabled body is out of the world: its volumes belong to the next body up, or are static.
//
// Template fields: "Mass" (1), "Drag" (0), "AngularDrag" (0.05), "UseGravity" (true),
// "Kinematic" (false), "FreezeRotation" (false), "SlidesOnSolids" (false: see SlideResponse; such
// a body also has no friction). Drag is linear damping as the share of the
// velocity lost per second: each fixed step scales the velocity by 1 − Drag × 0.02 (at least 0);
// AngularDrag does the same for the spin. A mass not above 0 or a negative drag is logged and
// replaced by the default.
class PhysicsBody : public Component {
public:
    PhysicsBody();
    ~PhysicsBody() override;

    void ReadFields(FieldReader& fields) override;
    void OnEnabled() override;
    void OnDisabled() override;

    float Mass() const { return mass_; }
    void SetMass(float mass);
    float Drag() const { return drag_; }
    void SetDrag(float drag);
    float AngularDrag() const { return angularDrag_; }
    void SetAngularDrag(float drag);
    bool UseGravity() const { return useGravity_; }
    void SetUseGravity(bool useGravity);
    bool Kinematic() const { return kinematic_; }
    void SetKinematic(bool kinematic);
    bool FreezeRotation() const { return freezeRotation_; }
    void SetFreezeRotation(bool freeze);
    // A body that slides along the static and kinematic solids it touches instead of pressing on
    // them (SlideResponse).
    bool SlidesOnSolids() const { return slidesOnSolids_; }
    void SetSlidesOnSolids(bool slides);

    // While a velocity is held: the velocity the next fixed step starts from.
    Vec3 Velocity() const;
    // Replaces the velocity outright (ignored while kinematic). While a velocity is held, this
    // and the changes below replace it for the next fixed step only.
    void SetVelocity(const Vec3& velocity);
    // A velocity that every fixed step starts from until the next hold or ReleaseVelocity: code
    // that drives a body at a speed of its own once per frame gets the same flight whatever the
    // frame rate, however many fixed steps a frame holds. Contacts, forces and gravity act within
    // a step; what they change lasts until the next one.
    void HoldVelocity(const Vec3& velocity);
    void ReleaseVelocity();
    bool HoldsVelocity() const;
    Vec3 AngularVelocity() const;
    void SetAngularVelocity(const Vec3& velocity);
    // An impulse: changes the velocity by impulse / mass.
    void AddImpulse(const Vec3& impulse);
    // A change of velocity that ignores the mass.
    void AddVelocityChange(const Vec3& change);
    // A force applied during the next fixed step: changes the velocity by force / mass × step.
    // Like the velocity writes above, ignored while kinematic.
    void AddForce(const Vec3& force);

    // Implementation data of the physics world.
    struct Native;
    Native* GetNative() const { return native_; }
    void SetNative(Native* native) { native_ = native; }

private:
    float mass_ = 1.0f;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    bool useGravity_ = true;
    bool kinematic_ = false;
    bool freezeRotation_ = false;
    bool slidesOnSolids_ = false;
    Native* native_ = nullptr;
};

}  // namespace engine
