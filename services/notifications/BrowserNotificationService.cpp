// Reminders in the browser, through the page's Notifications. The permission is asked for on a
// player's tap or click (never on load, never during a drag); refused, there is one info line and
// nothing is shown. While the page is hidden no frame runs, so a timer of the page polls the
// services once a second.

#include <emscripten/emscripten.h>

#include <algorithm>

#include "NotificationService.h"
#include "engine/core/Log.h"
#include "services/LocalClock.h"
#include "services/ServicePump.h"

namespace {

// clang-format off
EM_JS(void, paraglider_reminders_install, (), {
    var state = { shown: [], asked: false };
    Module.paragliderReminders = state;
    var ask = function() {
        if (state.asked || typeof Notification === "undefined" || Notification.permission !== "default")
            return;
        state.asked = true;
        try {
            Notification.requestPermission();
        } catch (e) {
        }
    };
    // A click or a tap, not any touch: the browser's question must not cut into a drag. The game
    // takes the touches for itself (no imitation clicks follow them), so a tap is a touch that ends
    // near where it began, soon.
    document.addEventListener("click", ask, true);
    var tapStart = null;
    document.addEventListener("touchstart", function(event) {
        var touch = event.changedTouches[0];
        tapStart = event.touches.length == 1 && touch ? { x: touch.clientX, y: touch.clientY, time: Date.now() } : null;
    }, true);
    document.addEventListener("touchend", function(event) {
        var touch = event.changedTouches[0];
        if (tapStart && touch && Math.abs(touch.clientX - tapStart.x) < 12 && Math.abs(touch.clientY - tapStart.y) < 12 &&
            Date.now() - tapStart.time < 600)
            ask();
        tapStart = null;
    }, true);
    state.timer = setInterval(function() {
        if (document.visibilityState === "hidden")
            _paraglider_services_poll();
    }, 1000);
});

// 1 granted, 0 not asked yet, -1 refused or not supported.
EM_JS(int, paraglider_reminders_permission, (), {
    if (typeof Notification === "undefined")
        return -1;
    return Notification.permission === "granted" ? 1 : (Notification.permission === "denied" ? -1 : 0);
});

EM_JS(void, paraglider_reminders_show, (const char* title, const char* body, const char* channel, int number,
                                        const char* smallIcon, const char* largeIcon), {
    var state = Module.paragliderReminders;
    try {
        var shown = new Notification(UTF8ToString(title), {
            body: UTF8ToString(body),
            tag: UTF8ToString(channel) + "-" + state.shown.length,
            data: { number: number, channel: UTF8ToString(channel), smallIcon: UTF8ToString(smallIcon),
                    largeIcon: UTF8ToString(largeIcon) },
        });
        state.shown.push(shown);
    } catch (e) {
    }
});

EM_JS(void, paraglider_reminders_close_all, (), {
    var state = Module.paragliderReminders;
    state.shown.forEach(function(shown) {
        try {
            shown.close();
        } catch (e) {
        }
    });
    state.shown = [];
});
// clang-format on

class BrowserNotificationService : public services::NotificationService {
public:
    BrowserNotificationService() { paraglider_reminders_install(); }

    void RegisterChannel(const services::NotificationChannel&) override {}
    void Schedule(const services::Notification& notification) override { pending_.push_back(notification); }
    void CancelAllScheduled() override { pending_.clear(); }
    void CancelAllShown() override { paraglider_reminders_close_all(); }

    void Poll() override {
        const int64_t now = services::LocalClock::NowSeconds();
        auto due = std::stable_partition(pending_.begin(), pending_.end(),
                                         [now](const services::Notification& n) { return n.fireTime > now; });
        if (due == pending_.end())
            return;
        if (paraglider_reminders_permission() == 1) {
            for (auto it = due; it != pending_.end(); ++it) {
                paraglider_reminders_show(it->title.c_str(), it->text.c_str(), it->channelId.c_str(),
                                          it->number, it->smallIcon.c_str(), it->largeIcon.c_str());
            }
        } else if (!reportedRefusal_) {
            engine::Log::Info("The browser does not allow notifications: reminders are not shown");
            reportedRefusal_ = true;
        }
        pending_.erase(due, pending_.end());
    }

private:
    std::vector<services::Notification> pending_;
    bool reportedRefusal_ = false;
};

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void paraglider_services_poll() {
    services::PollServices();
}

namespace services {

std::unique_ptr<NotificationService> MakePlatformNotificationService(const std::string&) {
    return std::make_unique<BrowserNotificationService>();
}

}  // namespace services
