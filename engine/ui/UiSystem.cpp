#include "UiSystem.h"

#include <algorithm>

#include "ButtonWidget.h"
#include "InputFieldWidget.h"
#include "KeyboardInput.h"
#include "ScrollArea.h"
#include "ToggleWidget.h"
#include "UiCanvas.h"
#include "engine/core/Input.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

namespace engine {
namespace {

// How far (reference pixels) a held pointer moves inside a scroll area before it drags instead of
// pressing.
constexpr float kDragThreshold = 24.0f;
// The stretch of the drag (seconds of real time up to its last move) whose motion gives the fling
// its speed, as phones measure it; a finger held still that long before lifting does not fling.
constexpr double kFlingWindow = 0.1;

template <class T>
T* EnabledOn(const SceneObject& object) {
    T* component = object.Get<T>();
    return component && component->IsActiveAndEnabled() ? component : nullptr;
}

bool IsControl(const SceneObject& object) {
    return EnabledOn<ButtonWidget>(object) || EnabledOn<ToggleWidget>(object) ||
           EnabledOn<InputFieldWidget>(object);
}

// The nearest control at or above `object`, not looking past its canvas.
SceneObject* ControlOf(SceneObject* object) {
    for (SceneObject* o = object; o; o = o->Parent()) {
        if (IsControl(*o))
            return o;
        if (o->Get<UiCanvas>())
            break;
    }
    return nullptr;
}

SceneObject* ScrollAreaOf(SceneObject* object) {
    for (SceneObject* o = object; o; o = o->Parent()) {
        if (EnabledOn<ScrollArea>(*o))
            return o;
        if (o->Get<UiCanvas>())
            break;
    }
    return nullptr;
}

}  // namespace

UiSystem::UiSystem(Runtime& runtime) : runtime_(runtime) {}

bool UiSystem::IsPointerOverElement() {
    if (!Runtime::HasCurrent())
        return false;
    UiSystem* system = Runtime::Current().FindService<UiSystem>();
    return system && system->PointerOverElement();
}

bool UiSystem::PointerOverElement() {
    return IsOverElement(Input::PointerPosition());
}

bool UiSystem::IsOverElement(const Vec2& point) {
    if (OverOverlayButton(point))
        return true;
    return Layout().HitTest(point) != nullptr;
}

const UiLayout& UiSystem::Layout() {
    return Layout(static_cast<float>(Input::ScreenWidth()), static_cast<float>(Input::ScreenHeight()));
}

const UiLayout& UiSystem::Layout(float screenWidth, float screenHeight) {
    // Rebuilt on every request: cheap, and never stale after code moves or hides an element.
    // The insets are the input screen's; a drawing target of another size gets them to scale.
    Input::SafeAreaInsets insets = Input::SafeArea();
    const float sx = screenWidth / static_cast<float>(Input::ScreenWidth());
    const float sy = screenHeight / static_cast<float>(Input::ScreenHeight());
    insets = {insets.left * sx, insets.bottom * sy, insets.right * sx, insets.top * sy};
    layout_.Build(canvases_, screenWidth, screenHeight, insets);
    layoutLeft_ = false;
    return layout_;
}

const UiLayout& UiSystem::FrameLayout() {
    return layoutLeft_ ? Layout() : layout_;
}

SceneObject* UiSystem::PressedControl() const {
    return pressed_.Get();
}

InputFieldWidget* UiSystem::InputFieldAt(const Vec2& point) {
    SceneObject* control = ControlAt(point);
    InputFieldWidget* field = control ? control->Get<InputFieldWidget>() : nullptr;
    return field && field->Interactable() && field->IsActiveAndEnabled() ? field : nullptr;
}

std::string UiSystem::AddressPressedAt(const Vec2& point) {
    SceneObject* control = ControlAt(point);
    if (!control)
        return "";
    // A quick tap may end before a frame has seen it go down; otherwise it must end where it began.
    if (SceneObject* pressed = pressed_.Get(); pressed && pressed != control)
        return "";
    const ButtonWidget* button = EnabledOn<ButtonWidget>(*control);
    return button && button->Interactable() ? button->OpensAddress() : "";
}

InputFieldWidget* UiSystem::EditingField() const {
    SceneObject* object = editing_.Get();
    return object ? object->Get<InputFieldWidget>() : nullptr;
}

void UiSystem::AddCanvas(UiCanvas* canvas) {
    if (std::find(canvases_.begin(), canvases_.end(), canvas) == canvases_.end())
        canvases_.push_back(canvas);
}

void UiSystem::RemoveCanvas(UiCanvas* canvas) {
    canvases_.erase(std::remove(canvases_.begin(), canvases_.end(), canvas), canvases_.end());
}

void UiSystem::AddScrollArea(ScrollArea* area) {
    if (std::find(scrollAreas_.begin(), scrollAreas_.end(), area) == scrollAreas_.end())
        scrollAreas_.push_back(area);
}

void UiSystem::RemoveScrollArea(ScrollArea* area) {
    scrollAreas_.erase(std::remove(scrollAreas_.begin(), scrollAreas_.end(), area), scrollAreas_.end());
}

void UiSystem::AddOverlay(const OverlayEntry& entry) {
    overlay_.push_back(entry);
}

bool UiSystem::OverOverlayButton(const Vec2& point) const {
    for (const auto* list : {&overlay_, &lastOverlay_}) {
        for (const OverlayEntry& entry : *list) {
            if (entry.button && entry.rect.Contains(point))
                return true;
        }
    }
    return false;
}

SceneObject* UiSystem::ControlAt(const Vec2& point) {
    if (OverOverlayButton(point))
        return nullptr;
    const UiElement* hit = FrameLayout().HitTest(point);
    return hit ? ControlOf(hit->object) : nullptr;
}

void UiSystem::EndOfFrame() {
    // The entries drawn this frame are the ones the pointer meets until the next frame ends.
    lastOverlay_.swap(overlay_);
    overlay_.clear();
    const Vec2 point = Input::PointerPosition();
    // Laid out when the pointer's handling below or a backend reads it, not on every frame
    // (nothing moves the interface between the frame's end and those reads); scroll areas take
    // their range from each frame's layout.
    layoutLeft_ = true;
    if (!scrollAreas_.empty())
        Layout();
    if (Input::PointerPressed()) {
        downPosition_ = point;
        lastPosition_ = point;
        dragging_ = false;
        pressed_ = ControlAt(point);
        const UiElement* hit = OverOverlayButton(point) ? nullptr : FrameLayout().HitTest(point);
        scrolling_ = hit ? ScrollAreaOf(hit->object) : nullptr;
        dragSamples_.clear();
        heldStill_ = 0.0;
        stillFrames_ = 0;
        if (SceneObject* areaObject = scrolling_.Get()) {
            if (ScrollArea* area = EnabledOn<ScrollArea>(*areaObject))
                area->StopFling();
        }
        if (editing_.Get() && editing_.Get() != pressed_.Get())
            StopEditing();
    } else if (Input::PointerHeld()) {
        SceneObject* areaObject = scrolling_.Get();
        ScrollArea* area = areaObject ? EnabledOn<ScrollArea>(*areaObject) : nullptr;
        const UiElement* element = area ? FrameLayout().Find(areaObject) : nullptr;
        if (element) {
            const Vec2 scale = glm::max(element->scale, Vec2(1e-6f));
            if (!dragging_ && glm::length(point - downPosition_) > kDragThreshold * scale.y) {
                dragging_ = true;
                pressed_ = ObjectRef();
            }
            if (dragging_) {
                const Vec2 delta = point - lastPosition_;
                const Vec2 scroll(-delta.x / scale.x, delta.y / scale.y);
                area->ScrollBy(scroll);
                RecordDrag(scroll);
            }
        }
        lastPosition_ = point;
    }
    if (Input::PointerReleased()) {
        if (SceneObject* areaObject = dragging_ ? scrolling_.Get() : nullptr) {
            if (ScrollArea* area = EnabledOn<ScrollArea>(*areaObject))
                area->Fling(FlingVelocity());
        }
        SceneObject* control = pressed_.Get();
        pressed_ = ObjectRef();
        scrolling_ = ObjectRef();
        dragging_ = false;
        if (control && ControlAt(point) == control)
            Activate(*control);
    }
    DeliverKeyboard();
}

void UiSystem::RecordDrag(const Vec2& scroll) {
    if (scroll == Vec2(0.0f)) {
        heldStill_ += Time::UnscaledDelta();
        ++stillFrames_;
        return;
    }
    heldStill_ = 0.0;
    stillFrames_ = 0;
    const double now = Time::UnscaledNow();
    if (dragSamples_.empty())
        dragSamples_.emplace_back(now - Time::UnscaledDelta(), Vec2(0.0f));  // where this frame's move began
    dragSamples_.emplace_back(now, dragSamples_.back().second + scroll);
    // Keep one sample older than the window: the start of the stretch that is measured.
    while (dragSamples_.size() > 2 && now - dragSamples_[1].first >= kFlingWindow)
        dragSamples_.erase(dragSamples_.begin());
}

Vec2 UiSystem::FlingVelocity() const {
    // A finger held still before it lifts does not fling. A single frame without a move is not
    // that: on a slow screen the last move and the lift often reach the game a frame apart.
    if (dragSamples_.size() < 2 || (heldStill_ > kFlingWindow && stillFrames_ > 1))
        return Vec2(0.0f);
    const auto& first = dragSamples_.front();
    const auto& last = dragSamples_.back();
    const double seconds = last.first - first.first;
    return seconds > 0.0 ? (last.second - first.second) / static_cast<float>(seconds) : Vec2(0.0f);
}

void UiSystem::Activate(SceneObject& control) {
    if (ButtonWidget* button = EnabledOn<ButtonWidget>(control)) {
        button->Press();
    } else if (ToggleWidget* toggle = EnabledOn<ToggleWidget>(control)) {
        toggle->Flip();
    } else if (InputFieldWidget* field = EnabledOn<InputFieldWidget>(control)) {
        if (field->IsEditing() || field->BeginEdit())
            editing_ = &control;
    }
}

void UiSystem::StopEditing() {
    InputFieldWidget* field = EditingField();
    editing_ = ObjectRef();
    if (field)
        field->EndEdit();
}

void UiSystem::DeliverKeyboard() {
    // Taken every frame, so nothing typed while no field is edited turns up later.
    const std::vector<KeyboardInput::Event> events = KeyboardInput::TakeEvents();
    for (const KeyboardInput::Event& event : events) {
        InputFieldWidget* field = EditingField();
        if (!field || !field->IsEditing()) {
            editing_ = ObjectRef();
            return;
        }
        if (!event.isKey) {
            field->Type(event.text);
        } else if (event.key == KeyboardInput::Key::Backspace) {
            field->DeleteBackward();
        } else {
            StopEditing();
        }
    }
}

void UiSystem::ObjectDeactivating(SceneObject& object) {
    if (SceneObject* pressed = pressed_.Get();
        pressed && (pressed == &object || pressed->IsDescendantOf(&object)))
        pressed_ = ObjectRef();
    if (SceneObject* area = scrolling_.Get(); area && (area == &object || area->IsDescendantOf(&object)))
        scrolling_ = ObjectRef();
}

void UiSystem::ComponentDestroying(Component& component) {
    if (auto* canvas = dynamic_cast<UiCanvas*>(&component))
        RemoveCanvas(canvas);
    else if (auto* area = dynamic_cast<ScrollArea*>(&component))
        RemoveScrollArea(area);
}

}  // namespace engine
