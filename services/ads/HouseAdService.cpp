/*
 * Simulates an advertising network inside the game, with a small state machine for each advert.
 * Load and Show only change an advert's state; the service's per-frame Tick then counts the waits
 * down, builds the view and moves the state on. Results go back through Report, which posts them
 * for a later frame, so a handler never runs inside the call that caused it. The service holds its
 * adverts weakly, so the caller's shared pointer keeps an advert alive, and letting go of the last
 * one also removes its view.
 */
#include "HouseAdService.h"

#include <algorithm>
#include <cmath>

#include "engine/core/BuildSettings.h"
#include "engine/core/Log.h"
#include "engine/core/Platform.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/ui/ButtonWidget.h"
#include "engine/ui/ImageWidget.h"
#include "engine/ui/TextWidget.h"

namespace services {
namespace {

// A child that is missing or has no text widget is passed over, so a view may leave out any of its
// labels.
void SetText(engine::SceneObject& view, const char* child, const std::string& text) {
    engine::SceneObject* object = view.FindChild(child);
    if (auto* label = object ? object->Get<engine::TextWidget>() : nullptr)
        label->SetText(text);
}

// Rounds up, so the count reaches 0 only when the time is really over: 4.2 gives "5", 0.1 gives
// "1", and anything below zero gives "0".
std::string WholeSeconds(float seconds) {
    return std::to_string(static_cast<int>(std::ceil(std::max(0.0f, seconds))));
}

}  // namespace

HouseAdvert::HouseAdvert(HouseAdService& service, AdFormat format, std::string unitId, AdEvents events)
    : service_(service), format_(format), unitId_(std::move(unitId)), events_(std::move(events)) {}

HouseAdvert::~HouseAdvert() {
    TakeOffScreen();
}

// The posted action holds the advert weakly and checks its state again when it runs, so an event
// already waiting is dropped if the advert is destroyed or released first. weak_from_this needs
// the advert to be owned by a shared_ptr, as Create arranges.
void HouseAdvert::Report(std::function<void(HouseAdvert&)> event) {
    std::weak_ptr<HouseAdvert> self = weak_from_this();
    service_.PostToNextFrame([self, event = std::move(event)] {
        std::shared_ptr<HouseAdvert> advert = self.lock();
        if (advert && advert->state_ != State::Destroyed)
            event(*advert);
    });
}

// An advert that is Idle, Ready or Used may load again, and the wait starts over. The request
// itself has no effect here.
void HouseAdvert::Load(const AdRequest&) {
    if (state_ == State::Destroyed || state_ == State::Showing)
        return;
    state_ = State::Loading;
    loadLeft_ = std::max(0.0f, service_.settings_.loadSeconds);
}

// The network is checked when the wait ends, not when Load was called. Both failures go back to
// Idle, from which Load can be tried again.
void HouseAdvert::FinishLoad(engine::Runtime&) {
    if (engine::Platform::Current().Reachability() == engine::NetworkReach::NotReachable) {
        state_ = State::Idle;
        Report([](HouseAdvert& advert) {
            if (advert.events_.loadFailed)
                advert.events_.loadFailed("Network error: the network is not reachable");
        });
        return;
    }
    if (!service_.RollFill()) {
        state_ = State::Idle;
        Report([](HouseAdvert& advert) {
            if (advert.events_.loadFailed)
                advert.events_.loadFailed("No fill: no house advert is available");
        });
        return;
    }
    gliderNumber_ = service_.PickGlider();
    state_ = State::Ready;
    Report([](HouseAdvert& advert) {
        if (advert.events_.loaded)
            advert.events_.loaded();
    });
}

// The reasons are tested in order and the first one is reported. A refused show leaves the state
// alone, so a Ready advert blocked by another can still be shown later.
void HouseAdvert::Show() {
    if (format_ == AdFormat::Banner)
        return;  // a banner shows itself once loaded
    std::string failure;
    if (service_.settings_.showFails)
        failure = "The house advert could not be played";
    else if (state_ != State::Ready)
        failure = "The advert has not loaded";
    else if (service_.FullScreenShowing())
        failure = "Another advert is on the screen";
    if (!failure.empty()) {
        Report([failure](HouseAdvert& advert) {
            if (advert.events_.showFailed)
                advert.events_.showFailed(failure);
        });
        return;
    }
    // The view is built by the next Tick, but the state changes now, so a second advert shown in
    // the same frame is already refused.
    state_ = State::Showing;
    rewardEarned_ = false;
    countdownLeft_ = std::max(0.0f, format_ == AdFormat::Rewarded ? service_.settings_.rewardedSeconds
                                                                  : service_.settings_.interstitialSeconds);
    Report([](HouseAdvert& advert) {
        if (advert.events_.opening)
            advert.events_.opening();
    });
}

// Ends in Used rather than Ready, so the advert must load again before another show. The state
// check makes a second tap do nothing.
void HouseAdvert::Close() {
    if (state_ != State::Showing)
        return;
    TakeOffScreen();
    state_ = State::Used;
    Report([](HouseAdvert& advert) {
        if (advert.events_.closed)
            advert.events_.closed();
    });
}

// hidden_ is never cleared, so a banner hidden while still loading reports its load but does not
// appear.
void HouseAdvert::Hide() {
    hidden_ = true;
    TakeOffScreen();
}

void HouseAdvert::Destroy() {
    TakeOffScreen();
    state_ = State::Destroyed;
}

bool HouseAdvert::OnScreen() const {
    return static_cast<bool>(view_);
}

void HouseAdvert::Tick(engine::Runtime& runtime, float unscaledSeconds) {
    switch (state_) {
        case State::Loading:
            loadLeft_ -= unscaledSeconds;
            if (loadLeft_ <= 0.0f)
                FinishLoad(runtime);
            break;
        case State::Ready:
            if (format_ == AdFormat::Banner && !hidden_ && !view_)
                PutOnScreen(runtime);
            break;
        case State::Showing:
            // The frame that builds the view takes nothing off the countdown, so a 5 second advert
            // starts at its full 5.
            if (!view_)
                PutOnScreen(runtime);
            else
                countdownLeft_ = std::max(0.0f, countdownLeft_ - unscaledSeconds);
            // The countdown stays at zero until the advert closes, so rewardEarned_ is what keeps
            // the reward from being reported again each frame.
            if (format_ == AdFormat::Rewarded && countdownLeft_ <= 0.0f && !rewardEarned_) {
                rewardEarned_ = true;
                const AdReward reward{service_.settings_.rewardType, service_.settings_.rewardAmount};
                Report([reward](HouseAdvert& advert) {
                    if (advert.events_.rewardEarned)
                        advert.events_.rewardEarned(reward);
                });
            }
            UpdateCountdownText();
            break;
        default:
            break;
    }
}

void HouseAdvert::PutOnScreen(engine::Runtime& runtime) {
    const bool banner = format_ == AdFormat::Banner;
    engine::SceneObject* view =
        runtime.Instantiate(banner ? HouseAdService::RESOURCE_BANNER : HouseAdService::RESOURCE_FULL_SCREEN);
    if (!view) {
        // Without its picture the advert cannot be seen: a full-screen one ends at once.
        if (!banner)
            Close();
        return;
    }
    runtime.KeepAcrossScenes(view);
    view_ = view;
    const std::string glider = "Icon/Player_" + std::to_string(gliderNumber_);
    if (engine::SceneObject* picture = view->FindChild(banner ? "Strip/ImgAdvert" : "ImgAdvert")) {
        if (auto* image = picture->Get<engine::ImageWidget>())
            image->SetPicture(glider);
    }
    if (banner) {
        SetText(*view, "Strip/TxtTitle", engine::build::kProductName);
        SetText(*view, "Strip/TxtCopy",
                "Glider " + std::to_string(gliderNumber_) + " is waiting in the shop");
        return;
    }
    SetText(*view, "TxtTitle", engine::build::kProductName);
    SetText(*view, "TxtCopy",
            "Glider " + std::to_string(gliderNumber_) + "\nCollect all " +
                std::to_string(HouseAdService::GLIDER_COUNT) + " gliders!");
    if (engine::SceneObject* close = view->FindChild("BtnClose")) {
        if (auto* button = close->Get<engine::ButtonWidget>()) {
            // The handler lives with the button, so it holds the advert weakly and does not
            // prolong its life.
            std::weak_ptr<HouseAdvert> self = weak_from_this();
            button->AddPointerUpHandler([self] {
                if (std::shared_ptr<HouseAdvert> advert = self.lock())
                    advert->Close();
            });
        }
    }
    UpdateCountdownText();
}

void HouseAdvert::UpdateCountdownText() {
    engine::SceneObject* view = view_.Get();
    if (!view || format_ == AdFormat::Banner)
        return;
    std::string text;
    if (format_ == AdFormat::Rewarded)
        text = countdownLeft_ > 0.0f ? "Reward in " + WholeSeconds(countdownLeft_) : "Reward earned!";
    else
        text = countdownLeft_ > 0.0f ? "Advert ends in " + WholeSeconds(countdownLeft_) : "Close to continue";
    SetText(*view, "TxtCountdown", text);
}

void HouseAdvert::TakeOffScreen() {
    if (engine::SceneObject* view = view_.Get())
        view->GetRuntime().Remove(view);
    view_ = engine::ObjectRef();
}

HouseAdService::HouseAdService(HouseAdSettings settings) : settings_(std::move(settings)) {}

HouseAdService::~HouseAdService() {
    HoldGameTime(false);
}

// One instance shared by the whole process. The constructor takes its settings by value, so
// changes made here do not reach a service that already exists.
HouseAdSettings& HouseAdService::RunSettings() {
    static HouseAdSettings settings;
    return settings;
}

void HouseAdService::Start(std::function<void(const AdServiceStatus&)> done) {
    PostToNextFrame([done] {
        if (done)
            done(AdServiceStatus{true, "house adverts"});
    });
}

std::shared_ptr<Advert> HouseAdService::Create(AdFormat format, const std::string& unitId, AdEvents events) {
    auto advert = std::make_shared<HouseAdvert>(*this, format, unitId, std::move(events));
    adverts_.push_back(advert);
    return advert;
}

// Counts an advert from its Show call, even before its view exists. The returned pointer does not
// keep the advert alive.
HouseAdvert* HouseAdService::FullScreenShowing() const {
    for (const auto& weak : adverts_) {
        std::shared_ptr<HouseAdvert> advert = weak.lock();
        if (advert && advert->format_ != AdFormat::Banner && advert->state_ == HouseAdvert::State::Showing)
            return advert.get();
    }
    return nullptr;
}

void HouseAdService::Tick(engine::Runtime& runtime, float unscaledSeconds) {
    adverts_.erase(std::remove_if(adverts_.begin(), adverts_.end(),
                                  [](const std::weak_ptr<HouseAdvert>& advert) { return advert.expired(); }),
                   adverts_.end());
    // Walks a copy, so an advert created during a tick can be added to adverts_ without breaking
    // the loop.
    for (const auto& weak : std::vector<std::weak_ptr<HouseAdvert>>(adverts_)) {
        if (std::shared_ptr<HouseAdvert> advert = weak.lock())
            advert->Tick(runtime, unscaledSeconds);
    }
    // Runs after the adverts have ticked, so a view built this frame stops game time in the same
    // frame.
    HoldGameTime(pauseWhileFullScreen_ && FullScreenOnScreen());
}

bool HouseAdService::FullScreenOnScreen() const {
    const HouseAdvert* advert = FullScreenShowing();
    return advert && advert->OnScreen();
}

// Acts only on a change. Without the early return, a second held frame would save the scale 0 over
// the original 1, and the release would leave the game frozen.
void HouseAdService::HoldGameTime(bool hold) {
    if (hold == holdingGameTime_)
        return;
    holdingGameTime_ = hold;
    if (hold) {
        scaleBeforeHold_ = engine::Time::Scale();
        engine::Time::SetScale(0.0f);
    } else {
        engine::Time::SetScale(scaleBeforeHold_);
    }
}

bool HouseAdService::RollFill() {
    if (settings_.fill >= 1.0f)
        return true;
    if (settings_.fill <= 0.0f)
        return false;
    return std::uniform_real_distribution<float>(0.0f, 1.0f)(random_) < settings_.fill;
}

// Both ends are included, so the number runs from 1 to 36 and completes the picture's name, as in
// "Icon/Player_36".
int HouseAdService::PickGlider() {
    return std::uniform_int_distribution<int>(1, GLIDER_COUNT)(random_);
}

}  // namespace services
