#include "NotificationService.h"

#include <algorithm>

#include "services/LocalClock.h"

namespace services {

namespace {

class DroppingNotificationService : public NotificationService {
public:
    void RegisterChannel(const NotificationChannel&) override {}
    void Schedule(const Notification&) override {}
    void CancelAllScheduled() override {}
    void CancelAllShown() override {}
};

std::unique_ptr<NotificationService>& InstalledService() {
    static std::unique_ptr<NotificationService> service;
    return service;
}

}  // namespace

void RecordingNotificationService::RegisterChannel(const NotificationChannel& channel) {
    ++registerCount_;
    auto same = std::find_if(channels_.begin(), channels_.end(),
                             [&channel](const NotificationChannel& c) { return c.id == channel.id; });
    if (same != channels_.end())
        *same = channel;
    else
        channels_.push_back(channel);
}

void RecordingNotificationService::Poll() {
    const int64_t now = LocalClock::NowSeconds();
    auto due = std::stable_partition(pending_.begin(), pending_.end(),
                                     [now](const Notification& n) { return n.fireTime > now; });
    shown_.insert(shown_.end(), due, pending_.end());
    pending_.erase(due, pending_.end());
}

NotificationService& Notifications::Current() {
    static DroppingNotificationService dropping;
    std::unique_ptr<NotificationService>& service = InstalledService();
    return service ? *service : static_cast<NotificationService&>(dropping);
}

void Notifications::Install(std::unique_ptr<NotificationService> service) {
    InstalledService() = std::move(service);
}

void Notifications::Uninstall() {
    InstalledService().reset();
}

bool Notifications::IsInstalled() {
    return InstalledService() != nullptr;
}

void Notifications::Poll() {
    if (NotificationService* service = InstalledService().get())
        service->Poll();
}

}  // namespace services
