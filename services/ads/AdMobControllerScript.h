#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "services/ads/AdService.h"

namespace Velmora {

// The game's one gateway to adverts: it keeps a banner, an interstitial and a rewarded advert
// loaded, shows the full-screen ones on request, loads a fresh one after each use and one second
// after each failed load, tells the player about failures as far as ErrorType asks, and hands an
// earned reward to the game state as RewardFlg for the asking screen to collect. It sits on the
// scene object "AdMob", which survives scene loads.
//
// Template fields: "ErrorType" (0 IGNORE, 1 IGNORE_AND_INTERNET_ERROR, 2 ALL_ERROR), "Loading" (the
// message-box template of its messages), the six "AdUnitId_…" fields, "RewardShowTimeLimit".
class AdMobControllerScript : public engine::Behaviour {
public:
    // How much of an advert failure reaches the player.
    enum class ADMOB_ERROR_TYPE : int {
        IGNORE = 0,
        IGNORE_AND_INTERNET_ERROR = 1,
        ALL_ERROR = 2,
    };
    using Listeners = std::vector<std::function<void()>>;

    AdMobControllerScript();

    void ReadFields(engine::FieldReader& fields) override;
    void OnCreate() override;
    void OnFirstFrame() override;
    void OnFrame() override;
    void OnPause(bool paused) override;
    void OnRemove() override;

    // Once per run: starts the advert network and requests all three formats.
    void Init();
    void RequestBannerAd();
    void RequestAndLoadInterstitialAd();
    void RequestAndLoadRewardedAd();
    void ShowInterstitialAd();
    // The reward arrives later, as RewardFlg of the game state.
    void ShowRewardedAd();
    void HideBannerAd();
    void DestroyBannerAd();
    void DestroyInterstitialAd();
    // Shows the advert-failure panel "PnlAdsFailed" under "Canvas", once.
    void OnAdFailedPnl();

    bool DebugSkip() const { return _debugSkip; }
    void SetDebugSkip(bool skip) { _debugSkip = skip; }
    bool InitFlg() const { return InitFlg_; }
    bool RewardShowFlg() const { return RewardShowFlg_; }
    // The message box the controller shows now, or empty.
    engine::SceneObject* MsgBox() const { return MsgBox_.Get(); }

    // What the advert network reports.
    void HandleInitCompleteAction(const services::AdServiceStatus& status);
    void BannerOnAdLoadedEvent();
    void BannerOnAdFailedToLoadEvent(const std::string& message);
    void InterstitialOnAdLoadedEvent();
    void InterstitialOnAdFailedToLoadEvent(const std::string& message);
    void OnInterstitalAdClosedEvent();
    void RewardOnAdLoadedEvent();
    void RewardOnAdFailedToLoadEvent(const std::string& message);
    void RewardOnAdFailedToShowEvent(const std::string& message);
    void OnRewardedAdClosedEvent();
    void OnUserEarnedRewardEvent(const services::AdReward& reward);

    ADMOB_ERROR_TYPE ErrorType = ADMOB_ERROR_TYPE::IGNORE;
    std::shared_ptr<services::Advert> bannerView;
    std::shared_ptr<services::Advert> interstitialAd;
    std::shared_ptr<services::Advert> rewardedAd;
    // Raised when any advert opens, closes or sends the player out of the app.
    Listeners OnAdOpeningEvent;
    Listeners OnAdClosedEvent;
    Listeners OnAdLeavingApplicationEvent;
    // Template path of the message box both kinds of controller message are made from.
    std::string Loading = "Framework/Prefab/Loading";
    std::string AdUnitId_Banner_Android;
    std::string AdUnitId_Banner_iOS;
    std::string AdUnitId_Inst_Android;
    std::string AdUnitId_Inst_iOS;
    std::string AdUnitId_Reward_Android;
    std::string AdUnitId_Reward_iOS;
    // Seconds of real time a rewarded show may go without a word from the advert before a new one
    // may be started; a show that never reports back must not block rewards for the whole run.
    float RewardShowTimeLimit = 120.0f;

    // Writes the build's six advert units into the fields.
    void UseBuildUnitIds();

    static constexpr const char* RESOURCE_ADMOB = "Framework/Prefab/AdMob";
    static constexpr const char* OBJECT_NAME = "AdMob";
    static constexpr const char* PNL_ADS_FAILED_NAME = "PnlAdsFailed";
    // A distinct failure line is written at most once in this many seconds of real time.
    static constexpr double ERROR_LINE_INTERVAL = 60.0;

private:
    services::AdRequest CreateAdRequest() const;
    void ShowErrorMsg();
    void ShowErrorOkMsg(const std::string& msg, const std::string& ok = "OK");
    void DestryMsgBox();

    const std::string& BannerUnitId() const;
    const std::string& InterstitialUnitId() const;
    const std::string& RewardedUnitId() const;
    // Wraps a handler so that it runs only while this controller lives.
    std::function<void()> WhileAlive(std::function<void(AdMobControllerScript&)> handler);
    std::function<void(const std::string&)> WhileAliveWithText(
        std::function<void(AdMobControllerScript&, const std::string&)> handler);
    static void Raise(const Listeners& listeners);
    void HandleFailedLoad(const char* prefix, const char* retryName, void (AdMobControllerScript::*retry)(),
                          const std::string& message);
    void WriteFailureLine(const std::string& line);
    void StartRewardShow();
    void EndRewardShow();
    void GrantReward();

    bool RewardShowFlg_ = false;
    engine::ObjectRef MsgBox_;
    bool _debugSkip = false;
    bool InitFlg_ = false;

    double rewardShowStartedAt_ = 0.0;
    std::map<std::string, double> failureLineWrittenAt_;
    std::function<void()> initCompleteAction_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace Velmora
