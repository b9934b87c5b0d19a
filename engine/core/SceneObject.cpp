/*
 * Keeps the scene's tree of nodes and works out world placements from local ones on demand.
 * Writing a placement stores the local value and stamps the object from one rising counter;
 * nothing is pushed down to its children. A later question walks up the parents, takes the largest
 * stamp found, and recomputes the kept matrix, inverse or rotation if that stamp differs from the
 * one it was kept at. Changes of name, tag, active flag, parent or components are also reported to
 * the Runtime.
 */
#include "SceneObject.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "Runtime.h"

namespace engine {
namespace {

// Starts at 1, the stamp a new object has, so the first one handed out is 2 and 0 stays free to
// mean a matrix or rotation not yet computed.
uint64_t& PlacementCounter() {
    static uint64_t counter = 1;
    return counter;
}

uint64_t NextPlacementStamp() {
    return ++PlacementCounter();
}

// The product of two placements (last rows 0 0 0 1): the sums of the full product, less its terms
// that multiply by those zeros.
Mat4 AffineProduct(const Mat4& a, const Mat4& b) {
    Mat4 product;
    for (int column = 0; column < 3; ++column) {
        product[column] = a[0] * b[column][0] + a[1] * b[column][1] + a[2] * b[column][2];
        product[column].w = 0.0f;
    }
    product[3] = a[0] * b[3][0] + a[1] * b[3][1] + a[2] * b[3][2] + a[3];
    product[3].w = 1.0f;
    return product;
}

}  // namespace

ObjectRef::ObjectRef(SceneObject* object) {
    if (object) {
        // An object that no shared_ptr owns yet, as in its own constructor, gives an expired weak
        // pointer, and the reference then stays empty.
        object_ = object->weak_from_this();
        raw_ = object_.expired() ? nullptr : object;
    }
}

SceneObject* ObjectRef::Get() const {
    // One thread: an object that has not expired is still alive for the caller.
    return object_.expired() ? nullptr : raw_;
}

void SetShown(const ObjectRef& ref, bool shown) {
    if (SceneObject* object = ref.Get())
        object->SetActive(shown);
}

SceneObject::SceneObject(Runtime& runtime, std::string name) : runtime_(&runtime), name_(std::move(name)) {}

SceneObject::~SceneObject() = default;

void SceneObject::SetName(std::string name) {
    name_ = std::move(name);
    runtime_->StructureChanged();
}

void SceneObject::SetTag(std::string tag) {
    tag_ = std::move(tag);
    runtime_->StructureChanged();
}

bool SceneObject::ActiveInHierarchy() const {
    for (const SceneObject* o = this; o; o = o->parent_) {
        if (!o->activeSelf_)
            return false;
    }
    return true;
}

bool SceneObject::IsRemovalPending() const {
    for (const SceneObject* o = this; o; o = o->parent_) {
        if (o->removalPending_)
            return true;
    }
    return false;
}

void SceneObject::SetActive(bool active) {
    if (activeSelf_ == active)
        return;
    // Taken before the flag changes, so the runtime is given the old state. Under a hidden parent
    // it is false and stays false after the change.
    const bool wasActive = ActiveInHierarchy();
    activeSelf_ = active;
    runtime_->StructureChanged();
    runtime_->ActiveChanged(*this, wasActive);
}

void SceneObject::SetParent(SceneObject* parent, bool keepWorldPlacement) {
    // A move under itself or one of its own descendants would close a loop, and the walks up
    // parent_ would not end; such a call is ignored.
    if (parent == parent_ || parent == this || (parent && parent->IsDescendantOf(this)))
        return;
    // World values are read while the old parent is still linked; once parent_ changes, the same
    // calls answer for the new one.
    const Vec3 worldPosition = Position();
    const Quat worldRotation = Rotation();
    const Vec3 worldScale = LossyScale();
    const bool wasActive = ActiveInHierarchy();
    SceneObject* oldParent = parent_;

    // The old parent's list may hold the last owning pointer, so this one keeps the object alive
    // after the erase. The object must already be owned by a shared_ptr.
    std::shared_ptr<SceneObject> self = shared_from_this();
    runtime_->StructureChanged();
    if (oldParent) {
        auto& siblings = oldParent->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), self), siblings.end());
    }
    parent_ = parent;
    if (parent)
        parent->children_.push_back(self);
    runtime_->TopLevelChanged(*this, oldParent);

    if (keepWorldPlacement) {
        SetPosition(worldPosition);
        SetRotation(worldRotation);
        const Vec3 parentScale = parent ? parent->LossyScale() : Vec3(1);
        // Undoes LossyScale axis by axis: world 6 under a parent scale of -2 gives 6 / 2 * -1 =
        // -3, and -3 * -2 is 6 again. The floor of 1e-6 avoids a division by zero; where the
        // parent scale is 0, sign makes the local scale 0.
        localScale_ = worldScale / glm::max(glm::abs(parentScale), Vec3(1e-6f)) * glm::sign(parentScale);
    }
    // Needed in both cases: localScale_ was written directly, and a new parent alone can leave the
    // largest stamp unchanged. An object at 10 moved from a parent at 5 to one at 7 would still
    // read 10 and keep its old matrix.
    MarkPlacementChanged();
    // The parents it left have lost a descendant.
    MarkDescendantPlaced(oldParent);
    if (wasActive != ActiveInHierarchy())
        runtime_->ActiveChanged(*this, wasActive);
}

SceneObject* SceneObject::Root() {
    SceneObject* o = this;
    while (o->parent_)
        o = o->parent_;
    return o;
}

