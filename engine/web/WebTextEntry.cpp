/*
 * Turns typing in a hidden page box into KeyboardInput reports and keeps the box's focus in step
 * with the game's edited field. The page calls the exported C functions for characters, keys and
 * finished presses; the last of these asks PressEndedOnInputField, through the installed pointer,
 * whether to focus at once. AfterFrame then compares focused_ with the UiSystem's edited field and
 * moves the focus only when they differ.
 */
#include "WebTextEntry.h"

#include <emscripten/emscripten.h>

#include "WebCanvas.h"
#include "engine/core/Runtime.h"
#include "engine/ui/KeyboardInput.h"
#include "engine/ui/UiSystem.h"

namespace {

engine::WebTextEntry* installed = nullptr;

// clang-format off
EM_JS(void, paraglider_text_entry_install, (), {
    // A one-character box: a change that shortens it is a deletion, anything else is typed text.
    var sentinel = ' ';
    var box = document.createElement('input');
    box.id = 'paraglider-text-entry';
    box.type = 'text';
    box.autocomplete = 'off';
    box.setAttribute('autocapitalize', 'off');
    box.setAttribute('aria-hidden', 'true');
    // Kept on the page (a phone opens no keyboard for a box that is not displayed), but unseen;
    // 16 px stops phones from zooming in on focus.
    box.style.cssText = 'position:fixed;left:0;bottom:0;width:1px;height:1px;opacity:0;border:0;' +
                        'padding:0;font-size:16px;pointer-events:none;';
    box.value = sentinel;
    document.body.appendChild(box);
    box.addEventListener('input', function() {
        // The box rests at one space. Typing hi after it in one change gives length 3 and reports
        // h and i; deleting the space gives length 0 and reports Backspace; a length still 1
        // reports nothing.
        var value = box.value;
        if (value.length < sentinel.length) {
            _paraglider_text_entry_key(0);
        } else if (value.length > sentinel.length) {
            var typed = value.substring(sentinel.length);
            for (var i = 0; i < typed.length; ++i) {
                var codepoint = typed.codePointAt(i);
                if (codepoint > 0xFFFF) ++i;  // the second half of a surrogate pair
                _paraglider_text_entry_codepoint(codepoint);
            }
        }
        // Without the space back in place, the next Backspace would have nothing to delete and
        // raise no input event. Setting the value from script raises none either, so this does not
        // loop.
        box.value = sentinel;
    });
    box.addEventListener('keydown', function(event) {
        // Neither key changes the box's text, so the input listener would miss them.
        if (event.key === 'Enter') { _paraglider_text_entry_key(1); event.preventDefault(); }
        else if (event.key === 'Escape') { _paraglider_text_entry_key(2); event.preventDefault(); }
    });
    var canvas = Module['canvas'] || document.querySelector('#canvas') || document.querySelector('canvas');
    var onPressEnd = function(x, y) {
        var rect = canvas.getBoundingClientRect();
        // The answer comes back within the touch or click handler, so focus() still runs during
        // the user's gesture.
        if (_paraglider_text_entry_press_ended(x - rect.left, y - rect.top)) {
            box.focus();
            box.value = sentinel;
        }
    };
    canvas.addEventListener('touchend', function(event) {
        var touch = event.changedTouches[0];
        if (touch) onPressEnd(touch.clientX, touch.clientY);
    }, { capture: true });
    canvas.addEventListener('mouseup', function(event) { onPressEnd(event.clientX, event.clientY); },
                            { capture: true });
    Module['paragliderTextEntry'] = {
        focus: function() { box.focus(); box.value = sentinel; },
        blur: function() { box.blur(); },
    };
});

EM_JS(void, paraglider_text_entry_focus, (int focus), {
    if (!Module['paragliderTextEntry']) return;
    if (focus) Module['paragliderTextEntry'].focus(); else Module['paragliderTextEntry'].blur();
});
// clang-format on

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE void paraglider_text_entry_codepoint(unsigned codepoint) {
    engine::KeyboardInput::ReportCodepoint(codepoint);
}

EMSCRIPTEN_KEEPALIVE void paraglider_text_entry_key(int key) {
    using Key = engine::KeyboardInput::Key;
    // Codes match the page script: 0 is Backspace, 1 is Enter, anything else Escape.
    engine::KeyboardInput::ReportKey(key == 0 ? Key::Backspace : key == 1 ? Key::Enter : Key::Escape);
}

EMSCRIPTEN_KEEPALIVE int paraglider_text_entry_press_ended(double x, double y) {
    return installed && installed->PressEndedOnInputField(x, y) ? 1 : 0;
}

}  // extern "C"

namespace engine {

WebTextEntry::WebTextEntry(Runtime& runtime, const WebCanvas& canvas) : runtime_(runtime), canvas_(canvas) {
    installed = this;
    paraglider_text_entry_install();
}

WebTextEntry::~WebTextEntry() {
    if (installed == this)
        installed = nullptr;
}

bool WebTextEntry::PressEndedOnInputField(double x, double y) {
    UiSystem* ui = runtime_.FindService<UiSystem>();
    if (!ui || !ui->InputFieldAt(canvas_.ElementToPixels(x, y)))
        return false;
    // Records the focus the page is about to set, so AfterFrame does not ask for it again; if no
    // edit has started by then, AfterFrame blurs the box.
    focused_ = true;
    return true;
}

void WebTextEntry::AfterFrame() {
    UiSystem* ui = runtime_.FindService<UiSystem>();
    const bool editing = ui && ui->EditingField() != nullptr;
    if (editing == focused_)
        return;
    focused_ = editing;
    paraglider_text_entry_focus(editing ? 1 : 0);
}

}  // namespace engine
