/*
 * Builds scene objects from JSON templates and scenes, delivers their life-cycle steps, and runs
 * the frame that moves them. A build has three stages: the hierarchy is made with creation held
 * back by the building_ counter, then the recorded component fields are read, then activation runs
 * the creation and enabling steps. Enabled components wait in a first-frame queue before they
 * receive per-frame steps. Removal requests and scene loads made during a frame are queued and
 * carried out at its end, while the component lists keep null entries so that a running pass can
 * go on by index. Searches by name, tag and component share cached answers tied to a structure
 * version.
 */
#include "Runtime.h"

#include <algorithm>
#include <unordered_set>

#include "ComponentRegistry.h"
#include "FieldReader.h"
#include "Input.h"
#include "JsonValue.h"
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
// In seconds; absorbs rounding in summed frame times. A removal due at 2.0 goes when the clock
// reads 1.999995, because 1.999995 + 0.00001 is past 2.0, but still waits at 1.9999.
constexpr double kTimeTolerance = 1e-5;

// One instantiation builds at most this many objects: a template that multiplies itself (each
// copy naming several others) stops here instead of exhausting memory.
constexpr int kMaxObjectsPerInstantiation = 50000;
constexpr size_t kMaxTemplateDepth = 32;
// Objects nest at most this deep inside one file (and so does the builder's recursion).
constexpr int kMaxNestingDepth = 64;

// Where a log line about a template value points: the file and the place inside it.
std::string Where(const std::string& source, const std::string& pointer) {
    return source + " at " + (pointer.empty() ? std::string("/") : pointer);
}

// Transforms are refused unless every number is finite: one NaN in a stage spreads through the
// physics and stalls the race. A scale must also be non-zero in every axis.
bool ReadTransformVec3(const nlohmann::json& node, const char* key, bool nonZero, Vec3* out,
                       const std::string& source, const std::string& pointer) {
    // A missing key is silent and returns false, just like a refused value. In both cases *out is
    // untouched, so a node built on a template keeps the template's value.
    auto it = node.find(key);
    if (it == node.end())
        return false;
    float v[3] = {};
    bool ok = it->is_array() && it->size() == 3;
    // The loop ends at the first bad number and nothing is written until all three are good. A
    // scale of [1, 0, 1] is therefore refused as a whole, not in one axis.
    for (size_t i = 0; ok && i < 3; ++i)
        ok = json_value::ToFloat((*it)[i], &v[i]) && (!nonZero || v[i] != 0.0f);
    if (!ok) {
        Log::Error(Where(source, json_value::Child(pointer, key)) + ": " + key + " should be three finite" +
                   (nonZero ? ", non-zero" : "") + " numbers; keeping the default");
        return false;
    }
    *out = Vec3(v[0], v[1], v[2]);
    return true;
}

}  // namespace

// Builds a template's hierarchy with creation held back, so that every field reference can be
// resolved before any creation step runs.
class TemplateBuilder {
public:
    explicit TemplateBuilder(Runtime& runtime) : runtime_(runtime) {}

    // A component whose fields are still to be read. `fields` points into the parsed JSON, so that
    // document has to outlive ReadAllFields: keepAlive_ holds the included templates, and the
    // caller holds the one the build started from.
    struct FieldRead {
        Component* component;
        const nlohmann::json* fields;
        SceneObject* resolutionRoot;  // null: paths start at the top level
        std::string context;
    };

