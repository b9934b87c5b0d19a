#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"

namespace engine {

// A tappable interface element: the interface system presses it when the primary pointer is
// released over the element it went down on. A press runs the operations the template binds, then
// the handlers code added.
//
// Template fields: "Interactable" (true); "OnPointerUp", a list of registered operations by
// qualified name (["BtnRetryScript.PointerUpUI"], see ComponentRegistry::RegisterOperation), run in
// order on "Target" (an object reference; default: the button's own object).
class ButtonWidget : public Component {
public:
    using Handler = std::function<void()>;

    void ReadFields(FieldReader& fields) override;

    void AddPointerUpHandler(Handler handler) { handlers_.push_back(std::move(handler)); }
    void ClearHandlers() { handlers_.clear(); }
    // Runs every handler, as a release over the element does; false when the button is off.
    bool Press();
    // The operations the template binds, by qualified name.
    const std::vector<std::string>& BoundOperations() const { return operations_; }
    bool Interactable() const { return interactable_; }
    // The web or store address a press opens, if any. A browser only lets a page open an address
    // within the tap itself, before the game's next frame runs the press, so the web backend asks
    // for it there (UiSystem::AddressPressedAt).
    const std::string& OpensAddress() const { return opensAddress_; }
    void SetOpensAddress(std::string address) { opensAddress_ = std::move(address); }
    void SetInteractable(bool interactable) { interactable_ = interactable; }

private:
    void RunBoundOperations();

    std::vector<std::string> operations_;
    ObjectRef target_;
    bool targetNamed_ = false;
    std::string opensAddress_;
    std::vector<Handler> handlers_;
    bool interactable_ = true;
};

}  // namespace engine
