/*
 * Polls the event service, then the notifications, on each call to EndOfFrame.
 */
#include "ServicePump.h"

#include "analytics/EventSink.h"
#include "notifications/NotificationService.h"

namespace services {

void ServicePump::EndOfFrame() {
    PollServices();
}

void PollServices() {
    EventService::Poll();
    Notifications::Poll();
}

}  // namespace services