    // References in the node resolve from `resolutionRoot`; when that is null, from the built
    // object itself, or from the top level when `fromTopLevel` (scene files).
    SceneObject* Build(const nlohmann::json& node, SceneObject* parent, SceneObject* resolutionRoot,
                       const std::string& source, const std::string& pointer, bool fromTopLevel = false,
                       int depth = 0) {
        if (!node.is_object()) {
            Log::Error(Where(source, pointer) + ": an object entry should be an object");
            return nullptr;
        }
        // Including a template also adds a level, so this bounds the recursion through children
        // and through inclusions together.
        if (depth > kMaxNestingDepth) {
            Log::Error(Where(source, pointer) + ": objects nest more than " +
                       std::to_string(kMaxNestingDepth) + " deep; the rest are left out");
            return nullptr;
        }
        // Nodes that build on a template are not counted themselves; the node at the bottom of the
        // inclusion chain, which really creates the object, is. The message is logged once, since
        // every later node would otherwise repeat it.
        if (built_ >= kMaxObjectsPerInstantiation) {
            if (!sizeLimitReported_) {
                Log::Error(Where(source, pointer) + ": more than " +
                           std::to_string(kMaxObjectsPerInstantiation) +
                           " objects in one instantiation; the rest are left out");
                sizeLimitReported_ = true;
            }
            return nullptr;
        }
        SceneObject* object = nullptr;
        SceneObject* ownRoot = resolutionRoot;
        if (auto base = node.find("template"); base != node.end()) {
            // The base is built completely before this node's own properties, components and
            // children are applied. The node therefore overrides the base's name, tag or position,
            // while its components and children are added to those of the base.
            object = BuildFromTemplate(*base, parent, source, pointer, depth);
            if (!object)
                return nullptr;
        } else {
            // A name of the wrong kind is reported with the other properties below.
            std::string name = "Object";
            if (auto given = node.find("name"); given != node.end())
                json_value::ToString(*given, &name);
            object = runtime_.CreateObject(name, parent);
            // Written directly because creation is held back: activation is delivered for the
            // whole hierarchy once the build is over.
            object->activeSelf_ = true;
            ++built_;
        }
        // For a template's outermost node the object itself becomes the root, and the children
        // below receive it through ownRoot. In a scene file it stays null, which makes paths start
        // at the top level.
        if (!ownRoot && !fromTopLevel)
            ownRoot = object;
        // Properties come before components so that the log context made in AddComponent carries
        // the final object name.
        ApplyProperties(node, *object, source, pointer);
        if (auto components = node.find("components"); components != node.end()) {
            if (!components->is_array()) {
                Log::Error(Where(source, json_value::Child(pointer, "components")) +
                           ": components should be a list");
            } else {
                for (size_t i = 0; i < components->size(); ++i) {
                    AddComponent((*components)[i], *object, ownRoot, source,
                                 json_value::Child(json_value::Child(pointer, "components"), i));
                }
            }
        }
        if (auto children = node.find("children"); children != node.end()) {
            if (!children->is_array()) {
                Log::Error(Where(source, json_value::Child(pointer, "children")) +
                           ": children should be a list");
            } else {
                for (size_t i = 0; i < children->size(); ++i) {
                    Build((*children)[i], object, ownRoot, source,
                          json_value::Child(json_value::Child(pointer, "children"), i), fromTopLevel,
                          depth + 1);
                }
            }
        }
        return object;
    }

    // The template the whole build starts from, so that it cannot include itself either.
    void StartChain(const std::string& path) { chain_.push_back(path); }

    // Must run after the whole hierarchy exists, since a field may refer to an object that stands
    // later in the file, and before activation, so that OnCreate sees its fields filled in.
    void ReadAllFields() {
        for (const FieldRead& read : reads_) {
            SceneObject* root = read.resolutionRoot;
            Runtime& runtime = runtime_;
            FieldReader reader(
                *read.fields,
                [root, &runtime](const std::string& path) -> SceneObject* {
                    // An empty path or "." means the root itself, which is null for an entry that
                    // resolves from the top level.
                    if (path.empty() || path == ".")
                        return root;
                    if (root)
                        return root->FindChild(path);
                    // Hidden objects count here, so a scene field can refer to an object that
                    // starts inactive.
                    return runtime.FindByPathIncludingHidden(path);
                },
                read.context);
            read.component->ReadFields(reader);
        }
    }

private:
    // A node that builds on a template: the template is built first, unless it is already being
    // built further up this same chain (a template that contains itself).
    SceneObject* BuildFromTemplate(const nlohmann::json& base, SceneObject* parent, const std::string& source,
                                   const std::string& pointer, int depth) {
        const std::string where = Where(source, json_value::Child(pointer, "template"));
        std::string basePath;
        if (!json_value::ToString(base, &basePath)) {
            Log::Error(where + ": template should be a resource path");
            return nullptr;
        }
        // Checks the chain of open inclusions, not everything built so far. If A includes B and B
        // includes A, the chain is A, B when A turns up again and it is refused; two siblings that
        // both use B are fine, because B is popped in between.
        if (std::find(chain_.begin(), chain_.end(), basePath) != chain_.end()) {
            Log::Error(where + ": template " + basePath + " includes itself; the inclusion is left out");
            return nullptr;
        }
        if (chain_.size() >= kMaxTemplateDepth) {
            Log::Error(where + ": templates nest more than " + std::to_string(kMaxTemplateDepth) + " deep");
            return nullptr;
        }
        auto baseTemplate = Resources::LoadTemplate(basePath);
        if (!baseTemplate) {
            Log::Error(where + ": no template at " + basePath);
            return nullptr;
        }
        // Held until the builder goes, because the reads recorded during the build point into this
        // template's JSON.
        keepAlive_.push_back(baseTemplate);
        chain_.push_back(basePath);
        // The null root makes references inside the base resolve from the base's own object,
        // wherever it is included. The place for log lines starts afresh, as the pointer now
        // counts from the top of another file.
        SceneObject* object = Build(baseTemplate->Data(), parent, nullptr, basePath, "", false, depth + 1);
        chain_.pop_back();
        return object;
    }

