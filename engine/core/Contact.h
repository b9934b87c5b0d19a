#pragma once

#include "Math.h"

namespace engine {

class Component;
class SceneObject;

// What a contact step is told about the other side of a contact.
struct Contact {
    // The object that carries the other volume.
    SceneObject* other = nullptr;
    // The other side's volume component.
    Component* otherVolume = nullptr;
    // This side's volume component: on the receiving object, or on one of its children when the
    // receiver carries the body.
    Component* volume = nullptr;
    // Where the two touch and the direction from the other toward this one, where known.
    Vec3 point{0, 0, 0};
    Vec3 normal{0, 0, 0};
};

}  // namespace engine
