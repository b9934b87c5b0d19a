/*
 * Keeps an on/off value in step with the images that show it. Flip goes through SetIsOn, which
 * stores the value, refreshes the images and then calls the handlers; SetIsOnWithoutNotify stops
 * before the handlers.
 */
#include "ToggleWidget.h"

#include "ImageWidget.h"
#include "engine/core/FieldReader.h"
#include "engine/core/SceneObject.h"

namespace engine {

void ToggleWidget::ReadFields(FieldReader& fields) {
    fields.Read("IsOn", isOn_);
    fields.Read("Interactable", interactable_);
    fields.Read("OnPicture", onPicture_);
    fields.Read("OffPicture", offPicture_);
}

void ToggleWidget::OnCreate() {
    ShowState();
}

void ToggleWidget::SetIsOn(bool on) {
    if (on == isOn_)
        return;
    SetIsOnWithoutNotify(on);
    // A handler may add or clear handlers: run a copy.
    auto handlers = handlers_;
    // isOn_ is read afresh for each call, so if one handler flips the toggle, later ones get the
    // new value.
    for (auto& handler : handlers)
        handler(isOn_);
}

void ToggleWidget::SetIsOnWithoutNotify(bool on) {
    isOn_ = on;
    ShowState();
}

bool ToggleWidget::Flip() {
    if (!interactable_ || !IsActiveAndEnabled())
        return false;
    SetIsOn(!isOn_);
    return true;
}

void ToggleWidget::ShowState() {
    if (!Object())
        return;
    if (SceneObject* mark = Object()->FindChild("Checkmark")) {
        if (auto* image = mark->Get<ImageWidget>())
            image->SetEnabled(isOn_);
    }
    if (auto* image = Object()->Get<ImageWidget>()) {
        const std::string& picture = isOn_ ? onPicture_ : offPicture_;
        // Without a path for this state the image keeps its current picture.
        if (!picture.empty())
            image->SetPicture(picture);
    }
}

}  // namespace engine