    void ApplyProperties(const nlohmann::json& node, SceneObject& object, const std::string& source,
                         const std::string& pointer) {
        // Applies a text property if the key is there. A value of the wrong kind is logged and the
        // object keeps what it had, which may come from its template.
        auto readText = [&](const char* key, auto apply) {
            auto it = node.find(key);
            if (it == node.end())
                return;
            std::string text;
            if (json_value::ToString(*it, &text))
                apply(text);
            else
                Log::Error(
                    Where(source, json_value::Child(pointer, key)) + ": " + key +
                    " should be a text; keeping " +
                    (std::string(key) == "name" ? "the name " + object.Name() : std::string("the default")));
        };
        readText("name", [&](const std::string& name) { object.SetName(name); });
        readText("tag", [&](const std::string& tag) { object.SetTag(tag); });
        readText("layer", [&](const std::string& layer) { object.SetLayer(Layers::FromName(layer)); });
        if (auto active = node.find("active"); active != node.end()) {
            bool value = true;
            if (json_value::ToBool(*active, &value)) {
                object.activeSelf_ = value;
                // The setter is bypassed here, so the searches' cached answers have to be dropped
                // by hand.
                runtime_.StructureChanged();
            } else
                Log::Error(Where(source, json_value::Child(pointer, "active")) +
                           ": active should be true or false");
        }
        ReadTransformVec3(node, "position", false, &object.localPosition_, source, pointer);
        Vec3 euler(0.0f);
        if (ReadTransformVec3(node, "rotation", false, &euler, source, pointer))
            object.localRotation_ = QuatFromEuler(euler);
        ReadTransformVec3(node, "scale", true, &object.localScale_, source, pointer);
        // Written past the setters: world matrices kept from before (of a template's objects
        // built already) would be stale.
        ForgetWorldMatrices(object);
    }

    // Adds one component to an object under construction and records its field read. A bad entry
    // or an unknown type is logged and skipped, and the rest of the object is still built.
    void AddComponent(const nlohmann::json& entry, SceneObject& object, SceneObject* resolutionRoot,
                      const std::string& source, const std::string& pointer) {
        const std::string context = Where(source, pointer) + " " + object.Name();
        std::string type;
        auto typeEntry = entry.is_object() ? entry.find("type") : entry.end();
        if (!entry.is_object() || typeEntry == entry.end() || !json_value::ToString(*typeEntry, &type)) {
            Log::Error(context + ": a component entry should be an object with a type text");
            return;
        }
        std::unique_ptr<Component> component = ComponentRegistry::Create(type);
        if (!component) {
            Log::Error(context + ": unknown component type " + type);
            return;
        }
        // Set before attaching, and directly, so that no enable or disable step is triggered;
        // UpdateEnabledState looks at the flag when the object is activated.
        if (auto enabled = entry.find("enabled"); enabled != entry.end()) {
            bool value = true;
            if (json_value::ToBool(*enabled, &value))
                component->enabled_ = value;
            else
                Log::Error(context + " " + type + ": enabled should be true or false");
        }
        Component* attached = object.AttachComponent(std::move(component), type);
        reads_.push_back({attached, &entry, resolutionRoot, context + " " + type});
    }

