/*
 * Fills in channel and reminder records and hands them to whichever service
 * Notifications::Current() returns. Nothing is remembered here: a reminder is tied to its channel
 * only by carrying the same id string, so the channel should be registered under that id before
 * reminders are scheduled on it. Clearing acts on the whole service, not on a list of reminders
 * made here.
 */
#include "LocalPushNotificationScript.h"

#include "NotificationService.h"
#include "services/LocalClock.h"

namespace Velmora {

void LocalPushNotificationScript::RegisterChannel(const std::string& cannelId, const std::string& title,
                                                  const std::string& description) {
    services::NotificationChannel channel;
    channel.id = cannelId;
    channel.name = title;
    channel.description = description;
    channel.importance = services::NotificationChannel::Importance::High;
    channel.lockScreen = services::NotificationChannel::LockScreen::Private;
    services::Notifications::Current().RegisterChannel(channel);
}

void LocalPushNotificationScript::AddSchedule(const std::string& title, const std::string& message,
                                              int badgeCount, int elapsedTime, const std::string& cannelId) {
    SetAndroidNotification(title, message, badgeCount, elapsedTime, cannelId);
}

void LocalPushNotificationScript::SetAndroidNotification(const std::string& title, const std::string& message,
                                                         int badgeCount, int elapsedTime,
                                                         const std::string& cannelId) {
    services::Notification notification;
    notification.channelId = cannelId;
    notification.title = title;
    notification.text = message;
    notification.smallIcon = SMALL_ICON;
    notification.largeIcon = LARGE_ICON;
    // The service wants a moment, not a delay. With the clock at 1798113600 and elapsedTime 86400,
    // the reminder is due at 1798200000.
    notification.fireTime = services::LocalClock::NowSeconds() + elapsedTime;
    notification.style = services::Notification::Style::Plain;
    notification.number = badgeCount;
    services::Notifications::Current().Schedule(notification);
}

void LocalPushNotificationScript::AllClear() {
    services::NotificationService& service = services::Notifications::Current();
    // Waiting reminders go first: were the shown ones cleared first, a reminder coming due between
    // the two calls could stay on screen.
    service.CancelAllScheduled();
    service.CancelAllShown();
}

}  // namespace Velmora
