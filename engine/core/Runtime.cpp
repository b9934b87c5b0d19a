#include "Runtime.h"

#include <algorithm>
#include <unordered_set>

#include "ComponentRegistry.h"
#include "FieldReader.h"
#include "Input.h"
#include "Log.h"
#include "PreferenceStore.h"
#include "Resources.h"
#include "TemplateNode.h"
#include "Time.h"

namespace engine {
namespace {

Runtime* currentRuntime = nullptr;

// A frame longer than this is not caught up with physics steps; the game slows instead of freezing.
constexpr int kMaxFixedStepsPerFrame = 50;
constexpr double kTimeTolerance = 1e-5;

Vec3 JsonVec3(const nlohmann::json& node, const char* key, const Vec3& fallback, const std::string& context) {
    auto it = node.find(key);
    if (it == node.end())
        return fallback;
    if (!it->is_array() || it->size() != 3 || !(*it)[0].is_number() || !(*it)[1].is_number() ||
        !(*it)[2].is_number()) {
        Log::Error(context + ": " + key + " should be three numbers");
        return fallback;
    }
    return Vec3((*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>());
}

}  // namespace

// Builds a template's hierarchy with creation held back, so that every field reference can be
// resolved before any creation step runs.
class TemplateBuilder {
public:
    explicit TemplateBuilder(Runtime& runtime) : runtime_(runtime) {}

    struct FieldRead {
        Component* component;
        const nlohmann::json* fields;
        SceneObject* resolutionRoot;  // null: paths start at the top level
        std::string context;
    };

    // References in the node resolve from `resolutionRoot`; when that is null, from the built
    // object itself, or from the top level when `fromTopLevel` (scene files).
    SceneObject* Build(const nlohmann::json& node, SceneObject* parent, SceneObject* resolutionRoot,
                       const std::string& source, int depth, bool fromTopLevel = false) {
        if (!node.is_object()) {
            Log::Error(source + ": an object entry is not an object");
            return nullptr;
        }
        if (depth > 32) {
            Log::Error(source + ": templates nest too deeply (a template that contains itself?)");
            return nullptr;
        }
        SceneObject* object = nullptr;
        SceneObject* ownRoot = resolutionRoot;
        if (auto base = node.find("template"); base != node.end() && base->is_string()) {
            const std::string basePath = base->get<std::string>();
            auto baseTemplate = Resources::LoadTemplate(basePath);
            if (!baseTemplate) {
                Log::Error(source + ": no template at " + basePath);
                return nullptr;
            }
            keepAlive_.push_back(baseTemplate);
            object = Build(baseTemplate->Data(), parent, nullptr, basePath, depth + 1);
            if (!object)
                return nullptr;
        } else {
            object = runtime_.CreateObject(node.value("name", std::string("Object")), parent);
            object->activeSelf_ = true;
        }
        if (!ownRoot && !fromTopLevel)
            ownRoot = object;
        ApplyProperties(node, *object, source);
        if (auto components = node.find("components"); components != node.end()) {
            if (!components->is_array()) {
                Log::Error(source + ": components should be a list");
            } else {
                for (const auto& entry : *components)
                    AddComponent(entry, *object, ownRoot, source);
            }
        }
        if (auto children = node.find("children"); children != node.end()) {
            if (!children->is_array()) {
                Log::Error(source + ": children should be a list");
            } else {
                for (const auto& child : *children)
                    Build(child, object, ownRoot, source, depth + 1, fromTopLevel);
            }
        }
        return object;
    }