    // Goes down to the children as well, since their world matrices depend on this object's
    // transform.
    static void ForgetWorldMatrices(SceneObject& object) {
        object.worldStamp_ = 0;
        object.rotationStamp_ = 0;
        for (const auto& child : object.children_)
            ForgetWorldMatrices(*child);
    }

    Runtime& runtime_;
    std::vector<FieldRead> reads_;
    std::vector<std::shared_ptr<const TemplateNode>> keepAlive_;
    std::vector<std::string> chain_;  // the templates being built, outermost first
    int built_ = 0;
    bool sizeLimitReported_ = false;
};

// Runtimes stack: the one that was current is remembered and becomes current again in the
// destructor, so they should end in the reverse order of their construction.
Runtime::Runtime() : previous_(currentRuntime) {
    currentRuntime = this;
}

Runtime::~Runtime() {
    ++building_;  // nothing new is created while the world is torn down
    // Takes the last root until none is left, so top-level objects made by a removal step are
    // destroyed too. The subsystems must still be alive here, because DestroyNow reports each
    // component to them.
    while (!roots_.empty())
        DestroyNow(*roots_.back());
    scheduler_.Clear();
    // The list of plain pointers goes before the services that own some of the subsystems it
    // points to.
    subsystems_.clear();
    services_.clear();
    currentRuntime = previous_;
}

// Needs a living runtime, as the pointer is dereferenced unchecked; HasCurrent tells whether there
// is one.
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
    // Takes whole steps out of the accumulated time and carries the rest over: 2.5 steps' worth
    // runs two and leaves half a step for the next frame. The tolerance may leave a tiny negative
    // rest, which the next frame's time makes up.
    while (physicsAccumulator_ + kTimeTolerance >= Time::kFixedStep && steps < kMaxFixedStepsPerFrame) {
        physicsAccumulator_ -= Time::kFixedStep;
        ++steps;
        Time::EnterFixedStep();
        // Loops over a copy because a step may add a subsystem, for instance by the first use of a
        // service, which would invalidate the iteration. The newcomer joins at the next fixed
        // step.
        for (Subsystem* subsystem : std::vector<Subsystem*>(subsystems_))
            subsystem->FixedStep();
        Time::LeaveFixedStep();
        RunFirstFrameSteps();
    }
    // At the cap the remaining time is dropped. Carried over, it would make the following frames
    // run up to the cap as well.
    if (steps == kMaxFixedStepsPerFrame)
        physicsAccumulator_ = 0;

    // While this is set, DestroyNow leaves null entries in the component lists, because the passes
    // below walk them by index and erasing would shift entries under them.
    inFramePass_ = true;
    RunFrameSteps();
    scheduler_.Advance(Time::Now());
    RunLateFrameSteps();
    inFramePass_ = false;

    for (Subsystem* subsystem : std::vector<Subsystem*>(subsystems_))
        subsystem->EndOfFrame();
    ProcessRemovals(false);
    // Cleared before loading, so that a LoadScene call from one of the new scene's creation steps
    // stays pending for a later frame. While the readiness test holds the load back, the current
    // scene keeps running.
    if (scenePending_ && !SceneLoadWaiting()) {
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
        // A component disabled while it waited is dropped here without its first frame. Having
        // firstFrameDone_ still false, it is queued again by UpdateEnabledState when it is next
        // enabled.
        if (component->enableDelivered_ && !component->firstFrameDone_) {
            component->firstFrameDone_ = true;
            component->OnFirstFrame();
        }
    }
    firstFrameQueue_.clear();
}

void Runtime::RunFrameSteps() {
    RunStartedComponents(frameSteppers_, &Component::OnFrame, &Component::noFrameStep_);
}

void Runtime::RunLateFrameSteps() {
    RunStartedComponents(lateFrameSteppers_, &Component::OnLateFrame, &Component::noLateFrameStep_);
}