// Each name is sought among the direct children of the last match, and the first match wins
// without going back: with two children named "Goal", "Goal/GoalCol" looks only in the first. A
// missing name gives null; a trailing slash asks for a child with an empty name.
SceneObject* SceneObject::FindChild(const std::string& path) const {
    const SceneObject* current = this;
    size_t start = 0;
    while (current && start <= path.size()) {
        const size_t slash = path.find('/', start);
        const std::string name =
            path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        const SceneObject* next = nullptr;
        for (const auto& child : current->children_) {
            if (child->name_ == name) {
                next = child.get();
                break;
            }
        }
        current = next;
        if (slash == std::string::npos)
            break;
        start = slash + 1;
    }
    return const_cast<SceneObject*>(current == this ? nullptr : current);
}

bool SceneObject::IsDescendantOf(const SceneObject* ancestor) const {
    for (const SceneObject* o = parent_; o; o = o->parent_) {
        if (o == ancestor)
            return true;
    }
    return false;
}

std::string SceneObject::PathName() const {
    return parent_ ? parent_->PathName() + "/" + name_ : name_;
}

void SceneObject::MarkPlacementChanged() {
    placementStamp_ = NextPlacementStamp();
    MarkDescendantPlaced(parent_);
}

// The plain assignment relies on the own stamp having just been taken from the counter, which
// makes it the newest; SetParent therefore calls this after MarkPlacementChanged.
void SceneObject::MarkDescendantPlaced(SceneObject* ancestor) {
    for (SceneObject* o = ancestor; o; o = o->parent_)
        o->descendantStamp_ = placementStamp_;
}

uint64_t SceneObject::LatestPlacementStamp() {
    return PlacementCounter();
}

uint64_t SceneObject::PlacementStamp() const {
    uint64_t stamp = 0;
    for (const SceneObject* o = this; o; o = o->parent_)
        stamp = std::max(stamp, o->placementStamp_);
    return stamp;
}

void SceneObject::SetLocalPosition(const Vec3& position) {
    localPosition_ = position;
    MarkPlacementChanged();
}

void SceneObject::SetLocalRotation(const Quat& rotation) {
    localRotation_ = glm::normalize(rotation);
    MarkPlacementChanged();
}

void SceneObject::SetLocalScale(const Vec3& scale) {
    localScale_ = scale;
    MarkPlacementChanged();
}

Mat4 SceneObject::LocalMatrix() const {
    // Translation times rotation times scale, written out: each column of the rotation scaled,
    // the position last (the full products would only add zeros).
    const glm::mat3 rotation = glm::mat3_cast(localRotation_);
    return Mat4(Vec4(rotation[0] * localScale_.x, 0.0f), Vec4(rotation[1] * localScale_.y, 0.0f),
                Vec4(rotation[2] * localScale_.z, 0.0f), Vec4(localPosition_, 1.0f));
}

const Mat4& SceneObject::WorldMatrix() const {
    // The stamp changes whenever this object or a parent is placed anew, so a matrix computed at
    // the same stamp is the one the same arithmetic would give now.
    const uint64_t stamp = PlacementStamp();
    if (stamp != worldStamp_) {
        world_ = parent_ ? AffineProduct(parent_->WorldMatrix(), LocalMatrix()) : LocalMatrix();
        worldStamp_ = stamp;
    }
    return world_;
}

Vec3 SceneObject::Position() const {
    return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_;
}

void SceneObject::SetPosition(const Vec3& position) {
    SetLocalPosition(parent_ ? parent_->InverseTransformPoint(position) : position);
}

Quat SceneObject::Rotation() const {
    if (!parent_)
        return localRotation_;
    // Kept as the world matrix is: at the same stamp, the same product.
    const uint64_t stamp = PlacementStamp();
    if (stamp != rotationStamp_) {
        rotation_ = parent_->Rotation() * localRotation_;
        rotationStamp_ = stamp;
    }
    return rotation_;
}

void SceneObject::SetRotation(const Quat& rotation) {
    SetLocalRotation(parent_ ? glm::inverse(parent_->Rotation()) * rotation : rotation);
}

// Multiplies the scales up the chain and leaves out the rotations between them, so under a rotated
// parent with uneven scale it only approximates what the world matrix does.
Vec3 SceneObject::LossyScale() const {
    return parent_ ? parent_->LossyScale() * localScale_ : localScale_;
}

Vec3 SceneObject::TransformPoint(const Vec3& local) const {
    return Vec3(WorldMatrix() * Vec4(local, 1.0f));
}

Vec3 SceneObject::InverseTransformPoint(const Vec3& world) const {
    // This call must come first: it brings worldStamp_ up to date, which the test below relies on.
    const Mat4& matrix = WorldMatrix();
    if (inverseStamp_ != worldStamp_) {
        inverseWorld_ = glm::inverse(matrix);
        inverseStamp_ = worldStamp_;
    }
    return Vec3(inverseWorld_ * Vec4(world, 1.0f));
}

void SceneObject::LookAt(const Vec3& target, const Vec3& up) {
    SetRotation(LookRotation(target - Position(), up));
}

Component* SceneObject::AttachComponent(std::unique_ptr<Component> component, const std::string& typeName) {
    Component* raw = component.get();
    raw->object_ = this;
    raw->typeName_ = typeName;
    components_.push_back(std::move(component));
    // A null remembered for this component's type would otherwise go on hiding it from Get.
    known_.clear();
    runtime_->StructureChanged();
    runtime_->ComponentAttached(*raw);
    return raw;
}

}  // namespace engine
