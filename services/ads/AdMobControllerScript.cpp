/*
 * Keeps three adverts loaded and turns their events into retries, messages and rewards. Init
 * requests all of them; a failed load is logged, tried again a second later and, depending on
 * ErrorType, shown in a message box that the next successful load removes. Closing a full-screen
 * advert requests its successor. RewardShowFlg_ marks a rewarded show and blocks a second one
 * until an event, a failed start, the time limit or a return to the app clears it. Handlers given
 * to the adverts first check that the controller still lives.
 */
#include "AdMobControllerScript.h"

#include <cmath>
#include <cstdio>

#include "engine/core/Log.h"
#include "engine/core/Platform.h"
#include "engine/ui/TextWidget.h"
#include "framework/GlobalDataScript.h"
#include "framework/LanguageScript.h"
#include "framework/MsgboxScript.h"
#include "services/ads/AdServicePump.h"
#include "services/ads/AdSettings.h"

namespace Velmora {
namespace {

using services::AdService;

// "10", "2.5", "0.125": the amount as a plain decimal number, never in exponent form.
std::string PlainDecimal(double value) {
    // NaN and infinity have no decimal form, so they read as zero.
    if (!std::isfinite(value))
        return "0";
    char text[64];
    std::snprintf(text, sizeof text, "%.6f", value);
    std::string plain = text;
    // Strips the padding of the six fixed decimals: 2.5 prints as 2.500000 and ends as 2.5. The
    // loop stops at the point, so 10.000000 keeps the zero of its ten, and the bare point goes
    // next.
    while (!plain.empty() && plain.back() == '0')
        plain.pop_back();
    if (!plain.empty() && plain.back() == '.')
        plain.pop_back();
    // A tiny negative such as -0.0000001 prints as -0.000000 and is trimmed to -0, so the sign is
    // dropped here.
    return plain == "-0" ? "0" : plain;
}

}  // namespace

// The build's units go in at construction, before ReadFields, so a template can still replace
// them.
AdMobControllerScript::AdMobControllerScript() {
    UseBuildUnitIds();
}

void AdMobControllerScript::UseBuildUnitIds() {
    const services::AdUnitIds ids = services::AdSettings::BuildUnitIds();
    AdUnitId_Banner_Android = ids.bannerAndroid;
    AdUnitId_Banner_iOS = ids.bannerIos;
    AdUnitId_Inst_Android = ids.interstitialAndroid;
    AdUnitId_Inst_iOS = ids.interstitialIos;
    AdUnitId_Reward_Android = ids.rewardedAndroid;
    AdUnitId_Reward_iOS = ids.rewardedIos;
}

void AdMobControllerScript::ReadFields(engine::FieldReader& fields) {
    // Read as a plain int so that the range is checked before the cast: a 3 is logged and becomes
    // 0.
    int errorType = static_cast<int>(ErrorType);
    fields.Read("ErrorType", errorType);
    if (errorType < 0 || errorType > static_cast<int>(ADMOB_ERROR_TYPE::ALL_ERROR)) {
        engine::Log::Error("AdMobControllerScript: ErrorType " + std::to_string(errorType) +
                           " is not 0, 1 or 2; using 0 (IGNORE)");
        errorType = 0;
    }
    ErrorType = static_cast<ADMOB_ERROR_TYPE>(errorType);
    fields.Read("Loading", Loading);
    fields.Read("AdUnitId_Banner_Android", AdUnitId_Banner_Android);
    fields.Read("AdUnitId_Banner_iOS", AdUnitId_Banner_iOS);
    fields.Read("AdUnitId_Inst_Android", AdUnitId_Inst_Android);
    fields.Read("AdUnitId_Inst_iOS", AdUnitId_Inst_iOS);
    fields.Read("AdUnitId_Reward_Android", AdUnitId_Reward_Android);
    fields.Read("AdUnitId_Reward_iOS", AdUnitId_Reward_iOS);
    fields.Read("RewardShowTimeLimit", RewardShowTimeLimit);
}

void AdMobControllerScript::OnCreate() {
    // The advert network's events reach the game through the runtime's frame.
    World().GetService<services::AdServicePump>();
}

void AdMobControllerScript::OnFirstFrame() {
    if (!InitFlg_)
        World().KeepAcrossScenes(Object());
}

void AdMobControllerScript::OnFrame() {
    // Real time is used, so slowing the game does not stretch the limit. With a show started at
    // 300 s and a limit of 120 s, the flag falls on the first frame after 420 s.
    if (RewardShowFlg_ && engine::Time::UnscaledNow() - rewardShowStartedAt_ > RewardShowTimeLimit) {
        engine::Log::Error("ShowRewardedAd: the rewarded advert has not reported back for " +
                           PlainDecimal(RewardShowTimeLimit) + " s; a new one may be shown");
        RewardShowFlg_ = false;
        // The silent advert was used up by its show: load the next one now.
        RequestAndLoadRewardedAd();
    }
}

void AdMobControllerScript::OnPause(bool paused) {
    // Back in the app, a show that is still marked running has lost its events (the advert was
    // closed while the game could not hear it): let the next press start a new one.
    if (!paused && RewardShowFlg_) {
        engine::Log::Info("ShowRewardedAd: the app resumed during a rewarded show; a new one may be shown");
        RewardShowFlg_ = false;
    }
}

// The alive flag falls first, so an event that arrives during or after the Destroy calls finds its
// handler disabled.
void AdMobControllerScript::OnRemove() {
    *alive_ = false;
    if (bannerView)
        bannerView->Destroy();
    if (interstitialAd)
        interstitialAd->Destroy();
}

// The handler is guarded twice: lock fails once the controller is destroyed, and the false set by
// OnRemove covers the time in which it is removed but still in memory. Only after both tests is
// the captured this used. The lambda must hold a weak pointer, because a shared one would let the
// lock succeed even after destruction.
std::function<void()> AdMobControllerScript::WhileAlive(std::function<void(AdMobControllerScript&)> handler) {
    std::weak_ptr<bool> alive = alive_;
    return [this, alive, handler = std::move(handler)] {
        std::shared_ptr<bool> living = alive.lock();
        if (living && *living)
            handler(*this);
    };
}

std::function<void(const std::string&)> AdMobControllerScript::WhileAliveWithText(
    std::function<void(AdMobControllerScript&, const std::string&)> handler) {
    std::weak_ptr<bool> alive = alive_;
    return [this, alive, handler = std::move(handler)](const std::string& text) {
        std::shared_ptr<bool> living = alive.lock();
        if (living && *living)
            handler(*this, text);
    };
}

void AdMobControllerScript::Raise(const Listeners& listeners) {
    // Walks a copy, because a listener may add or remove listeners while it runs, which could
    // invalidate the iterators of the original.
    for (const auto& listener : Listeners(listeners)) {
        if (listener)
            listener();
    }
}

// Read at each banner request, so a changed field takes effect with the next banner.
const std::string& AdMobControllerScript::BannerUnitId() const {
    return services::AdSettings::UsesIosUnits() ? AdUnitId_Banner_iOS : AdUnitId_Banner_Android;
}

const std::string& AdMobControllerScript::InterstitialUnitId() const {
    return services::AdSettings::UsesIosUnits() ? AdUnitId_Inst_iOS : AdUnitId_Inst_Android;
}

const std::string& AdMobControllerScript::RewardedUnitId() const {
    return services::AdSettings::UsesIosUnits() ? AdUnitId_Reward_iOS : AdUnitId_Reward_Android;
}

void AdMobControllerScript::Init() {
    if (InitFlg_)
        return;
    // A caller that wants adverts skipped has to set DebugSkip after Init, because this line
    // clears it.
    _debugSkip = false;
    AdService& service = AdService::Current();
    service.SetPauseWhileFullScreen(true);
    service.SetChildAudience(services::ChildAudience::Unspecified);
    std::weak_ptr<bool> alive = alive_;
    service.Start([this, alive](const services::AdServiceStatus& status) {
        std::shared_ptr<bool> living = alive.lock();
        if (living && *living)
            HandleInitCompleteAction(status);
    });
    // The requests do not wait for Start to report; a load that fails this early is tried again
    // through HandleFailedLoad.
    RequestBannerAd();
    RequestAndLoadInterstitialAd();
    RequestAndLoadRewardedAd();
    InitFlg_ = true;
}

// The status is not looked at. The action is posted rather than called, so a report in frame 50
// runs it in frame 51.
void AdMobControllerScript::HandleInitCompleteAction(const services::AdServiceStatus&) {
    if (!initCompleteAction_)
        initCompleteAction_ = [] { engine::Log::Info("AdMob Initialization complete"); };
    AdService::Current().PostToNextFrame(initCompleteAction_);
}

services::AdRequest AdMobControllerScript::CreateAdRequest() const {
    services::AdRequest request;
    request.childDirected = false;
    return request;
}

void AdMobControllerScript::RequestBannerAd() {
    engine::Log::Info("Requesting Banner Ad");
    // A banner shows itself once loaded, so the old one must go first or both could be on screen.
    if (bannerView)
        bannerView->Destroy();
    services::AdEvents events;
    events.loaded = WhileAlive([](AdMobControllerScript& c) { c.BannerOnAdLoadedEvent(); });
    events.loadFailed = WhileAliveWithText(
        [](AdMobControllerScript& c, const std::string& message) { c.BannerOnAdFailedToLoadEvent(message); });
    events.opening = WhileAlive([](AdMobControllerScript& c) { Raise(c.OnAdOpeningEvent); });
    events.closed = WhileAlive([](AdMobControllerScript& c) { Raise(c.OnAdClosedEvent); });
    events.leavingApplication =
        WhileAlive([](AdMobControllerScript& c) { Raise(c.OnAdLeavingApplicationEvent); });
    bannerView = AdService::Current().CreateBanner(BannerUnitId(), std::move(events));
    if (bannerView)
        bannerView->Load(CreateAdRequest());
}

void AdMobControllerScript::RequestAndLoadInterstitialAd() {
    engine::Log::Info("Requesting Interstitial Ad.");
    if (interstitialAd)
        interstitialAd->Destroy();
    services::AdEvents events;
    events.loaded = WhileAlive([](AdMobControllerScript& c) { c.InterstitialOnAdLoadedEvent(); });
    events.loadFailed = WhileAliveWithText([](AdMobControllerScript& c, const std::string& message) {
        c.InterstitialOnAdFailedToLoadEvent(message);
    });
    events.opening = WhileAlive([](AdMobControllerScript& c) { Raise(c.OnAdOpeningEvent); });
    events.closed = WhileAlive([](AdMobControllerScript& c) { c.OnInterstitalAdClosedEvent(); });
    events.leavingApplication =
        WhileAlive([](AdMobControllerScript& c) { Raise(c.OnAdLeavingApplicationEvent); });
    interstitialAd = AdService::Current().CreateInterstitial(InterstitialUnitId(), std::move(events));
    if (interstitialAd)
        interstitialAd->Load(CreateAdRequest());
}

void AdMobControllerScript::RequestAndLoadRewardedAd() {
    engine::Log::Info("Requesting Rewarded Ad.");
    services::AdEvents events;
    events.loaded = WhileAlive([](AdMobControllerScript& c) { c.RewardOnAdLoadedEvent(); });
    events.loadFailed = WhileAliveWithText(
        [](AdMobControllerScript& c, const std::string& message) { c.RewardOnAdFailedToLoadEvent(message); });
    events.opening = WhileAlive([](AdMobControllerScript& c) { Raise(c.OnAdOpeningEvent); });
    events.showFailed = WhileAliveWithText(
        [](AdMobControllerScript& c, const std::string& message) { c.RewardOnAdFailedToShowEvent(message); });
    events.closed = WhileAlive([](AdMobControllerScript& c) { c.OnRewardedAdClosedEvent(); });
    std::weak_ptr<bool> alive = alive_;
    // Written out by hand, as neither wrapper passes an AdReward; the test is the same as in
    // WhileAlive.
    events.rewardEarned = [this, alive](const services::AdReward& reward) {
        std::shared_ptr<bool> living = alive.lock();
        if (living && *living)
            OnUserEarnedRewardEvent(reward);
    };
    // The previous rewarded advert is dropped, not destroyed.
    rewardedAd = AdService::Current().CreateRewarded(RewardedUnitId(), std::move(events));
    if (rewardedAd)
        rewardedAd->Load(CreateAdRequest());
}

// MsgBox_ is shared by the three formats, so a load of any of them takes down the open box,
// whichever failure put it up.
void AdMobControllerScript::BannerOnAdLoadedEvent() {
    DestryMsgBox();
}

void AdMobControllerScript::InterstitialOnAdLoadedEvent() {
    DestryMsgBox();
}

void AdMobControllerScript::RewardOnAdLoadedEvent() {
    DestryMsgBox();
}

void AdMobControllerScript::WriteFailureLine(const std::string& line) {
    // Retries come every second for as long as the failure lasts; the log says it once a minute.
    const double now = engine::Time::UnscaledNow();
    // The key is the whole line, so different messages have separate intervals. A line written at
    // 100 s is dropped until 160 s. A dropped line leaves the stored time alone; otherwise retries
    // every second would keep pushing it on and the line would stay silent.
    auto written = failureLineWrittenAt_.find(line);
    if (written != failureLineWrittenAt_.end() && now - written->second < ERROR_LINE_INTERVAL)
        return;
    failureLineWrittenAt_[line] = now;
    engine::Log::Error(line);
}

// Common path of the three load failures: log, plan the retry, then perhaps tell the player. The
// member pointer names the request method to run again, which builds a new advert instead of
// reusing the failed one.
void AdMobControllerScript::HandleFailedLoad(const char* prefix, const char* retryName,
                                             void (AdMobControllerScript::*retry)(),
                                             const std::string& message) {
    WriteFailureLine(prefix + message);
    // Scheduled before ErrorType is looked at, so that loading goes on in the silent mode too.
    Schedule(retryName, 1.0f, [this, retry] { (this->*retry)(); });
    if (ErrorType == ADMOB_ERROR_TYPE::IGNORE)
        return;
    // Without a connection the box gets no OK handler and goes away when a load succeeds;
    // otherwise it shows the advert's own message, which the player can dismiss.
    if (engine::Platform::Current().Reachability() == engine::NetworkReach::NotReachable)
        ShowErrorMsg();
    else
        ShowErrorOkMsg(message, "OK");
}

void AdMobControllerScript::BannerOnAdFailedToLoadEvent(const std::string& message) {
    HandleFailedLoad("BannerOnAdFailedToLoadEvent: ", "RequestBannerAd",
                     &AdMobControllerScript::RequestBannerAd, message);
}

void AdMobControllerScript::InterstitialOnAdFailedToLoadEvent(const std::string& message) {
    HandleFailedLoad("InterstitialOnAdFailedToLoadEvent: ", "RequestAndLoadInterstitialAd",
                     &AdMobControllerScript::RequestAndLoadInterstitialAd, message);
}

void AdMobControllerScript::RewardOnAdFailedToLoadEvent(const std::string& message) {
    HandleFailedLoad("RewardOnAdFailedToLoadEvent: ", "RequestAndLoadRewardedAd",
                     &AdMobControllerScript::RequestAndLoadRewardedAd, message);
}

void AdMobControllerScript::ShowInterstitialAd() {
    if (_debugSkip) {
        engine::Log::Info("ShowInterstitialAd : debug skip");
        return;
    }
    if (interstitialAd && interstitialAd->IsLoaded()) {
        interstitialAd->Show();
        return;
    }
    engine::Log::Error("ShowInterstitialAd : not loaded");
    if (ErrorType == ADMOB_ERROR_TYPE::ALL_ERROR)
        ShowErrorOkMsg("ShowInterstitialAd : not loaded", "OK");
}

void AdMobControllerScript::OnInterstitalAdClosedEvent() {
    engine::Log::Info("OnInterstitalAdClosedEvent");
    RequestAndLoadInterstitialAd();
}

void AdMobControllerScript::StartRewardShow() {
    RewardShowFlg_ = true;
    rewardShowStartedAt_ = engine::Time::UnscaledNow();
}

void AdMobControllerScript::EndRewardShow() {
    RewardShowFlg_ = false;
}

void AdMobControllerScript::GrantReward() {
    GlobalDataScript::SetRewardFlg(true);
}

// A call either settles the show before it returns or leaves it open for a running advert. An open
// show is ended by the closed, earned or showFailed event, by the limit in OnFrame or by OnPause;
// until then further calls return at once.
void AdMobControllerScript::ShowRewardedAd() {
    if (RewardShowFlg_)
        return;
    StartRewardShow();
    if (_debugSkip) {
        GrantReward();
        EndRewardShow();
        engine::Log::Info("ShowRewardedAd : debug skip");
        return;
    }
    if (rewardedAd && rewardedAd->IsLoaded()) {
        rewardedAd->Show();
        return;
    }
    engine::Log::Error("ShowRewardedAd: no loaded");
    if (ErrorType == ADMOB_ERROR_TYPE::ALL_ERROR) {
        EndRewardShow();
        ShowErrorOkMsg("ShowRewardedAd: no loaded", "OK");
    } else {
        // Outside ALL_ERROR a missing advert does not cost the player the reward: it is granted
        // without a show.
        GrantReward();
        EndRewardShow();
    }
}

// Settles the show as ShowRewardedAd settles a missing advert: a message in ALL_ERROR, the reward
// in the other modes.
void AdMobControllerScript::RewardOnAdFailedToShowEvent(const std::string& message) {
    engine::Log::Error("RewardOnAdFailedToShowEvent: " + message);
    if (ErrorType == ADMOB_ERROR_TYPE::ALL_ERROR) {
        EndRewardShow();
        ShowErrorOkMsg(message, "OK");
    } else {
        GrantReward();
        EndRewardShow();
    }
}

// Closing before the reward is earned ends the show without granting anything. If the reward came
// first, the flag is already down and clearing it again changes nothing.
void AdMobControllerScript::OnRewardedAdClosedEvent() {
    engine::Log::Info("OnRewardedAdClosedEvent");
    EndRewardShow();
    RequestAndLoadRewardedAd();
}

// Amount and type go to the log alone; whatever they say, the same flag is set.
void AdMobControllerScript::OnUserEarnedRewardEvent(const services::AdReward& reward) {
    engine::Log::Info("OnUserEarnedRewardEvent: amount=" + PlainDecimal(reward.amount) +
                      ", type=" + reward.type);
    GrantReward();
    EndRewardShow();
}

void AdMobControllerScript::ShowErrorMsg() {
    // Failures can repeat every second, and without this test each retry would stack another box.
    // The first message therefore stays until its box is removed.
    if (MsgBox_)
        return;
    MsgboxScript* box = MsgboxScript::Create(World(), Loading);
    if (!box)
        return;
    MsgBox_ = box->Object();
    box->MsgOnlyInit(LanguageScript::GetStr(LanguageScript::eDISPLAY_NO::LOADING_MESSAGE));
}

void AdMobControllerScript::ShowErrorOkMsg(const std::string& msg, const std::string& ok) {
    if (MsgBox_)
        return;
    MsgboxScript* box = MsgboxScript::Create(World(), Loading);
    if (!box)
        return;
    MsgBox_ = box->Object();
    box->MsgOkInit(msg, ok);
    // Wrapped because the box is an object of its own and its button could be pressed after the
    // controller is gone.
    box->AddOkHandler(WhileAlive([](AdMobControllerScript& c) { c.DestryMsgBox(); }));
}

void AdMobControllerScript::DestryMsgBox() {
    if (engine::SceneObject* box = MsgBox_.Get())
        Remove(box);
    // Cleared even when the box was already gone, so that the next message can be shown.
    MsgBox_ = engine::ObjectRef();
}

void AdMobControllerScript::HideBannerAd() {
    if (bannerView)
        bannerView->Hide();
}

// The pointer is kept, so RequestBannerAd or OnRemove calls Destroy on the same advert again; an
// Advert has to accept that.
void AdMobControllerScript::DestroyBannerAd() {
    if (bannerView)
        bannerView->Destroy();
}

void AdMobControllerScript::DestroyInterstitialAd() {
    if (interstitialAd)
        interstitialAd->Destroy();
}

void AdMobControllerScript::OnAdFailedPnl() {
    // The panel's name is the guard against a second one, which is why SetName below must run on
    // each new panel.
    if (FindByName(PNL_ADS_FAILED_NAME))
        return;
    engine::SceneObject* canvas = FindByName(MsgboxScript::CANVAS_NAME);
    if (!canvas) {
        engine::Log::Error(std::string("OnAdFailedPnl: this scene has no ") + MsgboxScript::CANVAS_NAME +
                           "; the advert-failure panel is not shown");
        return;
    }
    engine::SceneObject* panel = Instantiate(GlobalDataScript::RESOURCE_PNL_ADS_FAILED, canvas);
    if (!panel)
        return;
    panel->SetName(PNL_ADS_FAILED_NAME);
    if (auto* label = panel->GetInChildren<engine::TextWidget>(/*includeHidden=*/true))
        label->SetText(LanguageScript::GetStr(LanguageScript::eDISPLAY_NO::ADS_FAILED));
}

}  // namespace Velmora
