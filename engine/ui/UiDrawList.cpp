/*
 * Walks the laid-out elements once and writes flat drawing commands for them, then adds the
 * overlay entries. Layout order is drawing order, so a command's place in the vector decides what
 * covers what. Sizes given in reference pixels are multiplied by the element's scale here, and the
 * commands carry screen pixels. The image, field and label on one object are handled
 * independently, so a single element can give up to three commands.
 */
#include "UiDrawList.h"

#include <algorithm>

#include "ImageWidget.h"
#include "InputFieldWidget.h"
#include "TextWidget.h"
#include "UiSystem.h"
#include "engine/core/Input.h"
#include "engine/core/SceneObject.h"

namespace engine {
namespace {

constexpr float kPressedShade = 0.8f;
constexpr float kFieldPadding = 20.0f;  // reference pixels between an input field's edge and its text
const Color kOverlayText{1.0f, 1.0f, 1.0f, 1.0f};
const Color kOverlayLabelBack{0.0f, 0.0f, 0.0f, 0.45f};
const Color kOverlayButton{0.18f, 0.22f, 0.32f, 0.85f};
const Color kOverlayButtonHeld{0.35f, 0.45f, 0.65f, 0.95f};

// Null when the component is missing or not active and enabled, so callers need one test.
template <class T>
const T* EnabledOn(const SceneObject& object) {
    const T* component = object.Get<T>();
    return component && component->IsActiveAndEnabled() ? component : nullptr;
}

UiDrawCommand::Align ToAlign(TextWidget::Alignment alignment) {
    switch (alignment) {
        case TextWidget::Alignment::Left:
            return UiDrawCommand::Align::Left;
        case TextWidget::Alignment::Right:
            return UiDrawCommand::Align::Right;
        default:
            return UiDrawCommand::Align::Center;
    }
}

// Whether `object` belongs to the control the pointer holds while it is over that control.
bool HeldDown(UiSystem& system, const SceneObject& object, const UiLayout& layout) {
    // A button's icon is a descendant of the pressed control and darkens with it.
    SceneObject* pressed = system.PressedControl();
    if (!pressed || !(pressed == &object || object.IsDescendantOf(pressed)))
        return false;
    // The test uses the control's own area, not the object's: dragging off the control lifts the
    // shade from all its images together.
    const UiElement* element = layout.Find(pressed);
    return element && element->Contains(Input::PointerPosition());
}

// A command of that kind for the element, placed, turned and clipped as the element is.
UiDrawCommand ForElement(UiDrawCommand::Kind kind, const UiElement& element) {
    UiDrawCommand command;
    command.kind = kind;
    command.object = element.object;
    command.rect = element.rect;
    command.turn = element.turn;
    command.clip = element.clip;
    return command;
}

}  // namespace

// Replaces the contents of `commands`, which must not be null.
void UiDrawList::Build(UiSystem& system, float screenWidth, float screenHeight,
                       std::vector<UiDrawCommand>* commands) {
    commands->clear();
    const UiLayout& layout = system.Layout(screenWidth, screenHeight);
    for (const UiElement& element : layout.Elements()) {
        const SceneObject& object = *element.object;
        // Intersect returns zero size where clips do not meet, so hidden content ends here.
        if (element.clip.width <= 0.0f || element.clip.height <= 0.0f)
            continue;  // scrolled out of sight
        if (const ImageWidget* image = EnabledOn<ImageWidget>(object)) {
            UiDrawCommand command = ForElement(UiDrawCommand::Kind::Picture, element);
            command.color = image->GetColor();
            if (HeldDown(system, object, layout)) {
                // Alpha stays as it is. A red of 0.5 becomes 0.4.
                command.color.r *= kPressedShade;
                command.color.g *= kPressedShade;
                command.color.b *= kPressedShade;
            }
            command.picture = image->Picture();
            command.fill = image->FillAmount();
            command.preserveAspect = image->PreserveAspect();
            commands->push_back(command);
        }
        if (const InputFieldWidget* field = EnabledOn<InputFieldWidget>(object)) {
            UiDrawCommand command = ForElement(UiDrawCommand::Kind::Text, element);
            // Long input is cut at the field's own edges; a label keeps the wider clip.
            command.clip = element.clip.Intersect(element.rect);
            const bool empty = field->Text().empty();
            command.text = empty ? field->Placeholder() : field->Text();
            command.color = empty ? field->PlaceholderColor() : field->TextColor();
            // The vertical scale sets the glyph size: 40 reference pixels at scale 0.5 give 20 on
            // screen.
            command.fontSize = field->FontSize() * element.scale.y;
            command.align = UiDrawCommand::Align::Left;
            command.padding = kFieldPadding * element.scale.x;
            command.caret = field->IsEditing();
            // An empty field being edited still needs a command to carry the caret.
            if (!command.text.empty() || command.caret)
                commands->push_back(command);
        }
        if (const TextWidget* label = EnabledOn<TextWidget>(object); label && !label->Text().empty()) {
            UiDrawCommand command = ForElement(UiDrawCommand::Kind::Text, element);
            command.text = label->Text();
            command.font = label->FontPath();
            command.color = label->GetColor();
            command.fontSize = label->FontSize() * element.scale.y;
            command.align = ToAlign(label->GetAlignment());
            command.shadowColor = label->ShadowColor();
            command.shadowOffset = label->ShadowOffset() * element.scale;
            commands->push_back(command);
        }
    }
    const ScreenRect screen{0.0f, 0.0f, screenWidth, screenHeight};
    for (const UiSystem::OverlayEntry& entry : system.LastOverlay()) {
        // Kind stays Picture with an empty path: a flat rectangle, pushed before its text so the
        // text lies on top.
        UiDrawCommand back;
        back.rect = entry.rect;
        back.clip = screen;
        back.color = entry.button ? (entry.held ? kOverlayButtonHeld : kOverlayButton) : kOverlayLabelBack;
        commands->push_back(back);
        UiDrawCommand text;
        text.kind = UiDrawCommand::Kind::Text;
        text.rect = entry.rect;
        text.clip = screen;
        text.text = entry.text;
        text.color = kOverlayText;
        // Six tenths of the height, held between 8 and 64: a height of 50 gives 30, 10 gives 8,
        // 200 gives 64.
        text.fontSize = std::max(8.0f, std::min(entry.rect.height * 0.6f, 64.0f));
        text.align = entry.button ? UiDrawCommand::Align::Center : UiDrawCommand::Align::Left;
        // Overlay rectangles are in screen pixels already, so no scale applies; a 30 pixel font
        // leaves 9 free at the left.
        text.padding = entry.button ? 0.0f : text.fontSize * 0.3f;
        commands->push_back(text);
    }
}

}  // namespace engine
