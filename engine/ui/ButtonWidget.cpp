#include "ButtonWidget.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldReader.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

namespace engine {

void ButtonWidget::ReadFields(FieldReader& fields) {
    fields.Read("Interactable", interactable_);
    fields.Read("Target", target_);
    targetNamed_ = static_cast<bool>(target_);
    std::vector<std::string> operations;
    fields.Read("OnPointerUp", operations);
    operations_.clear();
    for (const std::string& name : operations) {
        // Named now, not at the first press, so a misspelt binding shows when the screen loads.
        if (!ComponentRegistry::HasOperation(name)) {
            Log::Error(fields.Context() + ": OnPointerUp names " + name +
                       ", which no component registers; the button will not run it");
            continue;
        }
        operations_.push_back(name);
    }
}

bool ButtonWidget::Press() {
    if (!interactable_ || !IsActiveAndEnabled())
        return false;
    RunBoundOperations();
    // A handler may add or clear handlers (a screen closing itself): run a copy.
    auto handlers = handlers_;
    for (auto& handler : handlers)
        handler();
    return true;
}

void ButtonWidget::RunBoundOperations() {
    if (operations_.empty())
        return;
    SceneObject* target = targetNamed_ ? target_.Get() : Object();
    if (!target || target->IsRemovalPending()) {
        Log::Error(Object()->PathName() + ": the button's target is gone; its operations do not run");
        return;
    }
    // Copies: an operation may hide or remove the screen the button is on.
    const std::vector<std::string> operations = operations_;
    const ObjectRef keep = target->Ref();
    for (const std::string& name : operations) {
        SceneObject* object = keep.Get();
        if (!object)
            return;
        if (!ComponentRegistry::RunOperation(name, *object))
            Log::Error(object->PathName() + ": no enabled component runs " + name);
    }
}

}  // namespace engine
