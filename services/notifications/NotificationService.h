#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "services/ServiceSlot.h"

namespace services {

// A group of reminders with its own name and options; the reminders of a game share one.
struct NotificationChannel {
    enum class Importance { Low, Default, High };
    enum class LockScreen { Public, Private, Secret };

    std::string id;
    std::string name;
    std::string description;
    Importance importance = Importance::High;
    bool bypassDoNotDisturb = false;
    bool showBadge = false;
    bool lights = false;
    bool vibration = false;
    std::vector<int64_t> vibrationPattern;
    LockScreen lockScreen = LockScreen::Private;
};

// One reminder to show at a moment of the local clock.
struct Notification {
    enum class Style { Plain, BigText };

    std::string channelId;
    std::string title;
    std::string text;
    std::string smallIcon;
    std::string largeIcon;
    int64_t fireTime = 0;  // seconds on the local wall clock (LocalClock)
    Style style = Style::Plain;
    int number = 0;  // the badge count
    bool cancelWhenTouched = false;
    std::string group;
    int64_t repeatSeconds = 0;  // 0: shown once
    uint32_t colour = 0;        // 0: the desktop's own
    bool customTimestamp = false;
};

// The device's reminder service: channels, reminders waiting for their fire time, and reminders
// already shown. A service shows a waiting reminder once the local clock has reached its fire
// time, as soon as it gets the chance (Poll, or the platform's own timer). Answers are not
// reported back: a refused channel or reminder is the service's business.
class NotificationService {
public:
    virtual ~NotificationService() = default;
    virtual void RegisterChannel(const NotificationChannel& channel) = 0;
    // Queues a reminder for its fire time.
    virtual void Schedule(const Notification& notification) = 0;
    // Drops every reminder still waiting.
    virtual void CancelAllScheduled() = 0;
    // Takes every reminder already shown off the screen.
    virtual void CancelAllShown() = 0;
    // Shows the waiting reminders whose fire time has come; called every frame and while the game
    // is paused.
    virtual void Poll() {}
};

// Keeps everything in memory and "shows" a reminder by moving it to the shown list when Poll
// finds its fire time reached on the local clock: tests read the lists back.
class RecordingNotificationService : public NotificationService {
public:
    void RegisterChannel(const NotificationChannel& channel) override;
    void Schedule(const Notification& notification) override { pending_.push_back(notification); }
    void CancelAllScheduled() override { pending_.clear(); }
    void CancelAllShown() override { shown_.clear(); }
    void Poll() override;

    const std::vector<NotificationChannel>& Channels() const { return channels_; }
    const std::vector<Notification>& Pending() const { return pending_; }
    const std::vector<Notification>& Shown() const { return shown_; }
    int RegisterCount() const { return registerCount_; }

private:
    std::vector<NotificationChannel> channels_;
    std::vector<Notification> pending_;
    std::vector<Notification> shown_;
    int registerCount_ = 0;
};

// This platform's service: the desktop's notification service over the session D-Bus, keeping its
// pending list in `directory` (empty: in memory), or the browser's Notifications.
std::unique_ptr<NotificationService> MakePlatformNotificationService(const std::string& directory);

// Used while no service is installed: reminders are dropped.
class DroppingNotificationService : public NotificationService {
public:
    void RegisterChannel(const NotificationChannel&) override {}
    void Schedule(const Notification&) override {}
    void CancelAllScheduled() override {}
    void CancelAllShown() override {}
};

// The service the reminders use. Until one is installed, reminders are dropped.
class Notifications : public ServiceSlot<NotificationService, DroppingNotificationService> {};

}  // namespace services
