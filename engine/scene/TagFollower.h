#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/ObjectRef.h"

namespace engine {

// Keeps its object at the place of the first active object with a tag, moved by an offset in world
// axes, after every frame step: weather that rides with the camera, a lamp that follows a glider.
// With no such object it stays where it is.
//
// Template fields: "Tag" ("MainCamera"), "Offset" ([0, 0, 0]).
class TagFollower : public Component {
public:
    void ReadFields(FieldReader& fields) override;
    void OnLateFrame() override;

    const std::string& Tag() const { return tag_; }

private:
    std::string tag_ = "MainCamera";
    Vec3 offset_{0, 0, 0};
    ObjectRef target_;
};

}  // namespace engine
