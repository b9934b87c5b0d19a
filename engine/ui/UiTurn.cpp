/*
 * Rotates about the origin first and shifts second; the other operations work out the shift or the
 * order of steps that keeps a turn in this form.
 */
#include "UiTurn.h"

#include <cmath>

namespace engine {
namespace {

Vec2 Rotate(const Vec2& point, float degrees) {
    if (degrees == 0.0f)
        return point;
    const float radians = glm::radians(degrees);
    const float c = std::cos(radians), s = std::sin(radians);
    return Vec2(c * point.x - s * point.y, s * point.x + c * point.y);
}

}  // namespace

UiTurn UiTurn::About(const Vec2& centre, float degrees) {
    UiTurn turn;
    turn.degrees = degrees;
    // The shift brings the centre back to its place: (10, 0) turned by 90 degrees lands on (0,
    // 10), so the shift is (10, -10).
    turn.shift = centre - Rotate(centre, degrees);
    return turn;
}

Vec2 UiTurn::Apply(const Vec2& point) const {
    return Rotate(point, degrees) + shift;
}

Vec2 UiTurn::Undo(const Vec2& point) const {
    // The shift comes off first because Apply adds it last.
    return Rotate(point - shift, -degrees);
}

UiTurn UiTurn::After(const UiTurn& inner) const {
    UiTurn turn;
    turn.degrees = degrees + inner.degrees;
    turn.shift = Rotate(inner.shift, degrees) + shift;
    return turn;
}

}  // namespace engine