    void ReadAllFields() {
        for (const FieldRead& read : reads_) {
            SceneObject* root = read.resolutionRoot;
            Runtime& runtime = runtime_;
            FieldReader reader(
                *read.fields,
                [root, &runtime](const std::string& path) -> SceneObject* {
                    if (path.empty() || path == ".")
                        return root;
                    if (root)
                        return root->FindChild(path);
                    return runtime.FindByPathIncludingHidden(path);
                },
                read.context);
            read.component->ReadFields(reader);
        }
    }

private:
    void ApplyProperties(const nlohmann::json& node, SceneObject& object, const std::string& source) {
        if (auto name = node.find("name"); name != node.end() && name->is_string())
            object.SetName(*name);
        if (auto tag = node.find("tag"); tag != node.end() && tag->is_string())
            object.SetTag(*tag);
        if (auto layer = node.find("layer"); layer != node.end() && layer->is_string()) {
            object.SetLayer(Layers::FromName(*layer));
        }
        if (auto active = node.find("active"); active != node.end() && active->is_boolean()) {
            object.activeSelf_ = active->get<bool>();
        }
        const std::string context = source + " " + object.Name();
        object.localPosition_ = JsonVec3(node, "position", object.localPosition_, context);
        if (node.contains("rotation")) {
            object.localRotation_ = QuatFromEuler(JsonVec3(node, "rotation", Vec3(0), context));
        }
        object.localScale_ = JsonVec3(node, "scale", object.localScale_, context);
    }

    void AddComponent(const nlohmann::json& entry, SceneObject& object, SceneObject* resolutionRoot,
                      const std::string& source) {
        const std::string context = source + " " + object.Name();
        if (!entry.is_object() || !entry.contains("type") || !entry["type"].is_string()) {
            Log::Error(context + ": a component entry has no type");
            return;
        }
        const std::string type = entry["type"].get<std::string>();
        std::unique_ptr<Component> component = ComponentRegistry::Create(type);
        if (!component) {
            Log::Error(context + ": unknown component type " + type);
            return;
        }
        if (entry.contains("enabled") && entry["enabled"].is_boolean())
            component->enabled_ = entry["enabled"];
        Component* attached = object.AttachComponent(std::move(component), type);
        reads_.push_back({attached, &entry, resolutionRoot, context + " " + type});
    }

