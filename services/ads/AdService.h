#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace engine {
class Runtime;
}

namespace services {

enum class AdFormat { Banner, Interstitial, Rewarded };
const char* FormatName(AdFormat format);

// Whether adverts may be aimed at children; an advertising network treats such requests apart.
enum class ChildAudience { Unspecified, NotChildDirected, ChildDirected };

// What a rewarded advert pays, as the advert network states it; the game decides its worth.
struct AdReward {
    std::string type;
    double amount = 0.0;
};

// One load of an advert.
struct AdRequest {
    bool childDirected = false;
};

// What an advert reports back. Every event reaches the game thread at a later frame than the call
// that caused it (never inside that call); an empty handler is skipped.
struct AdEvents {
    std::function<void()> loaded;
    std::function<void(const std::string& message)> loadFailed;
    std::function<void()> opening;
    std::function<void(const std::string& message)> showFailed;
    std::function<void()> closed;
    std::function<void()> leavingApplication;
    std::function<void(const AdReward& reward)> rewardEarned;
};

// One advert of one format. A banner shows itself at the bottom of the screen once it has loaded;
// the full-screen formats wait for Show. After Destroy it reports nothing more.
class Advert {
public:
    virtual ~Advert() = default;
    virtual AdFormat Format() const = 0;
    virtual const std::string& UnitId() const = 0;
    virtual void Load(const AdRequest& request) = 0;
    virtual bool IsLoaded() const = 0;
    // Full-screen formats: covers the game until closed (or reports showFailed).
    virtual void Show() = 0;
    // Banner: takes it off the screen; nothing brings it back but a new banner.
    virtual void Hide() = 0;
    virtual void Destroy() = 0;
    virtual bool IsDestroyed() const = 0;
};

struct AdServiceStatus {
    bool ready = true;
    std::string description;
};

// The advertising network the game talks to. One is installed per process (the house adverts
// unless a test or a build installs another); it lives on the game thread and is driven by the
// running runtime once per frame (AdServicePump).
class AdService {
public:
    virtual ~AdService() = default;

    // Pauses the game while a full-screen advert covers it, on the platforms that do so.
    virtual void SetPauseWhileFullScreen(bool pause) = 0;
    virtual void SetChildAudience(ChildAudience audience) = 0;
    // Starts the network; `done` is called at a later frame.
    virtual void Start(std::function<void(const AdServiceStatus&)> done) = 0;

    std::shared_ptr<Advert> CreateBanner(const std::string& unitId, AdEvents events) {
        return Create(AdFormat::Banner, unitId, std::move(events));
    }
    std::shared_ptr<Advert> CreateInterstitial(const std::string& unitId, AdEvents events) {
        return Create(AdFormat::Interstitial, unitId, std::move(events));
    }
    std::shared_ptr<Advert> CreateRewarded(const std::string& unitId, AdEvents events) {
        return Create(AdFormat::Rewarded, unitId, std::move(events));
    }

    // Runs `action` on the game thread during the next frame.
    void PostToNextFrame(std::function<void()> action);
    // Called once per frame by the pump: advances what the service shows, then runs what was
    // posted before this frame began.
    void Advance(engine::Runtime& runtime, float unscaledSeconds);

    static AdService& Current();
    static void Install(std::unique_ptr<AdService> service);
    // Drops the installed service; the next Current() makes the default one again.
    static void Uninstall();
    // Makes the service Current() falls back to; without one it is the house adverts with the
    // run's settings.
    static void SetDefaultFactory(std::function<std::unique_ptr<AdService>()> factory);

protected:
    // Makes an advert of that format for the network's unit `unitId`, reporting to `events`.
    virtual std::shared_ptr<Advert> Create(AdFormat format, const std::string& unitId, AdEvents events) = 0;
    // What the service does each frame before the posted actions run (draw, count down).
    virtual void Tick(engine::Runtime& runtime, float unscaledSeconds) {}

private:
    struct Posted {
        int frame;
        std::function<void()> action;
    };
    std::vector<Posted> posted_;
};

}  // namespace services
