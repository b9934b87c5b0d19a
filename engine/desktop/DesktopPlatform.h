#pragma once

#include "engine/core/Platform.h"

namespace engine {

class WindowContext;

// The desktop's platform: the network is reachable while an interface other than loopback is up,
// and quitting closes the game's window.
class DesktopPlatform : public Platform {
public:
    explicit DesktopPlatform(WindowContext& window) : window_(window) {}
    NetworkReach Reachability() override { return ReachabilityFromInterfaces(); }
    void Quit() override;

private:
    WindowContext& window_;
};

}  // namespace engine
