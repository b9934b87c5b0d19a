#pragma once

#include "engine/core/Runtime.h"

namespace services {

// Moves the services' background work on at the end of every frame: the event uploader and the
// reminders whose time has come. While the game is paused no frame runs, so the window's loop
// calls PollServices itself.
class ServicePump : public engine::Subsystem {
public:
    explicit ServicePump(engine::Runtime&) {}
    void EndOfFrame() override;
};

void PollServices();

}  // namespace services
