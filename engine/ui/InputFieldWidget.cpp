/*
 * Edits one line of UTF-8 text at its end, counting characters by their lead bytes so that no cut
 * splits one. BeginEdit opens a session, Type and DeleteBackward act only during it, and EndEdit
 * closes it. Typing and deleting report through Changed, while SetText and SetMaxLength alter the
 * text silently.
 */
#include "InputFieldWidget.h"

#include "engine/core/FieldReader.h"

namespace engine {
namespace {

bool IsContinuationByte(unsigned char c) {
    // Bytes after the first in a UTF-8 character have the form 10xxxxxx: in C3 A9, only A9
    // matches.
    return (c & 0xC0) == 0x80;
}

size_t CountCharacters(const std::string& utf8) {
    size_t count = 0;
    for (unsigned char c : utf8) {
        if (!IsContinuationByte(c))
            ++count;
    }
    return count;
}

// The prefix of `utf8` holding at most `characters` whole characters.
std::string FirstCharacters(const std::string& utf8, size_t characters) {
    size_t seen = 0;
    for (size_t i = 0; i < utf8.size(); ++i) {
        if (!IsContinuationByte(static_cast<unsigned char>(utf8[i]))) {
            // Stops at the lead byte of the first character too many, so the previous one keeps
            // all its bytes.
            if (seen == characters)
                return utf8.substr(0, i);
            ++seen;
        }
    }
    return utf8;
}

// Control characters (a pasted newline, a tab) have no place in a one-line field.
std::string WithoutControls(const std::string& utf8) {
    std::string kept;
    for (unsigned char c : utf8) {
        // Bytes of multi-byte characters are 0x80 or above and pass through untouched.
        if (c >= 0x20 && c != 0x7F)
            kept.push_back(static_cast<char>(c));
    }
    return kept;
}

}  // namespace

void InputFieldWidget::ReadFields(FieldReader& fields) {
    fields.Read("Text", text_);
    fields.Read("Placeholder", placeholder_);
    fields.Read("FontSize", fontSize_);
    fields.Read("Color", color_);
    fields.Read("PlaceholderColor", placeholderColor_);
    int length = maxLength_;
    fields.Read("MaxLength", length);
    // Read after the text, so the new limit also shortens a text that came from the template.
    SetMaxLength(length);
    fields.Read("Interactable", interactable_);
}

void InputFieldWidget::OnDisabled() {
    // A field switched off while being edited still tells its end-edit handlers.
    EndEdit();
}

void InputFieldWidget::SetText(const std::string& text) {
    // Controls go first, so they do not use up the character limit.
    text_ = WithoutControls(text);
    if (maxLength_ > 0)
        text_ = FirstCharacters(text_, static_cast<size_t>(maxLength_));
}

void InputFieldWidget::SetMaxLength(int length) {
    maxLength_ = length < 0 ? 0 : length;
    if (maxLength_ > 0)
        text_ = FirstCharacters(text_, static_cast<size_t>(maxLength_));
}

void InputFieldWidget::ClearHandlers() {
    endEditHandlers_.clear();
    changeHandlers_.clear();
}

bool InputFieldWidget::BeginEdit() {
    if (!interactable_ || !IsActiveAndEnabled())
        return false;
    editing_ = true;
    return true;
}

void InputFieldWidget::EndEdit() {
    if (!editing_)
        return;
    // Cleared before the handlers run, so a handler that calls EndEdit again returns at once.
    editing_ = false;
    // A copy, so handlers may add or clear handlers during the loop.
    auto handlers = endEditHandlers_;
    for (auto& handler : handlers)
        handler(text_);
}

void InputFieldWidget::Type(const std::string& utf8) {
    if (!editing_)
        return;
    std::string added = WithoutControls(utf8);
    if (maxLength_ > 0) {
        const size_t have = CountCharacters(text_);
        // With a limit of 5 and 3 characters present, typing "abcd" adds only "ab".
        const size_t room = have >= static_cast<size_t>(maxLength_) ? 0 : maxLength_ - have;
        added = FirstCharacters(added, room);
    }
    if (added.empty())
        return;
    text_ += added;
    Changed();
}

void InputFieldWidget::DeleteBackward() {
    if (!editing_ || text_.empty())
        return;
    // Steps back from the last byte to its character's lead byte, so the whole character is
    // erased.
    size_t end = text_.size() - 1;
    while (end > 0 && IsContinuationByte(static_cast<unsigned char>(text_[end])))
        --end;
    text_.erase(end);
    Changed();
}

void InputFieldWidget::Changed() {
    auto handlers = changeHandlers_;
    for (auto& handler : handlers)
        handler(text_);
}

}  // namespace engine
