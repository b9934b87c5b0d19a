#pragma once

#include "engine/core/Behaviour.h"

namespace Velmora {

// Leaves four reminders behind when the app goes to the background (one, two, three and seven
// days later, in the language in force then) and takes them all away when it comes back, and at
// start-up too: an app closed while in the background never comes back to clear its own.
class RegisterLocalPushNotificationScript : public engine::Behaviour {
public:
    static constexpr int ONE_DAY = 86400;
    static constexpr int TWO_DAYS = 172800;
    static constexpr int THREE_DAYS = 259200;
    static constexpr int ONE_WEEK = 604800;

    void OnCreate() override;
    void OnPause(bool paused) override;

private:
    static void ScheduleReminders();
};

}  // namespace Velmora
