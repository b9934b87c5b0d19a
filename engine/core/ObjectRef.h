#pragma once

#include <memory>

namespace engine {

class SceneObject;

// A reference to a scene object that does not keep it alive: it reads as empty once the object
// has been removed (at the end of the frame of its removal).
class ObjectRef {
public:
    ObjectRef() = default;
    ObjectRef(SceneObject* object);  // NOLINT: converting from a raw object is the common case

    SceneObject* Get() const;
    SceneObject* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const ObjectRef& other) const { return Get() == other.Get(); }
    bool operator==(const SceneObject* other) const { return Get() == other; }

private:
    std::weak_ptr<SceneObject> object_;
    // The object while object_ has not expired; reading it needs no lock of the weak pointer.
    SceneObject* raw_ = nullptr;
};

// Shows or hides the referenced object; an empty reference is left alone.
void SetShown(const ObjectRef& ref, bool shown);

}  // namespace engine
