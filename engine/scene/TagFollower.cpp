/*
 * Remembers the object it follows and looks the tag up again only when that reference gives null
 * or the object is inactive, so the search is not repeated every frame.
 */
#include "TagFollower.h"

#include "engine/core/FieldReader.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"

namespace engine {

void TagFollower::ReadFields(FieldReader& fields) {
    fields.Read("Tag", tag_);
    fields.Read("Offset", offset_);
}

void TagFollower::OnLateFrame() {
    SceneObject* target = target_.Get();
    if (!target || !target->ActiveInHierarchy()) {
        target = Object()->GetRuntime().FindWithTag(tag_);
        target_ = target;
    }
    if (target)
        Object()->SetPosition(target->Position() + offset_);
}

}  // namespace engine