// Walks by index since a step may append components to the list. The first-frame check also keeps
// a component out until OnFirstFrame has run.
void Runtime::RunStartedComponents(std::vector<Component*>& list, void (Component::*step)(),
                                   bool Component::*none) {
    const size_t count = list.size();  // components made during the pass start next frame
    bool left = false;
    for (size_t i = 0; i < count; ++i) {
        Component* component = list[i];
        if (!component || !component->firstFrameDone_ || !component->enableDelivered_)
            continue;
        (component->*step)();
        // (A component removed by the step has already been taken off the list.)
        if (list[i] == component && component->*none) {
            list[i] = nullptr;
            left = true;
        }
    }
    if (left)
        list.erase(std::remove(list.begin(), list.end(), nullptr), list.end());
}

// The parent, or roots_ for a top-level object, holds the owning pointer; the returned one is just
// a view of it. No steps run here, as the object has no components yet.
SceneObject* Runtime::CreateObject(const std::string& name, SceneObject* parent) {
    auto object = std::make_shared<SceneObject>(*this, name);
    StructureChanged();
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
    builder.StartChain(node.SourcePath());
    SceneObject* root = builder.Build(node.Data(), parent, nullptr, node.SourcePath(), "");
    --building_;
    // A null root means that nothing was created, since Build gives up on a node before making its
    // object.
    if (!root)
        return nullptr;
    builder.ReadAllFields();
    // If an outer build is still open, or the runtime is being torn down, building_ is above 0 and
    // no activation is delivered here.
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

// Queues the removal; nothing is destroyed before ProcessRemovals. Without a delay the object is
// also marked at once, which keeps its own components from being newly enabled in the meantime. A
// negative delay counts as zero.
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
    // PerformSceneLoad compares the kept objects with the roots alone, so a child would go down
    // with its top-level object anyway.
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
        // Works on a swapped-out list, so that requests made by removal steps go into removals_
        // without disturbing the loop. Removals not yet due are put back, and the rounds end when
        // one destroys nothing.
        pending.swap(removals_);
        for (PendingRemoval& removal : pending) {
            SceneObject* object = removal.object.Get();
            // The object may already be gone, for example after an earlier removal of its parent.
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

// Destroys an object with all its descendants. The order matters: disable steps first, then
// removal steps and notices while the whole subtree still exists, then the lists forget the
// components, and at last the object leaves its parent.
void Runtime::DestroyNow(SceneObject& object) {
    // TakeFromParent drops the owning reference, so this one keeps the object alive until the
    // function ends.
    std::shared_ptr<SceneObject> keep = object.shared_from_this();
    StructureChanged();
    object.removalPending_ = true;
    if (object.ActiveInHierarchy()) {
        // Cleared before the delivery, because UpdateEnabledState works from ActiveInHierarchy and
        // would otherwise find the descendants still active.
        object.activeSelf_ = false;
        DeliverDeactivation(object);
    }
    // Collected after the disable steps, so that a child these moved elsewhere is spared. An
    // explicit stack stands in for recursion.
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
        // Components of objects that were never active had no OnCreate and so get no OnRemove, but
        // the scheduler and the subsystems are told about them all the same.
        if (component->created_)
            component->OnRemove();
        scheduler_.Forget(component);
        for (Subsystem* subsystem : subsystems_)
            subsystem->ComponentDestroying(*component);
    }
    std::unordered_set<Component*> gone(doomed.begin(), doomed.end());
    auto isGone = [&gone](Component* c) { return c && gone.count(c) > 0; };
    std::replace_if(components_.begin(), components_.end(), isGone, nullptr);
    std::replace_if(frameSteppers_.begin(), frameSteppers_.end(), isGone, nullptr);
    std::replace_if(lateFrameSteppers_.begin(), lateFrameSteppers_.end(), isGone, nullptr);
    std::replace_if(firstFrameQueue_.begin(), firstFrameQueue_.end(), isGone, nullptr);
    // firstFrameQueue_ is left out of the compaction because RunFirstFrameSteps may be walking it
    // by index; that method empties it at the end of its pass.
    if (!inFramePass_) {
        components_.erase(std::remove(components_.begin(), components_.end(), nullptr), components_.end());
        frameSteppers_.erase(std::remove(frameSteppers_.begin(), frameSteppers_.end(), nullptr),
                             frameSteppers_.end());
        lateFrameSteppers_.erase(std::remove(lateFrameSteppers_.begin(), lateFrameSteppers_.end(), nullptr),
                                 lateFrameSteppers_.end());
    }
    TakeFromParent(object);
}

// Unlinks the object from its parent's children, or from roots_ when it has no parent, and hands
// back an owning pointer so that the caller decides how long it lives.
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
    // On a hidden object nothing happens yet; DeliverActivation creates the component when the
    // object is first shown.
    if (component.Object()->ActiveInHierarchy()) {
        CreateComponent(component);
        UpdateEnabledState(component);
    }
}

