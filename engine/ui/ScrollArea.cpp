#include "ScrollArea.h"

#include "engine/core/FieldReader.h"
#include "engine/core/SceneObject.h"

namespace engine {

void ScrollArea::ReadFields(FieldReader& fields) {
    fields.Read("Content", content_);
    fields.Read("Vertical", vertical_);
    fields.Read("Horizontal", horizontal_);
}

SceneObject* ScrollArea::Content() const {
    if (SceneObject* content = content_.Get())
        return content;
    return Object() ? Object()->FindChild("Content") : nullptr;
}

void ScrollArea::SetDirections(bool vertical, bool horizontal) {
    vertical_ = vertical;
    horizontal_ = horizontal;
    SetOffset(offset_);
}

void ScrollArea::SetOffset(const Vec2& offset) {
    offset_.x = horizontal_ ? Clamp(offset.x, 0.0f, range_.x) : 0.0f;
    offset_.y = vertical_ ? Clamp(offset.y, 0.0f, range_.y) : 0.0f;
}

void ScrollArea::SetRange(const Vec2& range) {
    range_ = glm::max(range, Vec2(0.0f));
    SetOffset(offset_);
}

}  // namespace engine
