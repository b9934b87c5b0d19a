/*
 * Keeps a body's settings and passes velocities between its callers and Bullet. Settings are
 * checked, compared and stored, and a real change is announced to the world if the body has a
 * native. Motion lives in the native: in Bullet's rigid body once that is built, in plain fields
 * before. A velocity hold sits on top of this, parking what SetVelocity asks for while the held
 * value stays on the body. Without a native, velocity reads give zero and motion calls do nothing.
 */
#include "engine/physics/PhysicsBody.h"

#include <cmath>
#include <sstream>

#include "engine/core/FieldReader.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/physics/BodyNative.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {
namespace {

std::string Number(float value) {
    std::ostringstream text;
    text << value;
    return text.str();
}

constexpr float kDefaultMass = 1.0f;
constexpr float kDefaultAngularDrag = 0.05f;

std::string Where(const Component& component) {
    return component.Object() ? component.Object()->PathName() + " PhysicsBody" : std::string("PhysicsBody");
}

// A value that must be above 0 (`strict`) or at least 0; otherwise the fallback, with one error line.
float Checked(const Component& component, const char* field, float value, bool strict, float fallback) {
    // Mass is strict, so 0 is refused; drag is not, so 0 passes. Infinity and NaN fail either way.
    if (std::isfinite(value) && (strict ? value > 0 : value >= 0))
        return value;
    Log::Error(Where(component) + ": " + field + " " + Number(value) +
               (strict ? " should be above 0" : " should not be negative") + "; using " + Number(fallback));
    return fallback;
}

// Stores the value and tells whether it differed, so that repeating a setting causes no rebuild.
// Floats come here through Checked, which keeps out NaN, a value that never equals itself.
template <class T>
bool Assign(T& member, T value) {
    if (member == value)
        return false;
    member = value;
    return true;
}

// Any setting change rebuilds the Bullet body at the next sync; the body keeps its velocity.
void SettingsChanged(PhysicsBody& body) {
    // A body without a native needs no notice, as OnEnabled hands it over with its current
    // settings.
    if (body.GetNative())
        PhysicsWorld::Of(body.Object()->GetRuntime()).BodyChanged(body);
}

}  // namespace

PhysicsBody::PhysicsBody() = default;

PhysicsBody::~PhysicsBody() {
    // This covers a body that still has its native when destroyed; if the world service is already
    // gone, there is nothing to leave.
    if (native_ && Object()) {
        if (PhysicsWorld* world = Object()->GetRuntime().FindService<PhysicsWorld>())
            world->BodyRemoved(*this);
    }
}

void PhysicsBody::ReadFields(FieldReader& fields) {
    // Starting from the current values turns a field that Read leaves alone into a setter call
    // without effect.
    float mass = mass_;
    float drag = drag_;
    float angularDrag = angularDrag_;
    bool useGravity = useGravity_;
    bool kinematic = kinematic_;
    bool freezeRotation = freezeRotation_;
    bool slides = slidesOnSolids_;
    fields.Read("Mass", mass);
    fields.Read("Drag", drag);
    fields.Read("AngularDrag", angularDrag);
    fields.Read("UseGravity", useGravity);
    fields.Read("Kinematic", kinematic);
    fields.Read("FreezeRotation", freezeRotation);
    fields.Read("SlidesOnSolids", slides);
    SetMass(mass);
    SetDrag(drag);
    SetAngularDrag(angularDrag);
    SetUseGravity(useGravity);
    SetKinematic(kinematic);
    SetFreezeRotation(freezeRotation);
    SetSlidesOnSolids(slides);
}

void PhysicsBody::OnEnabled() {
    PhysicsWorld::Of(Object()->GetRuntime()).BodyChanged(*this);
}

void PhysicsBody::OnDisabled() {
    if (native_)
        PhysicsWorld::Of(Object()->GetRuntime()).BodyRemoved(*this);
}

void PhysicsBody::SetMass(float mass) {
    if (Assign(mass_, Checked(*this, "Mass", mass, true, kDefaultMass)))
        SettingsChanged(*this);
}