void Runtime::CreateComponent(Component& component) {
    // Set before OnCreate, so that an activation triggered from inside that step does not create
    // the component a second time.
    component.created_ = true;
    components_.push_back(&component);
    frameSteppers_.push_back(&component);
    lateFrameSteppers_.push_back(&component);
    component.OnCreate();
}

// The single place where OnEnabled and OnDisabled are called. It compares what should hold with
// what was last delivered, so the two alternate strictly and repeated calls do nothing. The flag
// changes before the step runs, which keeps a nested call from delivering the same step twice.
void Runtime::UpdateEnabledState(Component& component) {
    SceneObject* object = component.Object();
    const bool should =
        component.created_ && component.enabled_ && object->ActiveInHierarchy() && !object->removalPending_;
    if (should && !component.enableDelivered_) {
        component.enableDelivered_ = true;
        component.OnEnabled();
        // The queued flag prevents duplicates when a component is switched off and on again before
        // its first frame comes.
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

// Walks parent before children and handles each object's components in order. A component is
// created and enabled before the next one is created, so it must not count on its later siblings
// having run OnCreate.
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

// Expects the object to be inactive in the hierarchy already. Subsystems hear of it before its
// components are disabled. Children hidden on their own account are skipped, as they had their
// disable steps earlier.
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

// Compares the state in the whole hierarchy, not the object's own flag: showing a child under a
// hidden parent changes nothing yet, and showing the parent later activates both.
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

// Keeps roots_ in step after a change of parent. A move from one parent to another touches nothing
// here; an object that becomes top-level goes to the end of the list.
void Runtime::TopLevelChanged(SceneObject& object, SceneObject* oldParent) {
    if (!object.parent_ && oldParent)
        roots_.push_back(object.shared_from_this());
    if (object.parent_ && !oldParent) {
        std::shared_ptr<SceneObject> self = object.shared_from_this();
        roots_.erase(std::remove(roots_.begin(), roots_.end(), self), roots_.end());
    }
}

void Runtime::VisitActiveUnder(SceneObject& object, const std::function<void(SceneObject&)>& visit) {
    if (!object.activeSelf_)
        return;
    visit(object);
    for (size_t i = 0; i < object.children_.size(); ++i)
        VisitActiveUnder(*object.children_[i], visit);
}

void Runtime::VisitAllUnder(SceneObject& object, const std::function<void(SceneObject&)>& visit) {
    visit(object);
    for (size_t i = 0; i < object.children_.size(); ++i)
        VisitAllUnder(*object.children_[i], visit);
}

void Runtime::VisitActive(const std::function<void(SceneObject&)>& visit) const {
    for (size_t i = 0; i < roots_.size(); ++i)
        VisitActiveUnder(*roots_[i], visit);
}

void Runtime::VisitAll(const std::function<void(SceneObject&)>& visit) const {
    for (size_t i = 0; i < roots_.size(); ++i)
        VisitAllUnder(*roots_[i], visit);
}

SceneObject* Runtime::FindByName(const std::string& name) const {
    KnownAnswers& known = Known();
    if (auto it = known.byName.find(name); it != known.byName.end())
        return it->second;
    SceneObject* found = FirstActive([&name](SceneObject& object) { return object.Name() == name; });
    // A miss is stored too, as null, so repeated searches for an absent name stay cheap until the
    // structure version changes.
    known.byName.emplace(name, found);
    return found;
}

// Without a slash this searches the names of all active objects, not just the top level. With one,
// the first match along the path counts, and a hidden match gives null.
SceneObject* Runtime::FindByPath(const std::string& path) const {
    const size_t slash = path.find('/');
    if (slash == std::string::npos)
        return FindByName(path);
    SceneObject* object = FindByPathIncludingHidden(path);
    return object && object->ActiveInHierarchy() ? object : nullptr;
}

SceneObject* Runtime::FindByPathIncludingHidden(const std::string& path) const {
    const size_t slash = path.find('/');
    // "Canvas/ImgCountdown" has its slash at index 6, giving "Canvas" for the root and
    // "ImgCountdown" for FindChild. Several roots may share the name, so the search goes on until
    // one of them has the rest of the path.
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
    KnownAnswers& known = Known();
    if (auto it = known.byTag.find(tag); it != known.byTag.end())
        return it->second;
    SceneObject* found = FirstActive([&tag](SceneObject& object) { return object.Tag() == tag; });
    known.byTag.emplace(tag, found);
    return found;
}

std::vector<SceneObject*> Runtime::FindAllWithTag(const std::string& tag) const {
    KnownAnswers& known = Known();
    if (auto it = known.allByTag.find(tag); it != known.allByTag.end())
        return it->second;
    std::vector<SceneObject*> found;
    FirstActive([&](SceneObject& object) {
        if (object.Tag() == tag)
            found.push_back(&object);
        // Returning false keeps FirstActive from stopping, so the walk reaches every active
        // object.
        return false;
    });
    known.allByTag.emplace(tag, found);
    return found;
}

// Only records the request; a second call before the load happens replaces the first.
void Runtime::LoadScene(const std::string& sceneName) {
    pendingScene_ = sceneName;
    scenePending_ = true;
}

bool Runtime::LoadSceneNow(const std::string& sceneName) {
    return PerformSceneLoad(sceneName);
}

void Runtime::SetSceneReadiness(std::function<bool(const std::string& sceneName)> ready) {
    sceneReady_ = std::move(ready);
}

bool Runtime::SceneLoadWaiting() const {
    return scenePending_ && sceneReady_ && !sceneReady_(pendingScene_);
}

// False can mean two things: with no such scene the current one is left as it was, but with a
// missing object list the old objects are already gone and the scene name has changed.
bool Runtime::PerformSceneLoad(const std::string& sceneName) {
    auto scene = Resources::LoadScene(sceneName);
    if (!scene) {
        Log::Error("No scene named " + sceneName);
        return false;
    }
    // Gathered first, since DestroyNow removes entries from roots_ and would break a loop over it.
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
    // All top-level entries are built by one builder before any field is read, so objects in the
    // scene can refer to each other in either direction.
    ++building_;
    TemplateBuilder builder(*this);
    std::vector<SceneObject*> built;
    for (size_t i = 0; i < objects->size(); ++i) {
        if (SceneObject* object = builder.Build((*objects)[i], nullptr, nullptr, scene->SourcePath(),
                                                json_value::Child("/objects", i), true))
            built.push_back(object);
    }
    --building_;
    builder.ReadAllFields();
    // Remove merely queues, so an object that an earlier creation step asked to remove is still in
    // place here. The active check leaves out those hidden by then.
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
    // The count is fixed beforehand, so components created by a pause step are not told. Disabled
    // components are told, as this list holds all created ones.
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
    // Before it is attached, a component just stores the flag, which takes effect when its object
    // is activated.
    if (object_)
        object_->GetRuntime().ComponentEnabledChanged(*this);
}

// Reached when a component does not override the step; the flag then takes it off the list in
// RunStartedComponents. An override must not call this, or it would get no further frame steps.
void Component::OnFrame() {
    noFrameStep_ = true;
}

void Component::OnLateFrame() {
    noLateFrameStep_ = true;
}

bool Component::IsActiveAndEnabled() const {
    // Reports what was last delivered: already true inside OnEnabled, already false inside
    // OnDisabled, and false until the object is first activated.
    return enableDelivered_;
}

}  // namespace engine
