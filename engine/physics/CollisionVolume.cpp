/*
 * Checks and stores the settings of the box, sphere and capsule volumes and tells the physics
 * world when a volume joins, changes or leaves. Template fields and direct calls share the same
 * setters, so a bad value is logged and then replaced or refused in one place. A setter stores
 * first and notifies second, because the world is handed the volume and not the new value. The
 * native pointer gates these notices: without one, a change is only stored, and OnEnabled
 * announces the volume with whatever it holds by then.
 */
#include "engine/physics/CollisionVolume.h"

#include <cmath>
#include <sstream>

#include "engine/core/FieldReader.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {
namespace {

std::string Number(float value) {
    std::ostringstream text;
    text << value;
    return text.str();
}

std::string Where(const CollisionVolume& volume) {
    const char* kind = volume.GetShape() == CollisionVolume::Shape::Box      ? "BoxVolume"
                       : volume.GetShape() == CollisionVolume::Shape::Sphere ? "SphereVolume"
                                                                             : "CapsuleVolume";
    return volume.Object() ? volume.Object()->PathName() + " " + kind : std::string(kind);
}

bool Finite(const Vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// A length that must be above 0; otherwise the fallback, with one error line.
float PositiveOr(const CollisionVolume& volume, const char* field, float value, float fallback) {
    // The finite test is there for infinity, which is above 0 and would otherwise pass; NaN fails
    // the comparison anyway.
    if (std::isfinite(value) && value > 0)
        return value;
    Log::Error(Where(volume) + ": " + field + " " + Number(value) + " should be above 0; using " +
               Number(fallback));
    return fallback;
}

}  // namespace

CollisionVolume::~CollisionVolume() {
    // FindService may return null, so a volume that outlives the world's service goes quietly. The
    // derived box, sphere or capsule part is already destroyed here, so only CollisionVolume's own
    // members may still be used.
    if (native_ && Object()) {
        if (PhysicsWorld* world = Object()->GetRuntime().FindService<PhysicsWorld>())
            world->VolumeRemoved(*this);
    }
}

void CollisionVolume::ReadFields(FieldReader& fields) {
    // The locals start from the current settings, so a field that Read leaves untouched passes
    // through its setter as no change.
    bool trigger = trigger_;
    Vec3 center = center_;
    fields.Read("Trigger", trigger);
    fields.Read("Center", center);
    SetIsTrigger(trigger);
    SetCenter(center);
    ReadShapeFields(fields);
}

void CollisionVolume::OnEnabled() {
    PhysicsWorld::Of(Object()->GetRuntime()).VolumeChanged(*this);
}

void CollisionVolume::OnDisabled() {
    if (native_)
        PhysicsWorld::Of(Object()->GetRuntime()).VolumeRemoved(*this);
}

void CollisionVolume::SetIsTrigger(bool trigger) {
    if (trigger_ == trigger)
        return;
    trigger_ = trigger;
    // A solid volume and a trigger report differently: the volume leaves (silently) and joins anew.
    if (native_) {
        PhysicsWorld& world = PhysicsWorld::Of(Object()->GetRuntime());
        world.VolumeRemoved(*this);
        world.VolumeChanged(*this);
    }
}

void CollisionVolume::SetCenter(const Vec3& center) {
    if (!Finite(center)) {
        Log::Error(Where(*this) + ": Center should be three finite numbers; keeping the old one");
        return;
    }
    if (center_ == center)
        return;
    center_ = center;
    ShapeChanged();
}

PhysicsBody* CollisionVolume::AttachedBody() const {
    // The search starts at the volume's own object and climbs, so the nearest body wins. Bodies
    // without a native are passed over: if the object's body has none and the parent's has one,
    // the parent's is returned.
    for (const SceneObject* object = Object(); object; object = object->Parent()) {
        for (const auto& component : object->Components()) {
            if (auto* body = dynamic_cast<PhysicsBody*>(component.get()); body && body->GetNative())
                return body;
        }
    }
    return nullptr;
}

void CollisionVolume::ShapeChanged() {
    if (native_)
        PhysicsWorld::Of(Object()->GetRuntime()).VolumeChanged(*this);
}

void BoxVolume::SetSize(const Vec3& size) {
    Vec3 checked = size;
    // One bad axis discards the whole size: [2, 0, 3] becomes [1, 1, 1], not [2, 1, 3].
    if (!Finite(size) || size.x <= 0 || size.y <= 0 || size.z <= 0) {
        Log::Error(Where(*this) + ": Size should be above 0 along every axis; using [1, 1, 1]");
        checked = Vec3(1);
    }
    if (size_ == checked)
        return;
    size_ = checked;
    ShapeChanged();
}

void BoxVolume::ReadShapeFields(FieldReader& fields) {
    Vec3 size = size_;
    fields.Read("Size", size);
    SetSize(size);
}

void SphereVolume::SetRadius(float radius) {
    radius = PositiveOr(*this, "Radius", radius, 0.5f);
    // The comparison uses the checked value, so -1 on a sphere already at 0.5 logs an error but
    // notifies nobody.
    if (radius_ == radius)
        return;
    radius_ = radius;
    ShapeChanged();
}

void SphereVolume::ReadShapeFields(FieldReader& fields) {
    float radius = radius_;
    fields.Read("Radius", radius);
    SetRadius(radius);
}

void CapsuleVolume::SetRadius(float radius) {
    radius = PositiveOr(*this, "Radius", radius, 0.5f);
    if (radius_ == radius)
        return;
    radius_ = radius;
    ShapeChanged();
}

void CapsuleVolume::SetHeight(float height) {
    height = PositiveOr(*this, "Height", height, 2.0f);
    if (height_ == height)
        return;
    height_ = height;
    ShapeChanged();
}

void CapsuleVolume::SetAxis(int axis) {
    if (axis < 0 || axis > 2) {
        Log::Error(Where(*this) + ": Axis " + std::to_string(axis) +
                   " should be 0 (x), 1 (y) or 2 (z); using 1");
        axis = 1;
    }
    if (axis_ == axis)
        return;
    axis_ = axis;
    ShapeChanged();
}

void CapsuleVolume::ReadShapeFields(FieldReader& fields) {
    float radius = radius_;
    float height = height_;
    int axis = axis_;
    fields.Read("Radius", radius);
    fields.Read("Height", height);
    fields.Read("Axis", axis);
    // Each setter notifies on its own, so a live capsule with three changed fields calls
    // VolumeChanged three times.
    SetRadius(radius);
    SetHeight(height);
    SetAxis(axis);
}

}  // namespace engine
