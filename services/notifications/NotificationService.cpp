/*
 * Keeps one in-memory channel per id and moves due reminders from the waiting list to the shown
 * list.
 */
#include "NotificationService.h"

#include <algorithm>

#include "services/LocalClock.h"

namespace services {

void RecordingNotificationService::RegisterChannel(const NotificationChannel& channel) {
    ++registerCount_;
    auto same = std::find_if(channels_.begin(), channels_.end(),
                             [&channel](const NotificationChannel& c) { return c.id == channel.id; });
    // A known id is overwritten in its place, while registerCount_ still counts the call.
    if (same != channels_.end())
        *same = channel;
    else
        channels_.push_back(channel);
}

void RecordingNotificationService::Poll() {
    const int64_t now = LocalClock::NowSeconds();
    // Due reminders gather at the back, still in scheduling order; one whose fireTime equals now
    // is due.
    auto due = std::stable_partition(pending_.begin(), pending_.end(),
                                     [now](const Notification& n) { return n.fireTime > now; });
    shown_.insert(shown_.end(), due, pending_.end());
    pending_.erase(due, pending_.end());
}

}  // namespace services
