/*
 * Holds a scroll offset within the content's range and moves it on after a fling. Fling sets a
 * velocity, OnFrame turns it into offset steps, and SetOffset limits each step, so OnFrame can
 * tell an end was reached when the offset did not change. The area is registered with UiSystem
 * while enabled.
 */
#include "ScrollArea.h"

#include <cmath>

#include "UiSystem.h"
#include "engine/core/FieldReader.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

namespace engine {

void ScrollArea::ReadFields(FieldReader& fields) {
    fields.Read("Content", content_);
    fields.Read("Vertical", vertical_);
    fields.Read("Horizontal", horizontal_);
    fields.Read("Inertia", inertia_);
    fields.Read("DecelerationRate", decelerationRate_);
    // Staying below 1 makes a fling lose speed over time.
    decelerationRate_ = Clamp(decelerationRate_, 0.0f, 0.99f);
}

namespace {

// Below this speed (reference pixels per second) a fling has come to rest.
constexpr float kRestSpeed = 8.0f;

}  // namespace

void ScrollArea::OnEnabled() {
    Object()->GetRuntime().GetService<UiSystem>().AddScrollArea(this);
}

void ScrollArea::OnDisabled() {
    if (UiSystem* system = Object()->GetRuntime().FindService<UiSystem>())
        system->RemoveScrollArea(this);
}

void ScrollArea::Fling(const Vec2& velocity) {
    velocity_ = inertia_ ? Vec2(horizontal_ ? velocity.x : 0.0f, vertical_ ? velocity.y : 0.0f) : Vec2(0.0f);
}

void ScrollArea::SetInertia(bool inertia) {
    inertia_ = inertia;
    if (!inertia_)
        StopFling();
}

void ScrollArea::OnFrame() {
    if (velocity_ == Vec2(0.0f))
        return;
    // Real time: a fling is the finger's motion going on, whatever the game's time scale.
    const float seconds = Time::UnscaledDelta();
    const Vec2 before = offset_;
    SetOffset(offset_ + velocity_ * seconds);
    // The power makes slowing independent of frame rate: at 0.135, two half-second frames keep
    // about 0.367 each, together 0.135.
    velocity_ *= std::pow(decelerationRate_, seconds);
    // An end of the content stops the fling on that axis.
    if (offset_.x == before.x)
        velocity_.x = 0.0f;
    if (offset_.y == before.y)
        velocity_.y = 0.0f;
    if (glm::length(velocity_) < kRestSpeed)
        velocity_ = Vec2(0.0f);
}

SceneObject* ScrollArea::Content() const {
    // The referenced object wins over the child lookup.
    if (SceneObject* content = content_.Get())
        return content;
    return Object() ? Object()->FindChild("Content") : nullptr;
}

void ScrollArea::SetDirections(bool vertical, bool horizontal) {
    vertical_ = vertical;
    horizontal_ = horizontal;
    // Clamping again returns a newly closed axis to 0.
    SetOffset(offset_);
}

void ScrollArea::SetOffset(const Vec2& offset) {
    offset_.x = horizontal_ ? Clamp(offset.x, 0.0f, range_.x) : 0.0f;
    offset_.y = vertical_ ? Clamp(offset.y, 0.0f, range_.y) : 0.0f;
}

void ScrollArea::SetRange(const Vec2& range) {
    // A negative range becomes 0, so the lower clamp bound never exceeds the upper.
    range_ = glm::max(range, Vec2(0.0f));
    // A shrinking range pulls the offset along: 400 becomes 300 when the range drops to 300.
    SetOffset(offset_);
}

}  // namespace engine
