#pragma once

#include "engine/core/Platform.h"

namespace engine {

// The browser page's platform: the network is reachable while navigator.onLine says so; a page
// cannot close itself, so quitting only writes a line and the game goes on.
class WebPlatform : public Platform {
public:
    NetworkReach Reachability() override;
    void Quit() override;
};

}  // namespace engine
