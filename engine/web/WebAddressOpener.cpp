/*
 * Opens addresses at two moments: straight from the page's touchend or mouseup event, and when the
 * game calls Open. The page's listeners call an exported C function, which forwards to the
 * installed opener. PressEnded asks UiSystem for the address under the point, opens it and
 * remembers the address and the frame. Open then treats a matching request soon afterwards as
 * already done.
 */
#include "WebAddressOpener.h"

#include <emscripten/emscripten.h>

#include "WebCanvas.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/ui/UiSystem.h"

namespace {

// The exported C function receives no object, so it finds the opener through this pointer; the one
// constructed last is used.
engine::WebAddressOpener* installed = nullptr;
// The game's press runs in the next frame or so after the tap that opened its address.
constexpr int kPressFrames = 3;

// clang-format off
EM_JS(void, paraglider_address_install, (), {
    var canvas = Module['canvas'] || document.querySelector('#canvas') || document.querySelector('canvas');
    var onPressEnd = function(x, y) {
        // Event coordinates count from the viewport's corner; subtracting the canvas's own corner
        // gives the position on the element.
        var rect = canvas.getBoundingClientRect();
        _paraglider_address_press_ended(x - rect.left, y - rect.top);
    };
    canvas.addEventListener('touchend', function(event) {
        // A lifted finger is no longer in the event's `touches`, only in `changedTouches`.
        var touch = event.changedTouches[0];
        if (touch) onPressEnd(touch.clientX, touch.clientY);
    }, { capture: true });
    canvas.addEventListener('mouseup', function(event) { onPressEnd(event.clientX, event.clientY); },
                            { capture: true });
});

EM_JS(int, paraglider_address_open, (const char* address), {
    var opened = window.open(UTF8ToString(address), '_blank', 'noopener');
    Module['paragliderOpenedAddresses'] = (Module['paragliderOpenedAddresses'] || []).concat([UTF8ToString(address)]);
    return opened ? 1 : 0;
});
// clang-format on

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE void paraglider_address_press_ended(double x, double y) {
    // The page's listeners stay after the opener is destroyed, so a tap can arrive with none
    // installed.
    if (installed)
        installed->PressEnded(x, y);
}

}  // extern "C"

namespace engine {

WebAddressOpener::WebAddressOpener(Runtime& runtime, const WebCanvas& canvas)
    : runtime_(runtime), canvas_(canvas) {
    installed = this;
    paraglider_address_install();
}

WebAddressOpener::~WebAddressOpener() {
    // A newer opener may have taken over the pointer, and it must stay installed.
    if (installed == this)
        installed = nullptr;
}

void WebAddressOpener::PressEnded(double x, double y) {
    UiSystem* ui = runtime_.FindService<UiSystem>();
    const std::string address = ui ? ui->AddressPressedAt(canvas_.ElementToPixels(x, y)) : "";
    if (address.empty() || !IsSafe(address))
        return;
    paraglider_address_open(address.c_str());
    Log::Info("Opened " + address + " from the tap");
    openedByTap_ = address;
    openedFrame_ = Time::FrameCount();
}

bool WebAddressOpener::Open(const std::string& address) {
    if (!IsSafe(address)) {
        Log::Error("Refused to open the address \"" + address + "\"");
        return false;
    }
    // After a tap in frame 100, a request for the same address counts as that tap's own up to
    // frame 103. Clearing the address makes it match once, so a second request opens a tab again.
    if (address == openedByTap_ && Time::FrameCount() - openedFrame_ <= kPressFrames) {
        openedByTap_.clear();  // the tap opened it already
        return true;
    }
    if (!paraglider_address_open(address.c_str())) {
        Log::Error("The browser did not open " + address + " (a pop-up blocker?)");
        return false;
    }
    return true;
}

}  // namespace engine
