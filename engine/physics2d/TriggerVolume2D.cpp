/*
 * Gives 2D trigger areas their world-space geometry, checked settings and overlap tests. Enabling
 * an area joins it to the runtime's TriggerWorld2D, which calls Overlaps on pairs of areas;
 * disabling or destroying it leaves again. The tests compute centre and extent afresh from the
 * object's position and scale, so a moved object needs no notification. Template fields go through
 * the same setters as code does and so meet the same checks.
 */
#include "engine/physics2d/TriggerVolume2D.h"

#include <algorithm>
#include <cmath>

#include "engine/core/FieldReader.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/physics2d/TriggerWorld2D.h"

namespace engine {
namespace {

const Vec2 kDefaultSize{1, 1};
constexpr float kDefaultRadius = 0.5f;

std::string Where(const Component& component, const char* kind) {
    return component.Object() ? component.Object()->PathName() + " " + kind : std::string(kind);
}

float ClosestOnSpan(float value, float low, float high) {
    return std::max(low, std::min(value, high));
}

bool BoxesOverlap(const TriggerBox2D& a, const TriggerBox2D& b) {
    const Vec2 delta = glm::abs(a.WorldCenter() - b.WorldCenter());
    const Vec2 reach = a.WorldHalfSize() + b.WorldHalfSize();
    // Strict comparison on both axes: unit boxes centred at x = 0 and x = 1 have delta 1 and reach
    // 1, so they only touch.
    return delta.x < reach.x && delta.y < reach.y;
}

bool CirclesOverlap(const TriggerCircle2D& a, const TriggerCircle2D& b) {
    const float reach = a.WorldRadius() + b.WorldRadius();
    const Vec2 delta = a.WorldCenter() - b.WorldCenter();
    // Squared lengths avoid a square root: radii of 0.5 with centres 0.8 apart give 0.64 < 1, an
    // overlap.
    return glm::dot(delta, delta) < reach * reach;
}

bool BoxAndCircleOverlap(const TriggerBox2D& box, const TriggerCircle2D& circle) {
    const Vec2 center = box.WorldCenter();
    const Vec2 half = box.WorldHalfSize();
    const Vec2 point = circle.WorldCenter();
    // The box point nearest the circle's centre; a centre inside the box is its own nearest point,
    // at distance 0. For a unit box at the origin and a circle at (1, 0) with radius 0.6, it is
    // (0.5, 0), and 0.25 < 0.36 overlaps.
    const Vec2 closest(ClosestOnSpan(point.x, center.x - half.x, center.x + half.x),
                       ClosestOnSpan(point.y, center.y - half.y, center.y + half.y));
    const Vec2 delta = point - closest;
    const float radius = circle.WorldRadius();
    return glm::dot(delta, delta) < radius * radius;
}

}  // namespace

TriggerVolume2D::~TriggerVolume2D() {
    // A non-zero serial means the world still holds a raw pointer to this area, which must go
    // before the memory does.
    if (serial_ != 0 && Object()) {
        if (TriggerWorld2D* world = Object()->GetRuntime().FindService<TriggerWorld2D>())
            world->Leave(*this);
    }
}

void TriggerVolume2D::ReadFields(FieldReader& fields) {
    fields.Read("Offset", offset_);
    ReadShapeFields(fields);
}

void TriggerVolume2D::OnEnabled() {
    TriggerWorld2D::Of(Object()->GetRuntime()).Join(*this);
}

void TriggerVolume2D::OnDisabled() {
    if (TriggerWorld2D* world = Object()->GetRuntime().FindService<TriggerWorld2D>())
        world->Leave(*this);
}

Vec2 TriggerVolume2D::WorldScale() const {
    const Vec3 scale = glm::abs(Object()->LossyScale());
    return Vec2(scale.x, scale.y);
}

Vec2 TriggerVolume2D::WorldCenter() const {
    const Vec3 position = Object()->Position();
    // Position (3, 0), offset (1, 0) and scale 2 give (5, 0).
    return Vec2(position.x, position.y) + offset_ * WorldScale();
}

bool TriggerVolume2D::Overlaps(const TriggerVolume2D& other) const {
    if (shape_ == Shape::Box && other.shape_ == Shape::Box)
        return BoxesOverlap(static_cast<const TriggerBox2D&>(*this), static_cast<const TriggerBox2D&>(other));
    if (shape_ == Shape::Circle && other.shape_ == Shape::Circle)
        return CirclesOverlap(static_cast<const TriggerCircle2D&>(*this),
                              static_cast<const TriggerCircle2D&>(other));
    if (shape_ == Shape::Box)
        return BoxAndCircleOverlap(static_cast<const TriggerBox2D&>(*this),
                                   static_cast<const TriggerCircle2D&>(other));
    // Here this area is the circle, so the arguments swap to put the box first.
    return BoxAndCircleOverlap(static_cast<const TriggerBox2D&>(other),
                               static_cast<const TriggerCircle2D&>(*this));
}

void TriggerBox2D::SetSize(const Vec2& size) {
    // A rejected size is replaced by the default, not by the previous size.
    if (std::isfinite(size.x) && std::isfinite(size.y) && size.x > 0 && size.y > 0) {
        size_ = size;
        return;
    }
    Log::Error(Where(*this, "TriggerBox2D") + ": Size should be above 0 on both axes; using [1, 1]");
    size_ = kDefaultSize;
}

Vec2 TriggerBox2D::WorldHalfSize() const {
    return size_ * WorldScale() * 0.5f;
}

void TriggerBox2D::ReadShapeFields(FieldReader& fields) {
    Vec2 size = size_;
    // Read into a local so that the value reaches size_ only through SetSize's check.
    fields.Read("Size", size);
    SetSize(size);
}

void TriggerCircle2D::SetRadius(float radius) {
    if (std::isfinite(radius) && radius > 0) {
        radius_ = radius;
        return;
    }
    Log::Error(Where(*this, "TriggerCircle2D") + ": Radius should be above 0; using 0.5");
    radius_ = kDefaultRadius;
}

float TriggerCircle2D::WorldRadius() const {
    const Vec2 scale = WorldScale();
    // The circle stays round under uneven scale: radius 0.5 with scale (2, 3) gives 1.5.
    return radius_ * std::max(scale.x, scale.y);
}

void TriggerCircle2D::ReadShapeFields(FieldReader& fields) {
    float radius = radius_;
    fields.Read("Radius", radius);
    SetRadius(radius);
}

}  // namespace engine
