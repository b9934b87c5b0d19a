#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

// A one-line editable text (a player name, a debug value). A release of the primary pointer over
// it starts editing; typed text (the desktop keyboard, through KeyboardInput) goes in at the end,
// Backspace removes the last character, Enter or a press elsewhere ends editing and tells the
// end-edit handlers. SetText changes the text from code and tells no handler. Its background is the
// ImageWidget on the same object, if any; the text is drawn inside its rectangle.
//
// Template fields: "Text", "Placeholder" (shown grey while empty), "FontSize" (48), "Color",
// "PlaceholderColor", "MaxLength" (0: no limit, counted in characters), "Interactable" (true).
class InputFieldWidget : public Component {
public:
    using TextHandler = std::function<void(const std::string& text)>;

    void ReadFields(FieldReader& fields) override;
    void OnDisabled() override;

    const std::string& Text() const { return text_; }
    void SetText(const std::string& text);
    const std::string& Placeholder() const { return placeholder_; }
    void SetPlaceholder(const std::string& text) { placeholder_ = text; }
    float FontSize() const { return fontSize_; }
    const Color& TextColor() const { return color_; }
    const Color& PlaceholderColor() const { return placeholderColor_; }
    int MaxLength() const { return maxLength_; }
    void SetMaxLength(int length);
    bool Interactable() const { return interactable_; }
    void SetInteractable(bool interactable) { interactable_ = interactable; }

    void AddEndEditHandler(TextHandler handler) { endEditHandlers_.push_back(std::move(handler)); }
    void AddChangeHandler(TextHandler handler) { changeHandlers_.push_back(std::move(handler)); }
    void ClearHandlers();

    bool IsEditing() const { return editing_; }
    // False when not interactable or hidden.
    bool BeginEdit();
    // Tells the end-edit handlers (only when editing was on).
    void EndEdit();
    // Typing while editing; each tells the change handlers when the text changed.
    void Type(const std::string& utf8);
    void DeleteBackward();

private:
    void Changed();

    std::string text_;
    std::string placeholder_;
    float fontSize_ = 48.0f;
    Color color_{0.15f, 0.15f, 0.2f, 1.0f};
    Color placeholderColor_{0.55f, 0.55f, 0.6f, 1.0f};
    int maxLength_ = 0;
    bool interactable_ = true;
    bool editing_ = false;
    std::vector<TextHandler> endEditHandlers_;
    std::vector<TextHandler> changeHandlers_;
};

}  // namespace engine
