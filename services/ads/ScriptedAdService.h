#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "AdService.h"

namespace services {

class ScriptedAdService;

// An advert of the scripted network: it loads or fails and shows or fails as its network's script
// says; a show then lasts until the test ends it (WatchToEnd, CloseEarly).
class ScriptedAdvert : public Advert, public std::enable_shared_from_this<ScriptedAdvert> {
public:
    ScriptedAdvert(ScriptedAdService& service, AdFormat format, std::string unitId, AdEvents events);

    AdFormat Format() const override { return format_; }
    const std::string& UnitId() const override { return unitId_; }
    void Load(const AdRequest& request) override;
    bool IsLoaded() const override { return loaded_; }
    void Show() override;
    void Hide() override;
    void Destroy() override;
    bool IsDestroyed() const override { return destroyed_; }

    // The viewer watched a rewarded advert through (the reward, then closed) or any other
    // full-screen advert to its end (closed).
    void WatchToEnd(const AdReward& reward = {"coins", 10.0});
    // The viewer closed the advert before its end: closed, no reward.
    void CloseEarly();
    // A show that never ends: nothing more is reported.
    void Vanish() { showing_ = false; }
    void LeaveApplication();

    bool Showing() const { return showing_; }
    bool Hidden() const { return hidden_; }
    int Loads() const { return loads_; }
    int Shows() const { return shows_; }
    const AdRequest& LastRequest() const { return lastRequest_; }

private:
    // Reports at the next frame, unless this advert has been destroyed or dropped by then.
    void Report(std::function<void(ScriptedAdvert&)> event);

    ScriptedAdService& service_;
    AdFormat format_;
    std::string unitId_;
    AdEvents events_;
    AdRequest lastRequest_;
    bool loaded_ = false;
    bool showing_ = false;
    bool hidden_ = false;
    bool destroyed_ = false;
    int loads_ = 0;
    int shows_ = 0;
};

// An advert network for tests: each format's loads and shows succeed or fail as the test says,
// every call is written down, and every event arrives at the next frame like a real network's.
class ScriptedAdService : public AdService {
public:
    struct Script {
        bool loadSucceeds = true;
        std::string loadError = "No fill";
        bool showSucceeds = true;
        std::string showError = "The advert could not be shown";
    };

    Script& For(AdFormat format) { return scripts_[format]; }

    void SetPauseWhileFullScreen(bool pause) override;
    void SetChildAudience(ChildAudience audience) override;
    void Start(std::function<void(const AdServiceStatus&)> done) override;

    // Every call, in order: "start", "create rewarded house-test/rewarded/android", "load banner",
    // "show interstitial", "hide banner", "destroy banner", "pause while full screen on", …
    const std::vector<std::string>& Calls() const { return calls_; }
    int CountCalls(const std::string& call) const;
    void ClearCalls() { calls_.clear(); }
    // The newest advert of a format, or null; and how many were made.
    ScriptedAdvert* Latest(AdFormat format) const;
    int Created(AdFormat format) const;
    bool Started() const { return started_; }
    bool PausesWhileFullScreen() const { return pauseWhileFullScreen_; }
    ChildAudience Audience() const { return audience_; }

private:
    friend class ScriptedAdvert;
    std::shared_ptr<Advert> Create(AdFormat format, const std::string& unitId, AdEvents events) override;
    void Note(const std::string& call) { calls_.push_back(call); }

    std::map<AdFormat, Script> scripts_;
    std::map<AdFormat, std::weak_ptr<ScriptedAdvert>> latest_;
    std::map<AdFormat, int> created_;
    std::vector<std::string> calls_;
    bool started_ = false;
    bool pauseWhileFullScreen_ = false;
    ChildAudience audience_ = ChildAudience::Unspecified;
};

}  // namespace services
