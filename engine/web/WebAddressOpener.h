#pragma once

#include <string>

#include "engine/core/AddressOpener.h"

namespace engine {

class Runtime;
class WebCanvas;

// Opens addresses in a new browser tab. A page may only open one within the user's own tap, so a
// touch or click that ends on a button with an address (ButtonWidget::OpensAddress) opens it at
// once, inside the page's event; the game's press, a frame later, then finds it already open. An
// address asked for outside a tap is tried all the same (a pop-up blocker may stop it).
class WebAddressOpener : public AddressOpener {
public:
    WebAddressOpener(Runtime& runtime, const WebCanvas& canvas);
    ~WebAddressOpener() override;
    WebAddressOpener(const WebAddressOpener&) = delete;
    WebAddressOpener& operator=(const WebAddressOpener&) = delete;

    bool Open(const std::string& address) override;

    // Called from the page: a touch or click ended at (x, y) in the canvas's CSS pixels.
    void PressEnded(double x, double y);

private:
    Runtime& runtime_;
    const WebCanvas& canvas_;
    std::string openedByTap_;
    int openedFrame_ = -1;
};

}  // namespace engine
