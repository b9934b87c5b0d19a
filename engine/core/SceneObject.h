#pragma once

#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "Component.h"
#include "Math.h"
#include "ObjectRef.h"

namespace engine {

class Runtime;

// A node of the scene: a name, a tag, a layer, an active flag, a transform relative to its parent,
// children, and the components attached to it. Objects are made and removed through the Runtime.
class SceneObject : public std::enable_shared_from_this<SceneObject> {
public:
    SceneObject(Runtime& runtime, std::string name);
    ~SceneObject();
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;

    Runtime& GetRuntime() const { return *runtime_; }

    const std::string& Name() const { return name_; }
    void SetName(std::string name);
    const std::string& Tag() const { return tag_; }
    void SetTag(std::string tag);
    bool CompareTag(const std::string& tag) const { return tag_ == tag; }
    int Layer() const { return layer_; }
    void SetLayer(int layer) { layer_ = layer; }

    // Own active flag, and whether this object and all its parents are active.
    bool ActiveSelf() const { return activeSelf_; }
    bool ActiveInHierarchy() const;
    void SetActive(bool active);
    // The object's removal has been asked for; it takes effect at the end of the frame.
    bool IsRemovalPending() const;

    // Hierarchy.
    SceneObject* Parent() const { return parent_; }
    // Moves the object under `parent` (nullptr: to the scene's top level). With keepWorldPlacement
    // the world position, rotation and scale stay as they were; otherwise the local ones do.
    void SetParent(SceneObject* parent, bool keepWorldPlacement = true);
    const std::vector<std::shared_ptr<SceneObject>>& Children() const { return children_; }
    SceneObject* Root();
    // A descendant by a path of names separated by '/', such as "Goal/GoalCol"; hidden ones included.
    SceneObject* FindChild(const std::string& path) const;
    bool IsDescendantOf(const SceneObject* ancestor) const;
    ObjectRef Ref() { return ObjectRef(this); }
    // Path of names from the top level, for log lines.
    std::string PathName() const;

    // Transform. Local values are relative to the parent; the others are in world space.
    const Vec3& LocalPosition() const { return localPosition_; }
    void SetLocalPosition(const Vec3& position);
    const Quat& LocalRotation() const { return localRotation_; }
    void SetLocalRotation(const Quat& rotation);
    Vec3 LocalEulerAngles() const { return EulerFromQuat(localRotation_); }
    void SetLocalEulerAngles(const Vec3& degrees) { SetLocalRotation(QuatFromEuler(degrees)); }
    const Vec3& LocalScale() const { return localScale_; }
    void SetLocalScale(const Vec3& scale);

    Vec3 Position() const;
    void SetPosition(const Vec3& position);
    Quat Rotation() const;
    void SetRotation(const Quat& rotation);
    Vec3 EulerAngles() const { return EulerFromQuat(Rotation()); }
    void SetEulerAngles(const Vec3& degrees) { SetRotation(QuatFromEuler(degrees)); }
    Vec3 LossyScale() const;
    Mat4 LocalMatrix() const;
    // Kept from one ask to the next while the placement stamp stays the same.
    const Mat4& WorldMatrix() const;
    Vec3 TransformPoint(const Vec3& local) const;
    Vec3 InverseTransformPoint(const Vec3& world) const;
    Vec3 Forward() const { return Rotation() * Vec3(0, 0, 1); }
    Vec3 Up() const { return Rotation() * Vec3(0, 1, 0); }
    Vec3 Right() const { return Rotation() * Vec3(1, 0, 0); }
    void LookAt(const Vec3& target, const Vec3& up = Vec3(0, 1, 0));
    // Grows whenever this object's or a parent's placement changes; lets the physics and the
    // renderer notice moves made by code.
    uint64_t PlacementStamp() const;
    // This object's own part of it: PlacementStamp is the largest of these up the parent chain.
    uint64_t OwnPlacementStamp() const { return placementStamp_; }
    // The newest stamp handed out to any object: while it stays the same, nothing has moved.
    static uint64_t LatestPlacementStamp();
    // The newest own stamp of any object below this one (or of one that has left it): while it is
    // no newer than a stamp, no descendant has been placed anew since, nor taken away.
    uint64_t DescendantPlacementStamp() const { return descendantStamp_; }

    // Components. The first T is looked up once and remembered (found or not) until the next
    // component is attached: scripts and the engine ask for the same few kinds every frame.
    template <class T>
    T* Get() const {
        const std::type_info* kind = &typeid(T);
        for (const KnownComponent& known : known_) {
            if (known.kind == kind)
                return static_cast<T*>(known.found);
        }
        T* found = nullptr;
        for (const auto& component : components_) {
            if ((found = dynamic_cast<T*>(component.get())))
                break;
        }
        known_.push_back({kind, const_cast<void*>(static_cast<const void*>(found))});
        return found;
    }
    template <class T>
    std::vector<T*> GetAll() const {
        std::vector<T*> found;
        for (const auto& component : components_) {
            if (auto* typed = dynamic_cast<T*>(component.get()))
                found.push_back(typed);
        }
        return found;
    }
    // The first T on this object or its parents, nearest first.
    template <class T>
    T* GetInParents() const {
        for (const SceneObject* o = this; o; o = o->parent_) {
            if (T* found = o->Get<T>())
                return found;
        }
        return nullptr;
    }
    // The first T on this object or its descendants, depth first; hidden ones only if asked.
    template <class T>
    T* GetInChildren(bool includeHidden = false) const {
        if (!includeHidden && !ActiveInHierarchy())
            return nullptr;
        if (T* found = Get<T>())
            return found;
        for (const auto& child : children_) {
            if (T* found = child->GetInChildren<T>(includeHidden))
                return found;
        }
        return nullptr;
    }
    template <class T, class... Args>
    T* Add(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = component.get();
        AttachComponent(std::move(component), "");
        return raw;
    }
    // Attaches a component; the runtime runs its creation step at once if the object is active.
    Component* AttachComponent(std::unique_ptr<Component> component, const std::string& typeName);
    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

private:
    friend class Runtime;
    friend class TemplateBuilder;

    void MarkPlacementChanged();
    // Gives `ancestor` and its parents this object's own stamp as their descendants' newest.
    void MarkDescendantPlaced(SceneObject* ancestor);

    // What Get<T> found for a kind of component (null included), as its T pointer.
    struct KnownComponent {
        const std::type_info* kind;
        void* found;
    };

    Runtime* runtime_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool removalPending_ = false;
    SceneObject* parent_ = nullptr;
    std::vector<std::shared_ptr<SceneObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    mutable std::vector<KnownComponent> known_;
    Vec3 localPosition_{0, 0, 0};
    Quat localRotation_{1, 0, 0, 0};
    Vec3 localScale_{1, 1, 1};
    uint64_t placementStamp_ = 1;
    uint64_t descendantStamp_ = 0;
    // The world matrix as last computed, and the placement stamp it was computed at (0: none).
    mutable Mat4 world_{1.0f};
    mutable uint64_t worldStamp_ = 0;
    // Its inverse, kept the same way: a car placed by its agent each frame asks its parent for it.
    mutable Mat4 inverseWorld_{1.0f};
    mutable uint64_t inverseStamp_ = 0;
    // The world rotation (of an object with a parent), kept the same way.
    mutable Quat rotation_{1, 0, 0, 0};
    mutable uint64_t rotationStamp_ = 0;
};

}  // namespace engine
