#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class PhysicsBody;

// A collision volume on a scene object, solid or a trigger, on its object's layer. Disabling the
// component, hiding its object or removing it takes the volume out of the world and ends its
// contacts without further reports. A volume belongs to the nearest body on its object or its
// parents; without one it is static.
//
// Contacts are reported to every component of the object that carries the volume and, when the
// body sits on another object (a parent), to every component of that object too (to those that
// are enabled), once per pair of volumes. Making a volume a trigger or solid again takes it out
// and puts it back: its contacts end silently and begin anew.
//
// Template fields: "Trigger" (false), "Center" ([0, 0, 0], in the object's local space). The
// object's world scale scales the shape. Sizes not above 0 are logged and replaced by the default.
class CollisionVolume : public Component {
public:
    enum class Shape { Box, Sphere, Capsule };

    explicit CollisionVolume(Shape shape) : shape_(shape) {}
    ~CollisionVolume() override;

    void ReadFields(FieldReader& fields) override;
    void OnEnabled() override;
    void OnDisabled() override;

    Shape GetShape() const { return shape_; }
    bool IsTrigger() const { return trigger_; }
    void SetIsTrigger(bool trigger);
    const Vec3& Center() const { return center_; }
    void SetCenter(const Vec3& center);
    // The body this volume belongs to, or null for a static volume.
    PhysicsBody* AttachedBody() const;

    struct Native;
    Native* GetNative() const { return native_; }
    void SetNative(Native* native) { native_ = native; }

protected:
    // The shape changed: the world rebuilds it.
    void ShapeChanged();
    virtual void ReadShapeFields(FieldReader& fields) = 0;

private:
    Shape shape_;
    bool trigger_ = false;
    Vec3 center_{0, 0, 0};
    Native* native_ = nullptr;
};

// A box volume; "Size" ([1, 1, 1]) is its full extent along the object's local axes.
class BoxVolume : public CollisionVolume {
public:
    BoxVolume() : CollisionVolume(Shape::Box) {}
    const Vec3& Size() const { return size_; }
    void SetSize(const Vec3& size);

protected:
    void ReadShapeFields(FieldReader& fields) override;

private:
    Vec3 size_{1, 1, 1};
};

// A sphere volume; "Radius" (0.5).
class SphereVolume : public CollisionVolume {
public:
    SphereVolume() : CollisionVolume(Shape::Sphere) {}
    float Radius() const { return radius_; }
    void SetRadius(float radius);

protected:
    void ReadShapeFields(FieldReader& fields) override;

private:
    float radius_ = 0.5f;
};

// A capsule volume; "Radius" (0.5), "Height" (2, end to end, caps included), "Axis" (1: 0 x, 1 y, 2 z).
class CapsuleVolume : public CollisionVolume {
public:
    CapsuleVolume() : CollisionVolume(Shape::Capsule) {}
    float Radius() const { return radius_; }
    void SetRadius(float radius);
    float Height() const { return height_; }
    void SetHeight(float height);
    int Axis() const { return axis_; }
    void SetAxis(int axis);

protected:
    void ReadShapeFields(FieldReader& fields) override;

private:
    float radius_ = 0.5f;
    float height_ = 2.0f;
    int axis_ = 1;
};

}  // namespace engine
