#pragma once

#include <string>

namespace Velmora {

// The reminders' side of the notification service: one channel named after the app, reminders
// scheduled a number of seconds from now on the local clock, and clearing them all.
class LocalPushNotificationScript {
public:
    LocalPushNotificationScript() = delete;

    static constexpr const char* SMALL_ICON = "icon_small";
    static constexpr const char* LARGE_ICON = "icon_large";

    // Registers (or registers again) the channel `cannelId`: high importance, no do-not-disturb
    // bypass, badge, lights or vibration, private on the lock screen.
    static void RegisterChannel(const std::string& cannelId, const std::string& title,
                                const std::string& description);
    // Schedules one reminder `elapsedTime` seconds from now; where another platform's scheduling
    // would go. Nothing calls it yet.
    static void AddSchedule(const std::string& title, const std::string& message, int badgeCount,
                            int elapsedTime, const std::string& cannelId);
    // Cancels every scheduled reminder, then removes every reminder already shown.
    static void AllClear();

private:
    friend class RegisterLocalPushNotificationScript;
    static void SetAndroidNotification(const std::string& title, const std::string& message, int badgeCount,
                                       int elapsedTime, const std::string& cannelId);
};

}  // namespace Velmora
