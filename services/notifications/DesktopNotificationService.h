#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "NotificationService.h"

struct DBusConnection;
struct DBusPendingCall;

namespace services {

// Reminders on the desktop: shown through the desktop's notification service (the freedesktop
// Notifications interface on the session D-Bus) once the local clock reaches their fire time,
// for as long as the game runs (it keeps polling while paused). The waiting reminders and the ids
// of the shown ones live in "notifications.json" in the save folder, so a later start can clear
// what an earlier run left. Without a session bus there is one info line and nothing is shown.
// Nothing here waits on the bus: calls are sent and their answers picked up by later polls.
class DesktopNotificationService : public NotificationService {
public:
    // `directory` holds the pending list; empty keeps it in memory only.
    explicit DesktopNotificationService(std::string directory);
    ~DesktopNotificationService() override;
    DesktopNotificationService(const DesktopNotificationService&) = delete;
    DesktopNotificationService& operator=(const DesktopNotificationService&) = delete;

    void RegisterChannel(const NotificationChannel& channel) override;
    void Schedule(const Notification& notification) override;
    void CancelAllScheduled() override;
    void CancelAllShown() override;
    void Poll() override;

    const std::vector<Notification>& Pending() const { return pending_; }
    const std::vector<uint32_t>& ShownIds() const { return shown_; }
    const std::string& FilePath() const { return filePath_; }

    // Hint names of the reminder's badge number and channel in a Notify call.
    static constexpr const char* BADGE_HINT = "x-velmora-badge";
    static constexpr const char* CHANNEL_HINT = "x-velmora-channel";

private:
    struct SentCall {
        DBusPendingCall* call = nullptr;
        bool closeWhenShown = false;
    };

    bool Connect();
    void Show(const Notification& notification);
    void Close(uint32_t id);
    void CollectAnswers();
    void Load();
    void Save() const;
    const NotificationChannel* ChannelOf(const std::string& id) const;

    std::string filePath_;
    DBusConnection* bus_ = nullptr;
    bool triedBus_ = false;
    std::vector<NotificationChannel> channels_;
    std::vector<Notification> pending_;
    std::vector<uint32_t> shown_;
    std::vector<SentCall> sent_;
};

}  // namespace services