    Runtime& runtime_;
    std::vector<FieldRead> reads_;
    std::vector<std::shared_ptr<const TemplateNode>> keepAlive_;
};

Runtime::Runtime() : previous_(currentRuntime) {
    currentRuntime = this;
}

Runtime::~Runtime() {
    ++building_;  // nothing new is created while the world is torn down
    while (!roots_.empty())
        DestroyNow(*roots_.back());
    scheduler_.Clear();
    subsystems_.clear();
    services_.clear();
    currentRuntime = previous_;
}

Runtime& Runtime::Current() {
    return *currentRuntime;
}
bool Runtime::HasCurrent() {
    return currentRuntime != nullptr;
}

void Runtime::AdvanceFrame(float unscaledSeconds) {
    Time::BeginFrame(unscaledSeconds);
    Input::BeginFrame();
    RunFirstFrameSteps();

    physicsAccumulator_ += Time::Delta();
    int steps = 0;
    while (physicsAccumulator_ + kTimeTolerance >= Time::kFixedStep && steps < kMaxFixedStepsPerFrame) {
        physicsAccumulator_ -= Time::kFixedStep;
        ++steps;
        Time::EnterFixedStep();
        for (Subsystem* subsystem : std::vector<Subsystem*>(subsystems_))
            subsystem->FixedStep();
        Time::LeaveFixedStep();
        RunFirstFrameSteps();
    }
    if (steps == kMaxFixedStepsPerFrame)
        physicsAccumulator_ = 0;

    inFramePass_ = true;
    RunFrameSteps();
    scheduler_.Advance(Time::Now());
    RunLateFrameSteps();
    inFramePass_ = false;

    for (Subsystem* subsystem : std::vector<Subsystem*>(subsystems_))
        subsystem->EndOfFrame();
    ProcessRemovals(false);
    if (scenePending_) {
        scenePending_ = false;
        PerformSceneLoad(pendingScene_);
    }
    PreferenceStore::FlushIfInstalled();
    Time::EndFrame();
}

void Runtime::RunFirstFrameSteps() {
    // Steps may create components that queue themselves; they run in this same pass.
    for (size_t i = 0; i < firstFrameQueue_.size(); ++i) {
        Component* component = firstFrameQueue_[i];
        if (!component)
            continue;
        component->firstFrameQueued_ = false;
        if (component->enableDelivered_ && !component->firstFrameDone_) {
            component->firstFrameDone_ = true;
            component->OnFirstFrame();
        }
    }
    firstFrameQueue_.clear();
}

void Runtime::RunFrameSteps() {
    RunStartedComponents(&Component::OnFrame);
}

void Runtime::RunLateFrameSteps() {
    RunStartedComponents(&Component::OnLateFrame);
}

void Runtime::RunStartedComponents(void (Component::*step)()) {
    const size_t count = components_.size();  // components made during the pass start next frame
    for (size_t i = 0; i < count; ++i) {
        Component* component = components_[i];
        if (component && component->firstFrameDone_ && component->enableDelivered_)
            (component->*step)();
    }
}

SceneObject* Runtime::CreateObject(const std::string& name, SceneObject* parent) {
    auto object = std::make_shared<SceneObject>(*this, name);
    if (parent) {
        object->parent_ = parent;
        parent->children_.push_back(object);
    } else {
        roots_.push_back(object);
    }
    return object.get();
}

SceneObject* Runtime::Instantiate(const TemplateNode& node, SceneObject* parent) {
    ++building_;
    TemplateBuilder builder(*this);
    SceneObject* root = builder.Build(node.Data(), parent, nullptr, node.SourcePath(), 0);
    --building_;
    if (!root)
        return nullptr;
    builder.ReadAllFields();
    if (building_ == 0 && root->ActiveInHierarchy())
        DeliverActivation(*root);
    return root;
}

SceneObject* Runtime::Instantiate(const std::string& templatePath, SceneObject* parent) {
    auto node = Resources::LoadTemplate(templatePath);
    if (!node) {
        Log::Error("No template at " + templatePath);
        return nullptr;
    }
    return Instantiate(*node, parent);
}

void Runtime::Remove(SceneObject* object, float delaySeconds) {
    if (!object)
        return;
    if (delaySeconds <= 0)
        object->removalPending_ = true;
    removals_.push_back({ObjectRef(object), Time::Now() + std::max(0.0f, delaySeconds)});
}

void Runtime::KeepAcrossScenes(SceneObject* object) {
    if (!object)
        return;
    if (object->Parent()) {
        Log::Error("Only top-level objects can survive scene loads: " + object->PathName());
        return;
    }
    keptAcrossScenes_.push_back(ObjectRef(object));
}

void Runtime::ProcessRemovals(bool all) {
    // Removal steps may ask for further removals; those due now go in this same pass.
    bool removedAny = true;
    while (removedAny) {
        removedAny = false;
        std::vector<PendingRemoval> pending;
        pending.swap(removals_);
        for (PendingRemoval& removal : pending) {
            SceneObject* object = removal.object.Get();
            if (!object)
                continue;
            if (all || Time::Now() + kTimeTolerance >= removal.dueTime) {
                DestroyNow(*object);
                removedAny = true;
            } else {
                removals_.push_back(removal);
            }
        }
    }
}

void Runtime::DestroyNow(SceneObject& object) {
    std::shared_ptr<SceneObject> keep = object.shared_from_this();
    object.removalPending_ = true;
    if (object.ActiveInHierarchy()) {
        object.activeSelf_ = false;
        DeliverDeactivation(object);
    }
    std::vector<Component*> doomed;
    std::vector<SceneObject*> stack{&object};
    while (!stack.empty()) {
        SceneObject* current = stack.back();
        stack.pop_back();
        for (auto& component : current->components_)
            doomed.push_back(component.get());
        for (auto& child : current->children_)
            stack.push_back(child.get());
    }
    for (Component* component : doomed) {
        if (component->created_)
            component->OnRemove();
        scheduler_.Forget(component);
        for (Subsystem* subsystem : subsystems_)
            subsystem->ComponentDestroying(*component);
    }
    std::unordered_set<Component*> gone(doomed.begin(), doomed.end());
    auto isGone = [&gone](Component* c) { return c && gone.count(c) > 0; };
    std::replace_if(components_.begin(), components_.end(), isGone, nullptr);
    std::replace_if(firstFrameQueue_.begin(), firstFrameQueue_.end(), isGone, nullptr);
    if (!inFramePass_) {
        components_.erase(std::remove(components_.begin(), components_.end(), nullptr), components_.end());
    }
    TakeFromParent(object);
}

std::shared_ptr<SceneObject> Runtime::TakeFromParent(SceneObject& object) {
    std::shared_ptr<SceneObject> self = object.shared_from_this();
    auto& list = object.parent_ ? object.parent_->children_ : roots_;
    list.erase(std::remove(list.begin(), list.end(), self), list.end());
    object.parent_ = nullptr;
    return self;
}

void Runtime::ComponentAttached(Component& component) {
    if (building_ > 0)
        return;  // the builder delivers creation once every field is read
    if (component.Object()->ActiveInHierarchy()) {
        CreateComponent(component);
        UpdateEnabledState(component);
    }
}

void Runtime::CreateComponent(Component& component) {
    component.created_ = true;
    components_.push_back(&component);
    component.OnCreate();
}

void Runtime::UpdateEnabledState(Component& component) {
    SceneObject* object = component.Object();
    const bool should =
        component.created_ && component.enabled_ && object->ActiveInHierarchy() && !object->removalPending_;
    if (should && !component.enableDelivered_) {
        component.enableDelivered_ = true;
        component.OnEnabled();
        if (!component.firstFrameDone_ && !component.firstFrameQueued_) {
            component.firstFrameQueued_ = true;
            firstFrameQueue_.push_back(&component);
        }
    } else if (!should && component.enableDelivered_) {
        component.enableDelivered_ = false;
        component.OnDisabled();
    }
}

void Runtime::ComponentEnabledChanged(Component& component) {
    UpdateEnabledState(component);
}

void Runtime::DeliverActivation(SceneObject& object) {
    if (!object.activeSelf_)
        return;
    // Creation steps may hide the object or its siblings, so re-check as we go.
    for (size_t i = 0; i < object.components_.size(); ++i) {
        Component& component = *object.components_[i];
        if (!object.ActiveInHierarchy())
            return;
        if (!component.created_)
            CreateComponent(component);
        UpdateEnabledState(component);
    }
    for (size_t i = 0; i < object.children_.size(); ++i) {
        std::shared_ptr<SceneObject> child = object.children_[i];
        if (child->ActiveInHierarchy())
            DeliverActivation(*child);
    }
}

void Runtime::DeliverDeactivation(SceneObject& object) {
    for (Subsystem* subsystem : subsystems_)
        subsystem->ObjectDeactivating(object);
    for (auto& component : object.components_) {
        UpdateEnabledState(*component);
        scheduler_.StopSequences(component.get());
    }
    for (size_t i = 0; i < object.children_.size(); ++i) {
        std::shared_ptr<SceneObject> child = object.children_[i];
        if (child->activeSelf_)
            DeliverDeactivation(*child);
    }
}

void Runtime::ActiveChanged(SceneObject& object, bool wasActiveInHierarchy) {
    if (building_ > 0)
        return;
    const bool nowActive = object.ActiveInHierarchy();
    if (nowActive == wasActiveInHierarchy)
        return;
    if (nowActive) {
        DeliverActivation(object);
    } else {
        DeliverDeactivation(object);
    }
}

void Runtime::TopLevelChanged(SceneObject& object, SceneObject* oldParent) {
    if (!object.parent_ && oldParent)
        roots_.push_back(object.shared_from_this());
    if (object.parent_ && !oldParent) {
        std::shared_ptr<SceneObject> self = object.shared_from_this();
        roots_.erase(std::remove(roots_.begin(), roots_.end(), self), roots_.end());
    }
}

void Runtime::VisitActive(const std::function<void(SceneObject&)>& visit) const {
    std::function<void(SceneObject&)> walk = [&](SceneObject& object) {
        if (!object.activeSelf_)
            return;
        visit(object);
        for (size_t i = 0; i < object.children_.size(); ++i)
            walk(*object.children_[i]);
    };
    for (size_t i = 0; i < roots_.size(); ++i)
        walk(*roots_[i]);
}

void Runtime::VisitAll(const std::function<void(SceneObject&)>& visit) const {
    std::function<void(SceneObject&)> walk = [&](SceneObject& object) {
        visit(object);
        for (size_t i = 0; i < object.children_.size(); ++i)
            walk(*object.children_[i]);
    };
    for (size_t i = 0; i < roots_.size(); ++i)
        walk(*roots_[i]);
}

SceneObject* Runtime::FindByName(const std::string& name) const {
    SceneObject* found = nullptr;
    VisitActive([&](SceneObject& object) {
        if (!found && object.Name() == name)
            found = &object;
    });
    return found;
}

SceneObject* Runtime::FindByPath(const std::string& path) const {
    const size_t slash = path.find('/');
    if (slash == std::string::npos)
        return FindByName(path);
    SceneObject* object = FindByPathIncludingHidden(path);
    return object && object->ActiveInHierarchy() ? object : nullptr;
}

SceneObject* Runtime::FindByPathIncludingHidden(const std::string& path) const {
    const size_t slash = path.find('/');
    const std::string first = path.substr(0, slash);
    for (const auto& root : roots_) {
        if (root->Name() != first)
            continue;
        if (slash == std::string::npos)
            return root.get();
        if (SceneObject* found = root->FindChild(path.substr(slash + 1)))
            return found;
    }
    return nullptr;
}

SceneObject* Runtime::FindWithTag(const std::string& tag) const {
    SceneObject* found = nullptr;
    VisitActive([&](SceneObject& object) {
        if (!found && object.Tag() == tag)
            found = &object;
    });
    return found;
}

std::vector<SceneObject*> Runtime::FindAllWithTag(const std::string& tag) const {
    std::vector<SceneObject*> found;
    VisitActive([&](SceneObject& object) {
        if (object.Tag() == tag)
            found.push_back(&object);
    });
    return found;
}

void Runtime::LoadScene(const std::string& sceneName) {
    pendingScene_ = sceneName;
    scenePending_ = true;
}

bool Runtime::LoadSceneNow(const std::string& sceneName) {
    return PerformSceneLoad(sceneName);
}

bool Runtime::PerformSceneLoad(const std::string& sceneName) {
    auto scene = Resources::LoadScene(sceneName);
    if (!scene) {
        Log::Error("No scene named " + sceneName);
        return false;
    }
    std::vector<std::shared_ptr<SceneObject>> doomed;
    for (const auto& root : roots_) {
        const bool kept = std::any_of(keptAcrossScenes_.begin(), keptAcrossScenes_.end(),
                                      [&root](const ObjectRef& ref) { return ref.Get() == root.get(); });
        if (!kept)
            doomed.push_back(root);
    }
    for (auto& object : doomed)
        DestroyNow(*object);
    removals_.clear();
    sceneName_ = sceneName;
    Time::MarkSceneLoaded();

    const nlohmann::json& data = scene->Data();
    auto objects = data.find("objects");
    if (objects == data.end() || !objects->is_array()) {
        Log::Error("Scene " + sceneName + " has no object list");
        return false;
    }
    ++building_;
    TemplateBuilder builder(*this);
    std::vector<SceneObject*> built;
    for (const auto& node : *objects) {
        if (SceneObject* object = builder.Build(node, nullptr, nullptr, scene->SourcePath(), 0, true))
            built.push_back(object);
    }
    --building_;
    builder.ReadAllFields();
    for (SceneObject* object : built) {
        if (object->ActiveInHierarchy())
            DeliverActivation(*object);
    }
    return true;
}

void Runtime::SetPaused(bool paused) {
    if (paused_ == paused)
        return;
    paused_ = paused;
    const size_t count = components_.size();
    for (size_t i = 0; i < count; ++i) {
        if (components_[i])
            components_[i]->OnPause(paused);
    }
}

void Runtime::AddSubsystem(Subsystem* subsystem) {
    subsystems_.push_back(subsystem);
}

void Runtime::RemoveSubsystem(Subsystem* subsystem) {
    subsystems_.erase(std::remove(subsystems_.begin(), subsystems_.end(), subsystem), subsystems_.end());
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled)
        return;
    enabled_ = enabled;
    if (object_)
        object_->GetRuntime().ComponentEnabledChanged(*this);
}

bool Component::IsActiveAndEnabled() const {
    return enableDelivered_;
}

}  // namespace engine
