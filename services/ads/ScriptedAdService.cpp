/*
 * Plays back advert outcomes chosen by a test, with no timers and no view. Load and Show note the
 * call, copy the script of their format and post the outcome to the next frame, so editing a
 * script affects later calls but not one already under way. A successful show then lasts until the
 * test ends it or the advert is destroyed. The service holds its adverts weakly, so the code under
 * test decides how long they live.
 */
#include "ScriptedAdService.h"

#include <algorithm>

namespace services {

ScriptedAdvert::ScriptedAdvert(ScriptedAdService& service, AdFormat format, std::string unitId,
                               AdEvents events)
    : service_(service), format_(format), unitId_(std::move(unitId)), events_(std::move(events)) {}

void ScriptedAdvert::Report(std::function<void(ScriptedAdvert&)> event) {
    std::weak_ptr<ScriptedAdvert> self = weak_from_this();
    service_.PostToNextFrame([self, event = std::move(event)] {
        std::shared_ptr<ScriptedAdvert> advert = self.lock();
        if (advert && !advert->destroyed_)
            event(*advert);
    });
}

void ScriptedAdvert::Load(const AdRequest& request) {
    service_.Note(std::string("load ") + FormatName(format_));
    ++loads_;
    lastRequest_ = request;
    // For creates a default script, in which loads and shows succeed, for a format the test has
    // not set up.
    const ScriptedAdService::Script script = service_.For(format_);
    Report([script](ScriptedAdvert& advert) {
        if (script.loadSucceeds) {
            // Set inside the posted event, so IsLoaded turns true in the same step that reports
            // it, not when Load returns.
            advert.loaded_ = true;
            if (advert.events_.loaded)
                advert.events_.loaded();
        } else if (advert.events_.loadFailed) {
            advert.events_.loadFailed(script.loadError);
        }
    });
}

void ScriptedAdvert::Show() {
    service_.Note(std::string("show ") + FormatName(format_));
    ++shows_;
    const ScriptedAdService::Script script = service_.For(format_);
    if (!script.showSucceeds || !loaded_) {
        // An advert that is not loaded gives this fixed text even if the script also fails shows.
        // A scripted failure leaves a loaded advert loaded.
        const std::string error = loaded_ ? script.showError : "The advert has not loaded";
        Report([error](ScriptedAdvert& advert) {
            if (advert.events_.showFailed)
                advert.events_.showFailed(error);
        });
        return;
    }
    // A shown advert is used up: the next show needs a new load.
    loaded_ = false;
    showing_ = true;
    Report([](ScriptedAdvert& advert) {
        if (advert.events_.opening)
            advert.events_.opening();
    });
}

void ScriptedAdvert::WatchToEnd(const AdReward& reward) {
    if (!showing_)
        return;
    // Cleared at once, so a second WatchToEnd or CloseEarly before the next frame reports nothing.
    showing_ = false;
    const bool pays = format_ == AdFormat::Rewarded;
    // Reward and close share one posted event, which fixes their order: the reward handler runs
    // before the closed handler.
    Report([pays, reward](ScriptedAdvert& advert) {
        if (pays && advert.events_.rewardEarned)
            advert.events_.rewardEarned(reward);
        if (advert.events_.closed)
            advert.events_.closed();
    });
}

void ScriptedAdvert::CloseEarly() {
    if (!showing_)
        return;
    showing_ = false;
    Report([](ScriptedAdvert& advert) {
        if (advert.events_.closed)
            advert.events_.closed();
    });
}

void ScriptedAdvert::LeaveApplication() {
    Report([](ScriptedAdvert& advert) {
        if (advert.events_.leavingApplication)
            advert.events_.leavingApplication();
    });
}

void ScriptedAdvert::Hide() {
    service_.Note(std::string("hide ") + FormatName(format_));
    hidden_ = true;
}

// Reports already queued are dropped too, because Report checks destroyed_ when they arrive.
void ScriptedAdvert::Destroy() {
    service_.Note(std::string("destroy ") + FormatName(format_));
    destroyed_ = true;
    showing_ = false;
    loaded_ = false;
}

void ScriptedAdService::SetPauseWhileFullScreen(bool pause) {
    pauseWhileFullScreen_ = pause;
    Note(std::string("pause while full screen ") + (pause ? "on" : "off"));
}

void ScriptedAdService::SetChildAudience(ChildAudience audience) {
    audience_ = audience;
    Note("child audience");
}

void ScriptedAdService::Start(std::function<void(const AdServiceStatus&)> done) {
    Note("start");
    started_ = true;
    PostToNextFrame([done] {
        if (done)
            done(AdServiceStatus{true, "scripted"});
    });
}

std::shared_ptr<Advert> ScriptedAdService::Create(AdFormat format, const std::string& unitId,
                                                  AdEvents events) {
    Note(std::string("create ") + FormatName(format) + " " + unitId);
    auto advert = std::make_shared<ScriptedAdvert>(*this, format, unitId, std::move(events));
    // Only the lookup moves to the new advert; an earlier one of this format keeps working for its
    // owner.
    latest_[format] = advert;
    ++created_[format];
    return advert;
}

// Counts exact matches of the whole entry: "load banner" does not count "load rewarded".
int ScriptedAdService::CountCalls(const std::string& call) const {
    return static_cast<int>(std::count(calls_.begin(), calls_.end(), call));
}

ScriptedAdvert* ScriptedAdService::Latest(AdFormat format) const {
    auto it = latest_.find(format);
    // Null also when the newest advert has been dropped. The temporary lock ends here, so the
    // pointer lasts only as long as the advert's owner keeps it.
    return it == latest_.end() ? nullptr : it->second.lock().get();
}

int ScriptedAdService::Created(AdFormat format) const {
    auto it = created_.find(format);
    return it == created_.end() ? 0 : it->second;
}

}  // namespace services
