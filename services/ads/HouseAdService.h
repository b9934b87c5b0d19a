#pragma once

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "AdService.h"
#include "engine/core/ObjectRef.h"

namespace services {

// How the house adverts behave; every value can be changed for a run, so that a failed load, an
// advert that is not ready and a failed show can each be produced on purpose.
struct HouseAdSettings {
    // Real seconds a load takes before it reports.
    float loadSeconds = 1.0f;
    // The share of loads that get an advert (0: none, 1: all).
    float fill = 1.0f;
    // Every show fails (as a network whose advert cannot be played).
    bool showFails = false;
    // Real seconds a rewarded advert must be watched before it pays.
    float rewardedSeconds = 5.0f;
    // Real seconds an interstitial counts down before its close control says it is done.
    float interstitialSeconds = 3.0f;
    // What a watched rewarded advert reports.
    std::string rewardType = "house";
    double rewardAmount = 1.0;
};

class HouseAdService;

// One house advert: a banner strip at the bottom of the screen, or a full-screen advert for one of
// the game's own gliders with a countdown and a close control.
class HouseAdvert : public Advert, public std::enable_shared_from_this<HouseAdvert> {
public:
    HouseAdvert(HouseAdService& service, AdFormat format, std::string unitId, AdEvents events);
    ~HouseAdvert() override;

    AdFormat Format() const override { return format_; }
    const std::string& UnitId() const override { return unitId_; }
    void Load(const AdRequest& request) override;
    bool IsLoaded() const override { return state_ == State::Ready; }
    void Show() override;
    void Hide() override;
    void Destroy() override;
    bool IsDestroyed() const override { return state_ == State::Destroyed; }

    // Whether it is on the screen now, and the seconds its countdown has left.
    bool OnScreen() const;
    float CountdownLeft() const { return countdownLeft_; }
    // The close control, as a tap on it does.
    void Close();

private:
    friend class HouseAdService;
    enum class State { Idle, Loading, Ready, Showing, Used, Destroyed };

    void Tick(engine::Runtime& runtime, float unscaledSeconds);
    void FinishLoad(engine::Runtime& runtime);
    void PutOnScreen(engine::Runtime& runtime);
    void UpdateCountdownText();
    void TakeOffScreen();
    void Report(std::function<void(HouseAdvert&)> event);

    HouseAdService& service_;
    AdFormat format_;
    std::string unitId_;
    AdEvents events_;
    State state_ = State::Idle;
    float loadLeft_ = 0.0f;
    float countdownLeft_ = 0.0f;
    bool rewardEarned_ = false;
    bool hidden_ = false;
    int gliderNumber_ = 1;
    engine::ObjectRef view_;
};

// The game's own advertising network: it advertises the game's gliders. Loads take
// `loadSeconds` of real time and get an advert at the rate `fill`; with no network they fail.
// A rewarded advert pays only when its countdown has run out; closing it early pays nothing.
// Asked to pause the game while full screen (as a phone's network stops the app behind its
// advert), it holds game time still from the frame a full-screen advert is on the screen until it
// is gone, so no race goes on unseen behind it; the advert itself counts in real time.
class HouseAdService : public AdService {
public:
    static constexpr const char* RESOURCE_BANNER = "Framework/Prefab/HouseBanner";
    static constexpr const char* RESOURCE_FULL_SCREEN = "Framework/Prefab/HouseFullScreen";
    static constexpr int GLIDER_COUNT = 36;

    explicit HouseAdService(HouseAdSettings settings = {});
    ~HouseAdService() override;

    void SetPauseWhileFullScreen(bool pause) override { pauseWhileFullScreen_ = pause; }
    void SetChildAudience(ChildAudience audience) override { audience_ = audience; }
    void Start(std::function<void(const AdServiceStatus&)> done) override;

    HouseAdSettings& Settings() { return settings_; }
    // The full-screen advert on the screen now, or null.
    HouseAdvert* FullScreenShowing() const;

    // The settings a run uses for its house adverts (changed by the command line or the page).
    static HouseAdSettings& RunSettings();

protected:
    void Tick(engine::Runtime& runtime, float unscaledSeconds) override;

private:
    friend class HouseAdvert;
    std::shared_ptr<Advert> Create(AdFormat format, const std::string& unitId, AdEvents events) override;
    bool RollFill();
    int PickGlider();
    bool FullScreenOnScreen() const;
    void HoldGameTime(bool hold);

    HouseAdSettings settings_;
    std::vector<std::weak_ptr<HouseAdvert>> adverts_;
    std::minstd_rand random_{20261224u};
    bool pauseWhileFullScreen_ = false;
    bool holdingGameTime_ = false;
    float scaleBeforeHold_ = 1.0f;  // the time scale to give back when the advert is gone
    ChildAudience audience_ = ChildAudience::Unspecified;
};

}  // namespace services
