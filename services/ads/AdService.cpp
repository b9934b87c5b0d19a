/*
 * Holds the process's one advert service and the queue of actions it runs a frame late. Current
 * makes a service when none is installed, and Advance first ticks it, then runs the actions posted
 * in earlier frames.
 */
#include "AdService.h"

#include "HouseAdService.h"
#include "engine/core/Time.h"

namespace services {
namespace {

struct Installed {
    std::unique_ptr<AdService> service;
    std::function<std::unique_ptr<AdService>()> defaultFactory;
};

Installed& State() {
    static Installed installed;
    return installed;
}

}  // namespace

const char* FormatName(AdFormat format) {
    switch (format) {
        case AdFormat::Banner:
            return "banner";
        case AdFormat::Interstitial:
            return "interstitial";
        case AdFormat::Rewarded:
            return "rewarded";
    }
    return "advert";
}

void AdService::PostToNextFrame(std::function<void()> action) {
    posted_.push_back({engine::Time::FrameCount(), std::move(action)});
}

void AdService::Advance(engine::Runtime& runtime, float unscaledSeconds) {
    // Whatever Tick posts carries this frame's number and so waits for the next one.
    Tick(runtime, unscaledSeconds);
    // Only what was posted in earlier frames: an action posted now (by one of these, say) waits.
    const int frame = engine::Time::FrameCount();
    std::vector<Posted> due;
    std::vector<Posted> later;
    // An action posted in frame 41 is due in frame 42. Posting order is kept, and since due is a
    // local list, an action may post more without disturbing the loop. Posted functions must not
    // be empty, as calling one throws.
    for (Posted& posted : posted_)
        (posted.frame < frame ? due : later).push_back(std::move(posted));
    posted_ = std::move(later);
    for (Posted& posted : due)
        posted.action();
}

// The reference holds until the next Install or Uninstall. A default factory must return a
// service, because the result is dereferenced unchecked.
AdService& AdService::Current() {
    Installed& state = State();
    if (!state.service) {
        state.service = state.defaultFactory
                            ? state.defaultFactory()
                            : std::make_unique<HouseAdService>(HouseAdService::RunSettings());
    }
    return *state.service;
}

void AdService::Install(std::unique_ptr<AdService> service) {
    State().service = std::move(service);
}

void AdService::Uninstall() {
    State().service.reset();
}

// A service already made stays; the factory is used once none is installed.
void AdService::SetDefaultFactory(std::function<std::unique_ptr<AdService>()> factory) {
    State().defaultFactory = std::move(factory);
}

}  // namespace services
