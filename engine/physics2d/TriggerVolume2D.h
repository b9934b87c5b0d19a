#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

// A trigger area of a 2D scene, in the x-y plane of the world (z is ignored). It reports to the
// components of its object, through the trigger steps (OnTriggerEntered, OnTriggerStaying,
// OnTriggerLeft), every other 2D area that starts to overlap it, goes on overlapping it or stops;
// the checks run in each fixed physics step. Areas only overlap: nothing is pushed, there are no
// bodies, and the object's rotation is not applied (boxes stay aligned with the world axes).
// Disabling the component, hiding its object or removing it ends its overlaps without reports.
//
// Template fields: "Offset" ([0, 0], scaled by the object's world scale).
class TriggerVolume2D : public Component {
public:
    enum class Shape { Box, Circle };

    explicit TriggerVolume2D(Shape shape) : shape_(shape) {}
    ~TriggerVolume2D() override;

    void ReadFields(FieldReader& fields) override;
    void OnEnabled() override;
    void OnDisabled() override;

    Shape GetShape() const { return shape_; }
    const Vec2& Offset() const { return offset_; }
    void SetOffset(const Vec2& offset) { offset_ = offset; }
    // The area's centre in the world's x-y plane.
    Vec2 WorldCenter() const;
    // Whether the two areas overlap now (edges that only touch do not).
    bool Overlaps(const TriggerVolume2D& other) const;

    // Set by the world while the area takes part; 0 otherwise.
    uint64_t Serial() const { return serial_; }
    void SetSerial(uint64_t serial) { serial_ = serial; }

protected:
    virtual void ReadShapeFields(FieldReader& fields) = 0;
    Vec2 WorldScale() const;

private:
    Shape shape_;
    Vec2 offset_{0, 0};
    uint64_t serial_ = 0;
};

// A box area; "Size" ([1, 1]) is its full extent along x and y before the object's scale.
class TriggerBox2D : public TriggerVolume2D {
public:
    TriggerBox2D() : TriggerVolume2D(Shape::Box) {}
    const Vec2& Size() const { return size_; }
    void SetSize(const Vec2& size);
    // Half the extent in the world, scale applied.
    Vec2 WorldHalfSize() const;

protected:
    void ReadShapeFields(FieldReader& fields) override;

private:
    Vec2 size_{1, 1};
};

// A circle area; "Radius" (0.5) before the object's scale (the larger of its x and y).
class TriggerCircle2D : public TriggerVolume2D {
public:
    TriggerCircle2D() : TriggerVolume2D(Shape::Circle) {}
    float Radius() const { return radius_; }
    void SetRadius(float radius);
    float WorldRadius() const;

protected:
    void ReadShapeFields(FieldReader& fields) override;

private:
    float radius_ = 0.5f;
};

}  // namespace engine
