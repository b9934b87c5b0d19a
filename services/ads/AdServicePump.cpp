/*
 * Passes each frame's end and its unscaled duration to the current service.
 */
#include "AdServicePump.h"

#include "AdService.h"
#include "engine/core/Time.h"

namespace services {

void AdServicePump::EndOfFrame() {
    AdService::Current().Advance(runtime_, engine::Time::UnscaledDelta());
}

}  // namespace services
