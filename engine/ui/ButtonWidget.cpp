#include "ButtonWidget.h"

#include "engine/core/FieldReader.h"

namespace engine {

void ButtonWidget::ReadFields(FieldReader& fields) {
    fields.Read("Interactable", interactable_);
}

bool ButtonWidget::Press() {
    if (!interactable_ || !IsActiveAndEnabled())
        return false;
    // A handler may add or clear handlers (a screen closing itself): run a copy.
    auto handlers = handlers_;
    for (auto& handler : handlers)
        handler();
    return true;
}

}  // namespace engine
