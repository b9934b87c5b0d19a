#pragma once

#include <functional>
#include <vector>

#include "engine/core/Component.h"

namespace engine {

// A tappable interface element. Handlers are added at run time; the interface system calls them
// when the primary pointer is released over the element it went down on. Templates name handlers
// by the component type and operation that owns them (bound by the screen's own set-up).
class ButtonWidget : public Component {
public:
    using Handler = std::function<void()>;

    void ReadFields(FieldReader& fields) override;

    void AddPointerUpHandler(Handler handler) { handlers_.push_back(std::move(handler)); }
    void ClearHandlers() { handlers_.clear(); }
    // Runs every handler, as a release over the element does; false when the button is off.
    bool Press();
    bool Interactable() const { return interactable_; }
    void SetInteractable(bool interactable) { interactable_ = interactable; }

private:
    std::vector<Handler> handlers_;
    bool interactable_ = true;
};

}  // namespace engine