void PhysicsBody::SetDrag(float drag) {
    if (Assign(drag_, Checked(*this, "Drag", drag, false, 0)))
        SettingsChanged(*this);
}

void PhysicsBody::SetAngularDrag(float drag) {
    if (Assign(angularDrag_, Checked(*this, "AngularDrag", drag, false, kDefaultAngularDrag)))
        SettingsChanged(*this);
}

void PhysicsBody::SetUseGravity(bool useGravity) {
    if (Assign(useGravity_, useGravity))
        SettingsChanged(*this);
}

void PhysicsBody::SetKinematic(bool kinematic) {
    if (Assign(kinematic_, kinematic))
        SettingsChanged(*this);
}

void PhysicsBody::SetFreezeRotation(bool freeze) {
    if (Assign(freezeRotation_, freeze))
        SettingsChanged(*this);
}

void PhysicsBody::SetSlidesOnSolids(bool slides) {
    if (Assign(slidesOnSolids_, slides))
        SettingsChanged(*this);
}

Vec3 PhysicsBody::Velocity() const {
    if (!native_)
        return Vec3(0);
    // During a hold the answer is what callers last asked for, or the held value if they asked for
    // nothing, not what Bullet has. After a hold at 5 and SetVelocity(8) it is 8, while the rigid
    // body was last given 5.
    if (native_->holding)
        return native_->nextStepSet ? native_->nextStep : native_->held;
    return native_->Built() ? physics::FromBullet(native_->rigid->getLinearVelocity()) : native_->velocity;
}

void PhysicsBody::SetVelocity(const Vec3& velocity) {
    if (!native_ || kinematic_)
        return;
    // The request is parked and the rigid body left alone, so the hold is not broken.
    if (native_->holding) {
        native_->nextStep = velocity;
        native_->nextStepSet = true;
        return;
    }
    if (native_->Built())
        native_->rigid->setLinearVelocity(physics::ToBullet(velocity));
    else
        native_->velocity = velocity;
}

void PhysicsBody::HoldVelocity(const Vec3& velocity) {
    if (!native_ || kinematic_)
        return;
    // A parked request survives a repeated hold: held changes, but Velocity still returns the
    // parked value.
    native_->holding = true;
    native_->held = velocity;
    if (native_->Built())
        native_->rigid->setLinearVelocity(physics::ToBullet(velocity));
    else
        native_->velocity = velocity;
}

void PhysicsBody::ReleaseVelocity() {
    if (!native_)
        return;
    // Nothing is applied here. Code that wants the parked velocity must take it before the
    // release, since clearing nextStepSet drops it and keeps it out of the next hold.
    native_->holding = false;
    native_->nextStepSet = false;
}

bool PhysicsBody::HoldsVelocity() const {
    return native_ && native_->holding;
}

Vec3 PhysicsBody::AngularVelocity() const {
    if (!native_)
        return Vec3(0);
    return native_->Built() ? physics::FromBullet(native_->rigid->getAngularVelocity())
                            : native_->angularVelocity;
}

void PhysicsBody::SetAngularVelocity(const Vec3& velocity) {
    // A frozen body ignores spin as a kinematic one does. Holds cover linear velocity only.
    if (!native_ || kinematic_ || freezeRotation_)
        return;
    if (native_->Built())
        native_->rigid->setAngularVelocity(physics::ToBullet(velocity));
    else
        native_->angularVelocity = velocity;
}

void PhysicsBody::AddImpulse(const Vec3& impulse) {
    // SetMass admits only values above 0, so the division is defined: an impulse of 6 on mass 2
    // changes the velocity by 3.
    AddVelocityChange(impulse / mass_);
}

void PhysicsBody::AddVelocityChange(const Vec3& change) {
    // Going through both accessors lets changes add up during a hold: from a held 5, adding 1 and
    // then 2 parks 6 and then 8.
    SetVelocity(Velocity() + change);
}

void PhysicsBody::AddForce(const Vec3& force) {
    if (!native_ || kinematic_)
        return;
    // Forces add up on the native, undivided by mass, and a hold does not stop them from
    // collecting.
    native_->force += force;
}

}  // namespace engine
