#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace engine {

// An on/off switch. A release of the primary pointer over the element it went down on flips it.
// While on, the ImageWidget of the child named "Checkmark" is shown; with "OnPicture" and
// "OffPicture" the toggle's own ImageWidget also swaps pictures (a vibration on/off icon, say).
// Change handlers are added at run time and hear every change of IsOn.
//
// Template fields: "IsOn" (false), "Interactable" (true), "OnPicture", "OffPicture" (resource paths).
class ToggleWidget : public Component {
public:
    using Handler = std::function<void(bool isOn)>;

    void ReadFields(FieldReader& fields) override;
    void OnCreate() override;

    bool IsOn() const { return isOn_; }
    // Tells the handlers when the value changes.
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);
    // What a press does; false when the toggle is off-line (not interactable or hidden).
    bool Flip();

    void AddChangeHandler(Handler handler) { handlers_.push_back(std::move(handler)); }
    void ClearHandlers() { handlers_.clear(); }
    bool Interactable() const { return interactable_; }
    void SetInteractable(bool interactable) { interactable_ = interactable; }

private:
    void ShowState();

    bool isOn_ = false;
    bool interactable_ = true;
    std::string onPicture_;
    std::string offPicture_;
    std::vector<Handler> handlers_;
};

}  // namespace engine
