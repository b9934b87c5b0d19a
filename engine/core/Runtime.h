#pragma once

#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "SceneObject.h"
#include "Scheduler.h"

namespace engine {

class TemplateNode;

// An engine part that takes part in the frame beside the components: the physics world, the
// renderer, the sound device. The runtime calls it at fixed points of the frame.
class Subsystem {
public:
    virtual ~Subsystem() = default;
    // One fixed physics step of Time::kFixedStep seconds of game time.
    virtual void FixedStep() {}
    // After all late-frame steps, before removals: draw, play, present.
    virtual void EndOfFrame() {}
    // An object is about to stop being active in the hierarchy or to be removed.
    virtual void ObjectDeactivating(SceneObject& object) {}
    // A component is about to be destroyed.
    virtual void ComponentDestroying(Component& component) {}
};

// Owns the scene objects of the running game and drives the frame. There is one thread; a frame is
//   1. the clock advances (frame time times the time scale);
//   2. first-frame steps of components not yet started;
//   3. as many fixed physics steps as the elapsed game time needs, with their contact steps;
//   4. first-frame steps again (for objects the contact steps created);
//   5. per-frame steps; components created during this pass wait for the next frame;
//   6. scheduled operations and timed sequences that are due in game time;
//   7. late-frame steps, then the subsystems' end of frame;
//   8. removals asked for during the frame take effect;
//   9. a scene load asked for during the frame happens;
//  10. changed preferences are written.
class Runtime {
public:
    Runtime();
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    // The runtime behaviours talk to; the last one constructed that still lives.
    static Runtime& Current();
    static bool HasCurrent();

    // Advances exactly one frame of `unscaledSeconds` real time.
    void AdvanceFrame(float unscaledSeconds);

    // Objects.
    SceneObject* CreateObject(const std::string& name, SceneObject* parent = nullptr);
    // Builds the template's hierarchy under `parent` (top level when null) and runs the creation
    // steps of its active objects before returning.
    SceneObject* Instantiate(const TemplateNode& node, SceneObject* parent = nullptr);
    // Loads the template at a resource path and instantiates it; null (with a log line) if missing.
    SceneObject* Instantiate(const std::string& templatePath, SceneObject* parent = nullptr);
    // The object and its descendants go at the end of the frame (or after `delaySeconds` of game time).
    void Remove(SceneObject* object, float delaySeconds = 0.0f);
    // The object survives scene loads (it must be at the top level).
    void KeepAcrossScenes(SceneObject* object);

    const std::vector<std::shared_ptr<SceneObject>>& TopLevelObjects() const { return roots_; }
    // Searches skip hidden objects (inactive in the hierarchy).
    SceneObject* FindByName(const std::string& name) const;
    // Like FindByName, with a path: "Canvas/ImgCountdown" (the first name at the top level).
    SceneObject* FindByPath(const std::string& path) const;
    SceneObject* FindByPathIncludingHidden(const std::string& path) const;
    SceneObject* FindWithTag(const std::string& tag) const;
    std::vector<SceneObject*> FindAllWithTag(const std::string& tag) const;
    // Searches by tag, by name and for a component keep their answers until the scene changes in a
    // way that could change them (see StructureChanged).
    template <class T>
    T* FindComponent() const {
        const std::type_info* kind = &typeid(T);
        KnownAnswers& known = Known();
        for (const auto& [key, found] : known.components) {
            if (key == kind)
                return static_cast<T*>(found);
        }
        T* found = nullptr;
        FirstActive([&found](SceneObject& object) { return (found = object.Get<T>()) != nullptr; });
        known.components.emplace_back(kind, const_cast<void*>(static_cast<const void*>(found)));
        return found;
    }
    void VisitActive(const std::function<void(SceneObject&)>& visit) const;
    void VisitAll(const std::function<void(SceneObject&)>& visit) const;
    // The first active object, in the order VisitActive visits them, for which `test` is true;
    // the walk stops there.
    template <class Test>
    SceneObject* FirstActive(Test&& test) const {
        for (size_t i = 0; i < roots_.size(); ++i) {
            if (SceneObject* found = FirstActiveUnder(*roots_[i], test))
                return found;
        }
        return nullptr;
    }

    // Scenes. A load asked for during a frame happens after that frame, or after a later one while
    // the readiness test says the scene's data has not arrived yet (the web build's background pack).
    void LoadScene(const std::string& sceneName);
    // Loads at once; for start-up, outside a frame.
    bool LoadSceneNow(const std::string& sceneName);
    const std::string& SceneName() const { return sceneName_; }
    // Without one every scene is ready.
    void SetSceneReadiness(std::function<bool(const std::string& sceneName)> ready);
    // True while a load asked for waits for its scene's data.
    bool SceneLoadWaiting() const;

    // Pause and resume of the app (focus lost, page hidden): every component's pause step.
    void SetPaused(bool paused);
    bool Paused() const { return paused_; }

