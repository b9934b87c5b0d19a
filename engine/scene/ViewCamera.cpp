/*
 * Holds a checked perspective lens and combines it with the object's placement to make a Camera.
 * Template fields pass through the same setters as code, so a rejected value leaves the previous
 * lens in force. While enabled, the component is registered with PresentationSystem.
 */
#include "ViewCamera.h"

#include "PresentationSystem.h"
#include "engine/core/FieldReader.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"

namespace engine {

void ViewCamera::ReadFields(FieldReader& fields) {
    float fov = fieldOfView_;
    fields.Read("FieldOfView", fov);
    SetFieldOfView(fov);
    float nearPlane = near_, farPlane = far_;
    fields.Read("Near", nearPlane);
    fields.Read("Far", farPlane);
    // Checked as a pair after both reads, because one plane is only valid relative to the other.
    SetClipping(nearPlane, farPlane);
}

void ViewCamera::OnEnabled() {
    Object()->GetRuntime().GetService<PresentationSystem>().Register(this);
}

void ViewCamera::OnDisabled() {
    // The lookup may give null here, and then there is nothing to unregister from.
    if (auto* presentation = Object()->GetRuntime().FindService<PresentationSystem>())
        presentation->Unregister(this);
}

void ViewCamera::SetFieldOfView(float degrees) {
    // Written as a negated range test so that NaN, which fails every comparison, is rejected too.
    if (!(degrees >= 1.0f && degrees <= 170.0f)) {
        Log::Error("A camera's FieldOfView should be between 1 and 170 degrees; keeping " +
                   std::to_string(fieldOfView_));
        return;
    }
    fieldOfView_ = degrees;
}

void ViewCamera::SetClipping(float nearPlane, float farPlane) {
    if (!(nearPlane > 0.0f) || !(farPlane > nearPlane)) {
        Log::Error("A camera needs 0 < Near < Far; keeping its clipping planes");
        return;
    }
    near_ = nearPlane;
    far_ = farPlane;
}

Camera ViewCamera::View() const {
    return ViewFrom(*Object(), fieldOfView_, near_, far_);
}

Camera ViewCamera::ViewFrom(const SceneObject& object, float fieldOfView, float nearPlane, float farPlane) {
    Camera camera;
    camera.position = object.Position();
    camera.rotation = object.Rotation();
    camera.verticalFovDegrees = fieldOfView;
    camera.nearPlane = nearPlane;
    camera.farPlane = farPlane;
    return camera;
}

}  // namespace engine
