#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/ObjectRef.h"

namespace engine {

class SceneObject;

// A window onto a larger content element that the pointer drags to scroll. Its children are clipped
// to its rectangle. A drag that starts on a button inside it scrolls and does not press the button.
// The offset is in reference pixels: positive y shows content further down, positive x content
// further right; it is kept within the content's extent once laid out. Released while moving, the
// content flies on and slows down (a fling), until it reaches an end or the pointer holds it again.
//
// Template fields: "Content" (object reference; default: the child named "Content"), "Vertical"
// (true), "Horizontal" (false), "Inertia" (true), "DecelerationRate" (0.135: the fraction of its
// speed a fling keeps after one second).
class ScrollArea : public Component {
public:
    void ReadFields(FieldReader& fields) override;
    void OnFrame() override;
    void OnEnabled() override;
    void OnDisabled() override;

    SceneObject* Content() const;
    bool Vertical() const { return vertical_; }
    bool Horizontal() const { return horizontal_; }
    void SetDirections(bool vertical, bool horizontal);

    const Vec2& Offset() const { return offset_; }
    // Kept within the last laid-out range.
    void SetOffset(const Vec2& offset);
    void ScrollBy(const Vec2& delta) { SetOffset(offset_ + delta); }
    // How far the content can move (reference pixels); the layout sets it each time it runs.
    const Vec2& Range() const { return range_; }
    void SetRange(const Vec2& range);

    // Flings the content at `velocity` (reference pixels per second, in offset terms); nothing
    // happens without inertia. Stop ends a fling.
    void Fling(const Vec2& velocity);
    void StopFling() { velocity_ = Vec2(0.0f); }
    const Vec2& Velocity() const { return velocity_; }
    bool Inertia() const { return inertia_; }
    void SetInertia(bool inertia);

private:
    ObjectRef content_;
    bool vertical_ = true;
    bool horizontal_ = false;
    Vec2 offset_{0.0f};
    Vec2 range_{1e9f, 1e9f};  // unknown until laid out
    bool inertia_ = true;
    float decelerationRate_ = 0.135f;
    Vec2 velocity_{0.0f};
};

}  // namespace engine