    Scheduler& GetScheduler() { return scheduler_; }
    // The runtime's own instance of an engine part (the physics world, say), made on first use
    // and taking part in the frame as a subsystem. It lives until the runtime ends, after every
    // scene object.
    template <class T>
    T& GetService() {
        auto it = services_.find(std::type_index(typeid(T)));
        if (it != services_.end())
            return static_cast<T&>(*it->second);
        auto service = std::make_unique<T>(*this);
        T& ref = *service;
        AddSubsystem(&ref);
        services_.emplace(std::type_index(typeid(T)), std::move(service));
        return ref;
    }
    template <class T>
    T* FindService() const {
        auto it = services_.find(std::type_index(typeid(T)));
        return it == services_.end() ? nullptr : static_cast<T*>(it->second.get());
    }
    void AddSubsystem(Subsystem* subsystem);
    void RemoveSubsystem(Subsystem* subsystem);
    bool InFramePass() const { return inFramePass_; }

    // Called by SceneObject.
    // An object was made, removed, moved under another parent, shown or hidden, renamed or
    // retagged, or given a component: the searches' kept answers are dropped.
    void StructureChanged() { ++structureVersion_; }
    // Grows with every such change.
    uint64_t StructureVersion() const { return structureVersion_; }
    void ComponentAttached(Component& component);
    void ActiveChanged(SceneObject& object, bool wasActiveInHierarchy);
    void ComponentEnabledChanged(Component& component);
    void TopLevelChanged(SceneObject& object, SceneObject* oldParent);

private:
    friend class TemplateBuilder;
    template <class Test>
    static SceneObject* FirstActiveUnder(SceneObject& object, Test& test) {
        if (!object.activeSelf_)
            return nullptr;
        if (test(object))
            return &object;
        for (size_t i = 0; i < object.children_.size(); ++i) {
            if (SceneObject* found = FirstActiveUnder(*object.children_[i], test))
                return found;
        }
        return nullptr;
    }
    static void VisitActiveUnder(SceneObject& object, const std::function<void(SceneObject&)>& visit);

    struct KnownAnswers {
        uint64_t version = ~uint64_t{0};
        std::unordered_map<std::string, SceneObject*> byTag;
        std::unordered_map<std::string, SceneObject*> byName;
        std::unordered_map<std::string, std::vector<SceneObject*>> allByTag;
        std::vector<std::pair<const std::type_info*, void*>> components;
    };
    // The kept answers, emptied first when the scene has changed since they were found.
    KnownAnswers& Known() const {
        if (known_.version != structureVersion_) {
            known_.byTag.clear();
            known_.byName.clear();
            known_.allByTag.clear();
            known_.components.clear();
            known_.version = structureVersion_;
        }
        return known_;
    }
    static void VisitAllUnder(SceneObject& object, const std::function<void(SceneObject&)>& visit);
    struct PendingRemoval {
        ObjectRef object;
        double dueTime;
    };

    void RunFirstFrameSteps();
    void RunFrameSteps();
    void RunLateFrameSteps();
    // Runs `step` on every enabled component of `list` past its first frame, made before the pass
    // began; a component found to have no such step (`none`) leaves the list.
    void RunStartedComponents(std::vector<Component*>& list, void (Component::*step)(),
                              bool Component::*none);
    void ProcessRemovals(bool all);
    void DestroyNow(SceneObject& object);
    void DeliverActivation(SceneObject& object);
    void DeliverDeactivation(SceneObject& object);
    void CreateComponent(Component& component);
    void UpdateEnabledState(Component& component);
    void ForgetComponent(Component& component);
    bool PerformSceneLoad(const std::string& sceneName);
    std::shared_ptr<SceneObject> TakeFromParent(SceneObject& object);

    std::vector<std::shared_ptr<SceneObject>> roots_;
    std::vector<ObjectRef> keptAcrossScenes_;
    // Every live component, in creation order; null entries are compacted after the frame.
    std::vector<Component*> components_;
    // The same, less those found to have no frame step (late-frame step), in the same order.
    std::vector<Component*> frameSteppers_;
    std::vector<Component*> lateFrameSteppers_;
    std::vector<Component*> firstFrameQueue_;
    std::vector<PendingRemoval> removals_;
    std::vector<Subsystem*> subsystems_;
    std::unordered_map<std::type_index, std::unique_ptr<Subsystem>> services_;
    Scheduler scheduler_;
    std::string sceneName_;
    std::string pendingScene_;
    bool scenePending_ = false;
    std::function<bool(const std::string&)> sceneReady_;
    bool paused_ = false;
    bool inFramePass_ = false;
    int building_ = 0;  // above 0 while a template is built: creation steps are held back
    double physicsAccumulator_ = 0;
    uint64_t structureVersion_ = 0;
    mutable KnownAnswers known_;
    Runtime* previous_ = nullptr;
};

}  // namespace engine
