#pragma once

#include <string>

namespace engine {

class FieldReader;
class SceneObject;
struct Contact;

// Anything attached to a scene object: the engine's own parts (bodies, volumes, meshes, widgets)
// and the game's behaviours. The runtime calls the steps below; each has an empty default.
//
// Order of the steps:
//   OnCreate      once, when the object is first active in the hierarchy (during instantiation for
//                 an active object), even if the component itself is disabled;
//   OnEnabled      each time the component becomes enabled on an active object (after OnCreate);
//   OnFirstFrame  once, before the component's first OnFrame, at the start of the next frame pass;
//   OnFrame       every frame while enabled on an active object;
//   OnLateFrame   after every OnFrame of the frame;
//   OnDisabled     when it stops being enabled or its object is hidden;
//   OnPause       when the app is paused (true) or resumed (false);
//   OnRemove      when the removal of its object takes effect, at the end of the frame.
// Contact steps run in the fixed physics step, before the frame's OnFrame.
//
// The empty OnFrame and OnLateFrame of this class note that the component has no such step, and
// the runtime stops calling it there: an override never calls them.
class Component {
public:
    virtual ~Component() = default;
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    SceneObject* Object() const { return object_; }
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Enabled and on an object that is active in the hierarchy.
    bool IsActiveAndEnabled() const;
    // The name the component was registered under, as templates write it.
    const std::string& TypeName() const { return typeName_; }

    // Reads the values a template sets on this component.
    virtual void ReadFields(FieldReader& fields) {}

    // True for a component that reads where its object is placed only to draw it (a model,
    // particles) or that reads only its own local placements: in a run that draws nothing, no
    // placement it meets moves anything the game decides. False unless a component says so.
    virtual bool UsesPlacementOnlyToDraw() const { return false; }
    // True for a component that reads the placements of its object's descendants (a navigation
    // surface baked from the models below it).
    virtual bool ReadsPlacementsBelow() const { return false; }

    virtual void OnCreate() {}
    virtual void OnEnabled() {}
    virtual void OnDisabled() {}
    virtual void OnFirstFrame() {}
    virtual void OnFrame();
    virtual void OnLateFrame();
    virtual void OnPause(bool paused) {}
    virtual void OnRemove() {}

    // Solid contact with another object's volume began or goes on (physics).
    virtual void OnContactBegin(const Contact& contact) {}
    virtual void OnContactStay(const Contact& contact) {}
    virtual void OnContactEnd(const Contact& contact) {}
    // Another object's volume entered, stays in or left a trigger volume (physics).
    virtual void OnTriggerEntered(const Contact& contact) {}
    virtual void OnTriggerStaying(const Contact& contact) {}
    virtual void OnTriggerLeft(const Contact& contact) {}

private:
    friend class SceneObject;
    friend class Runtime;
    friend class TemplateBuilder;

    SceneObject* object_ = nullptr;
    std::string typeName_;
    bool enabled_ = true;
    // Lifecycle bookkeeping kept by the runtime.
    bool created_ = false;
    bool enableDelivered_ = false;
    bool firstFrameDone_ = false;
    bool firstFrameQueued_ = false;
    // Set by the empty steps of this class: the component has no step of that kind.
    bool noFrameStep_ = false;
    bool noLateFrameStep_ = false;
};

}  // namespace engine
