#pragma once

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"
#include "engine/render/Camera.h"

namespace engine {

// A perspective view from its object's place, looking along the object's forward axis. The frame is
// drawn from the camera on the object tagged "MainCamera" (with or without this component: without
// it, the default lens); failing that, from the first enabled ViewCamera.
//
// Template fields: "FieldOfView" (60, vertical, degrees), "Near" (0.1), "Far" (1000).
class ViewCamera : public Component {
public:
    void ReadFields(FieldReader& fields) override;
    void OnEnabled() override;
    void OnDisabled() override;

    float FieldOfView() const { return fieldOfView_; }
    void SetFieldOfView(float degrees);
    float Near() const { return near_; }
    float Far() const { return far_; }
    void SetClipping(float nearPlane, float farPlane);

    // What the camera follows: models between the camera and it are drawn faded, and models the
    // camera comes inside of are not drawn (ViewClearance). Null: none.
    void SetFocus(const SceneObject* focus) { focus_ = ObjectRef(const_cast<SceneObject*>(focus)); }
    const SceneObject* Focus() const { return focus_.Get(); }

    // The lens with the object's current world placement.
    Camera View() const;
    // The default lens at an object's placement.
    static Camera ViewFrom(const SceneObject& object, float fieldOfView = 60.0f, float nearPlane = 0.1f,
                           float farPlane = 1000.0f);

private:
    float fieldOfView_ = 60.0f;
    float near_ = 0.1f;
    float far_ = 1000.0f;
    ObjectRef focus_;
};

}  // namespace engine
