#pragma once

#include "engine/core/Runtime.h"

namespace services {

// Drives the installed advert service from the runtime's frame: at each end of frame it lets the
// service advance what it shows and delivers the events posted in earlier frames. Made by the
// first component that needs adverts (World().GetService<AdServicePump>()).
class AdServicePump : public engine::Subsystem {
public:
    explicit AdServicePump(engine::Runtime& runtime) : runtime_(runtime) {}
    void EndOfFrame() override;

private:
    engine::Runtime& runtime_;
};

}  // namespace services
