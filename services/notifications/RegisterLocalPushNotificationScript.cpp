/*
 * Ties the reminders to the app's life cycle: creation and resuming clear them, pausing registers
 * the channel and schedules a fresh set. Scheduling only adds, so it relies on the clear made at
 * creation or on the last resume to avoid doubled reminders.
 */
#include "RegisterLocalPushNotificationScript.h"

#include <string>

#include "LocalPushNotificationScript.h"
#include "engine/core/BuildSettings.h"
#include "framework/LanguageScript.h"

namespace Velmora {

void RegisterLocalPushNotificationScript::OnCreate() {
    LocalPushNotificationScript::AllClear();
}

void RegisterLocalPushNotificationScript::OnPause(bool paused) {
    if (paused)
        ScheduleReminders();
    else
        LocalPushNotificationScript::AllClear();
}

void RegisterLocalPushNotificationScript::ScheduleReminders() {
    using Text = LanguageScript::eDISPLAY_NO;
    // The product name serves as channel id, as start of the channel's name and as title of the
    // reminders, so changing it also changes the channel.
    const std::string product = engine::build::kProductName;
    LocalPushNotificationScript::RegisterChannel(
        product, product + LanguageScript::GetStr(Text::ANDROID_LOCALPUSH_CHANNEL_NAME),
        LanguageScript::GetStr(Text::ANDROID_LOCALPUSH_DESCRIPTION));
    const std::string oneDay = LanguageScript::GetStr(Text::LOCALPUSH_ONEDAY);
    const std::string twoDays = LanguageScript::GetStr(Text::LOCALPUSH_TWODAY);
    const std::string threeDays = LanguageScript::GetStr(Text::LOCALPUSH_THREEDAY);
    const std::string oneWeek = LanguageScript::GetStr(Text::LOCALPUSH_ONEWEEK);
    // Each delay counts from this pause, not from the reminder before it, and the badge count
    // stays 1 rather than adding up.
    LocalPushNotificationScript::SetAndroidNotification(product, oneDay, 1, ONE_DAY, product);
    LocalPushNotificationScript::SetAndroidNotification(product, twoDays, 1, TWO_DAYS, product);
    LocalPushNotificationScript::SetAndroidNotification(product, threeDays, 1, THREE_DAYS, product);
    LocalPushNotificationScript::SetAndroidNotification(product, oneWeek, 1, ONE_WEEK, product);
}

}  // namespace Velmora
