// The advert controller on the scripted advert network: start-up, the three error modes against
// every kind of failure, retries and their log lines, the reward handshake, the controller's
// messages, the failure panel, and what its removal releases.

#include <string>
#include <vector>

#include "AdFixture.h"
#include "engine/ui/ButtonWidget.h"
#include "engine/ui/TextWidget.h"
#include "framework/MsgboxScript.h"

using engine::LogLevel;
using services::AdFormat;
using Velmora::AdMobControllerScript;
using Velmora::GlobalDataScript;
using Velmora::LanguageScript;
using Mode = Velmora::AdMobControllerScript::ADMOB_ERROR_TYPE;
using RewardId = Velmora::GlobalDataScript::E_REWARD_ID;

namespace {

class AdMobControllerScriptTest : public ad_test::AdFixture {
protected:
    // A started controller whose three formats have loaded.
    AdMobControllerScript* StartLoaded(Mode mode = Mode::IGNORE) {
        // Init() only sends the requests, and the network answers at a later frame. The two frames
        // let the loads arrive; without them a show would take the not-ready path.
        MakeController(mode);
        controller_->Init();
        Play(2);
        return controller_;
    }
    // Taken from the language table, so the checks follow the wording in use.
    std::string LoadingText() { return LanguageScript::GetStr(LanguageScript::eDISPLAY_NO::LOADING_MESSAGE); }
};

TEST_F(AdMobControllerScriptTest, InitStartsTheNetworkAndRequestsTheThreeFormatsOnce) {
    MakeController();
    // Switched on beforehand so that the check below can see Init() switch it off.
    controller_->SetDebugSkip(true);
    controller_->Init();
    EXPECT_FALSE(controller_->DebugSkip());
    EXPECT_TRUE(controller_->InitFlg());
    // The whole list is compared, so order counts: both settings are made before the start, and
    // each format is created before it is loaded. An additional call would fail the test too.
    EXPECT_EQ(
        network_->Calls(),
        (std::vector<std::string>{"pause while full screen on", "child audience", "start",
                                  "create banner house-test/banner/android", "load banner",
                                  "create interstitial house-test/interstitial/android", "load interstitial",
                                  "create rewarded house-test/rewarded/android", "load rewarded"}));
    EXPECT_EQ(network_->Audience(), services::ChildAudience::Unspecified);
    EXPECT_FALSE(Latest(AdFormat::Banner)->LastRequest().childDirected);
    EXPECT_TRUE(log_.Contains(LogLevel::Info, "Requesting Banner Ad"));
    EXPECT_TRUE(log_.Contains(LogLevel::Info, "Requesting Interstitial Ad."));
    EXPECT_TRUE(log_.Contains(LogLevel::Info, "Requesting Rewarded Ad."));
    EXPECT_FALSE(log_.Contains(LogLevel::Info, "AdMob Initialization complete")) << "never inside the call";

    Play(2);
    EXPECT_FALSE(log_.Contains(LogLevel::Info, "AdMob Initialization complete"))
        << "the network reports at a later frame, and the line is posted to the frame after that";
    Play(2);
    EXPECT_EQ(log_.Count(LogLevel::Info, "AdMob Initialization complete"), 1);

    // Changing the flag and emptying the call list gives a second Init() something to disturb, so
    // its doing nothing becomes visible.
    controller_->SetDebugSkip(true);
    network_->ClearCalls();
    controller_->Init();
    EXPECT_TRUE(controller_->DebugSkip()) << "a second Init changes nothing";
    EXPECT_TRUE(network_->Calls().empty());
}

TEST_F(AdMobControllerScriptTest, DebugSkipPaysAtOnceAndSkipsInterstitials) {
    StartLoaded();
    controller_->SetDebugSkip(true);
    // A reward is collected under the purpose set here. The check with CLEAR_BONUS must fail
    // without using the reward up, because the SKIP check after it still has to succeed, once.
    GlobalDataScript::SetRewardID(RewardId::SKIP);
    controller_->ShowRewardedAd();
    EXPECT_TRUE(GlobalDataScript::RewardFlg()) << "granted inside the call";
    EXPECT_FALSE(controller_->RewardShowFlg());
    EXPECT_TRUE(log_.Contains(LogLevel::Info, "ShowRewardedAd : debug skip"));
    EXPECT_FALSE(GlobalDataScript::CheckRewardFlg(RewardId::CLEAR_BONUS))
        << "another purpose does not collect it";
    EXPECT_TRUE(GlobalDataScript::CheckRewardFlg(RewardId::SKIP));
    EXPECT_FALSE(GlobalDataScript::CheckRewardFlg(RewardId::SKIP)) << "true once";

    controller_->ShowInterstitialAd();
    EXPECT_TRUE(log_.Contains(LogLevel::Info, "ShowInterstitialAd : debug skip"));
    // Both counts at zero show that debug skip ends the call before the network is asked to show
    // anything.
    EXPECT_EQ(network_->CountCalls("show interstitial"), 0);
    EXPECT_EQ(network_->CountCalls("show rewarded"), 0);
}

TEST_F(AdMobControllerScriptTest, ARewardedAdvertWatchedToTheEndPaysAndTheNextOneLoadsAtOnce) {
    StartLoaded();
    controller_->ShowRewardedAd();
    EXPECT_EQ(network_->CountCalls("show rewarded"), 1);
    EXPECT_TRUE(controller_->RewardShowFlg());

    // The log is emptied so that the second press can be shown to leave no line, not even an
    // error.
    log_.Clear();
    controller_->ShowRewardedAd();
    EXPECT_EQ(network_->CountCalls("show rewarded"), 1) << "a second press while one runs is ignored";
    EXPECT_TRUE(log_.Lines().empty());
    EXPECT_FALSE(GlobalDataScript::RewardFlg());

    // The amount is fractional and passed in explicitly, so the log line below shows that 2.5
    // arrives without being rounded.
    Latest(AdFormat::Rewarded)->WatchToEnd({"coins", 2.5});
    EXPECT_FALSE(GlobalDataScript::RewardFlg()) << "events arrive at a later frame";
    Play(2);
    EXPECT_TRUE(GlobalDataScript::RewardFlg());
    EXPECT_TRUE(log_.Contains(LogLevel::Info, "OnUserEarnedRewardEvent: amount=2.5, type=coins"));
    EXPECT_TRUE(log_.Contains(LogLevel::Info, "OnRewardedAdClosedEvent"));
    EXPECT_FALSE(controller_->RewardShowFlg());
    // Two means the advert from Init() plus its replacement. The same counting is used for the
    // other formats in this file.
    EXPECT_EQ(network_->Created(AdFormat::Rewarded), 2) << "closing requests the next one at once";
}

TEST_F(AdMobControllerScriptTest, ARewardedAdvertClosedEarlyPaysNothingAndFreesTheButton) {
    StartLoaded();
    controller_->ShowRewardedAd();
    Latest(AdFormat::Rewarded)->CloseEarly();
    Play(2);
    // The close event alone clears the showing flag; the reward needs its own event, which an
    // early close does not send.
    EXPECT_FALSE(GlobalDataScript::RewardFlg());
    EXPECT_FALSE(controller_->RewardShowFlg());
    EXPECT_FALSE(log_.Contains(LogLevel::Info, "OnUserEarnedRewardEvent: amount=10, type=coins"));
    EXPECT_EQ(network_->Created(AdFormat::Rewarded), 2);
    // These frames are for the replacement's load. Pressing sooner would find no loaded advert.
    Play(2);
    controller_->ShowRewardedAd();
    EXPECT_EQ(network_->CountCalls("show rewarded"), 2) << "the fresh advert can be shown";
}

TEST_F(AdMobControllerScriptTest, ClosingAnInterstitialRequestsTheNextOneAtOnce) {
    StartLoaded();
    controller_->ShowInterstitialAd();
    EXPECT_EQ(network_->CountCalls("show interstitial"), 1);
    // Held before the advert is closed, because Latest() returns the replacement once that has
    // been created.
    services::ScriptedAdvert* shown = Latest(AdFormat::Interstitial);
    shown->WatchToEnd();
    Play(2);
    EXPECT_TRUE(log_.Contains(LogLevel::Info, "OnInterstitalAdClosedEvent"));
    EXPECT_EQ(network_->Created(AdFormat::Interstitial), 2);
    EXPECT_EQ(network_->CountCalls("destroy interstitial"), 1) << "the used one is released";
}

TEST_F(AdMobControllerScriptTest, OpeningAndLeavingTheAppReachTheListeners) {
    StartLoaded();
    int opened = 0;
    int left = 0;
    int closed = 0;
    controller_->OnAdOpeningEvent.push_back([&opened] { ++opened; });
    controller_->OnAdLeavingApplicationEvent.push_back([&left] { ++left; });
    controller_->OnAdClosedEvent.push_back([&closed] { ++closed; });
    // The two events come from different formats, the opening from the rewarded advert and the
    // leaving from the banner, so the listeners are shared by the formats. The rewarded advert is
    // still open at the end, hence no closed event.
    controller_->ShowRewardedAd();
    Latest(AdFormat::Banner)->LeaveApplication();
    Play(2);
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(left, 1);
    EXPECT_EQ(closed, 0);
}

// One kind of failure, met in one error mode.
enum class Failure {
    BannerLoad,
    InterstitialLoad,
    RewardedLoad,
    // The two not-ready kinds are shows requested with no loaded advert. In RewardedShow the
    // advert has loaded and the show itself fails.
    InterstitialNotReady,
    RewardedNotReady,
    RewardedShow
};
// LoadingOnly is a box without buttons, which the player cannot dismiss; Ok is a box with the OK
// button alone.
enum class Message { None, LoadingOnly, Ok };

// One row of the table: mode, failure and offline describe the situation, and the remaining fields
// say what must be logged, shown and paid.
struct FailureCase {
    std::string name;
    Mode mode;
    Failure failure;
    // Varied only for the load failures; the rows for shows are all built with false.
    bool offline;
    std::string errorLine;
    Message message;
    std::string boxMessage;  // for the OK box
    bool rewarded;           // for the rewarded failures: whether the reward is granted
};

// GoogleTest finds this by its name and signature and uses it to print a failing parameter as its
// case name instead of raw bytes.
void PrintTo(const FailureCase& c, std::ostream* out) {
    *out << c.name;
}

// Builds every combination in use: 3 modes, each with 3 load failures both online and offline plus
// 3 show failures, which makes 3 * (3 * 2 + 3) = 27 cases.
std::vector<FailureCase> FailureTable() {
    const struct {
        const char* name;
        Mode mode;
    } modes[] = {{"Ignore", Mode::IGNORE},
                 {"IgnoreAndInternet", Mode::IGNORE_AND_INTERNET_ERROR},
                 {"AllError", Mode::ALL_ERROR}};
    const struct {
        const char* name;
        Failure failure;
        // The prefix goes to the log only. A failed banner load logs "BannerOnAdFailedToLoadEvent:
        // No fill", while the box says just "No fill".
        const char* prefix;
    } loads[] = {{"BannerLoad", Failure::BannerLoad, "BannerOnAdFailedToLoadEvent: "},
                 {"InterstitialLoad", Failure::InterstitialLoad, "InterstitialOnAdFailedToLoadEvent: "},
                 {"RewardedLoad", Failure::RewardedLoad, "RewardOnAdFailedToLoadEvent: "}};
    std::vector<FailureCase> cases;
    for (const auto& m : modes) {
        // Load failures are told to the player in two of the modes, failures to show only in
        // ALL_ERROR; these two flags keep that difference.
        const bool tells = m.mode != Mode::IGNORE;
        const bool all = m.mode == Mode::ALL_ERROR;
        for (const auto& load : loads) {
            for (bool offline : {false, true}) {
                // The name joins mode, failure and connection, as in "AllErrorBannerLoadOffline".
                // In a mode that tells, being offline picks the loading box and being online the
                // OK box, so IGNORE_AND_INTERNET_ERROR shows "No fill" with OK when the connection
                // is up. A failed load never pays.
                cases.push_back({std::string(m.name) + load.name + (offline ? "Offline" : "Online"), m.mode,
                                 load.failure, offline, std::string(load.prefix) + "No fill",
                                 !tells    ? Message::None
                                 : offline ? Message::LoadingOnly
                                           : Message::Ok,
                                 "No fill", false});
            }
        }
        // For a show that is not ready the box repeats the complete log line, unlike the load
        // failures, which drop the prefix.
        cases.push_back({std::string(m.name) + "InterstitialNotReady", m.mode, Failure::InterstitialNotReady,
                         false, "ShowInterstitialAd : not loaded", all ? Message::Ok : Message::None,
                         "ShowInterstitialAd : not loaded", false});
        // The last field is the negation of all: the two quieter modes grant the reward although
        // no advert ran, while ALL_ERROR shows the box and pays nothing.
        cases.push_back({std::string(m.name) + "RewardedNotReady", m.mode, Failure::RewardedNotReady, false,
                         "ShowRewardedAd: no loaded", all ? Message::Ok : Message::None,
                         "ShowRewardedAd: no loaded", !all});
        cases.push_back({std::string(m.name) + "RewardedShow", m.mode, Failure::RewardedShow, false,
                         "RewardOnAdFailedToShowEvent: The advert could not be shown",
                         all ? Message::Ok : Message::None, "The advert could not be shown", !all});
    }
    return cases;
}

class AdFailureTest : public AdMobControllerScriptTest, public ::testing::WithParamInterface<FailureCase> {
protected:
    // The default branch takes the three rewarded kinds, so a new kind for another format needs a
    // case of its own here.
    static AdFormat FormatOf(Failure failure) {
        switch (failure) {
            case Failure::BannerLoad:
                return AdFormat::Banner;
            case Failure::InterstitialLoad:
            case Failure::InterstitialNotReady:
                return AdFormat::Interstitial;
            default:
                return AdFormat::Rewarded;
        }
    }
    // Separates the failures that are retried after a second from those of a show, which the end
    // of the test treats differently.
    static bool IsLoadFailure(Failure failure) {
        return failure == Failure::BannerLoad || failure == Failure::InterstitialLoad ||
               failure == Failure::RewardedLoad;
    }
};

TEST_P(AdFailureTest, TheErrorModeDecidesWhatTheFailureShowsAndPays) {
    const FailureCase& c = GetParam();
    const AdFormat format = FormatOf(c.failure);
    // Set before the start and left alone, so the connection is already in its final state when
    // the failure under test is reported.
    platform_->SetReachability(c.offline ? engine::NetworkReach::NotReachable
                                         : engine::NetworkReach::ViaCarrier);
    // Started quietly: the formats that are to be not ready fail their loads without a message,
    // and the others load, so that no load of theirs takes the message under test away.
    MakeController(Mode::IGNORE);
    if (c.failure == Failure::InterstitialNotReady || c.failure == Failure::RewardedNotReady)
        network_->For(format).loadSucceeds = false;
    // Only the show is made to fail; the load still succeeds, which is what gets this case past
    // the not-ready check.
    if (c.failure == Failure::RewardedShow)
        network_->For(format).showSucceeds = false;
    controller_->Init();
    // Three frames bring in the start-up loads but stay far below the one-second retry, so a
    // format that failed is still not ready when it is shown below.
    Play(3);
    // The mode under test takes over only after the quiet start, and the log is emptied so that
    // the error line found later belongs to the failure provoked below.
    controller_->ErrorType = c.mode;
    log_.Clear();

    switch (c.failure) {
        case Failure::BannerLoad:
            // The banner has already loaded once during the start, so this affects only the
            // request on the next line. The other two load cases work the same way.
            network_->For(format).loadSucceeds = false;
            controller_->RequestBannerAd();
            break;
        case Failure::InterstitialLoad:
            network_->For(format).loadSucceeds = false;
            controller_->RequestAndLoadInterstitialAd();
            break;
        case Failure::RewardedLoad:
            network_->For(format).loadSucceeds = false;
            controller_->RequestAndLoadRewardedAd();
            break;
        // Nothing to script here: the failed load during the start left this format without an
        // advert.
        case Failure::InterstitialNotReady:
            controller_->ShowInterstitialAd();
            break;
        case Failure::RewardedNotReady:
        case Failure::RewardedShow:
            controller_->ShowRewardedAd();
            break;
    }
    Play(2);

    EXPECT_TRUE(log_.Contains(LogLevel::Error, c.errorLine)) << c.errorLine;
    switch (c.message) {
        case Message::None:
            EXPECT_EQ(controller_->MsgBox(), nullptr);
            EXPECT_EQ(BoxesUnderCanvas(), 0);
            break;
        // c.boxMessage is not used in this branch, because the offline box shows the localized
        // loading text and not the network's error.
        case Message::LoadingOnly:
            ASSERT_NE(Box(), nullptr);
            EXPECT_EQ(Box()->Message(), LoadingText());
            EXPECT_FALSE(Box()->ImgBtnOk->ActiveSelf());
            EXPECT_FALSE(Box()->ImgBtnCancel->ActiveSelf());
            break;
        // The box is up with OK but no cancel button, so the only answer is to acknowledge the
        // error.
        case Message::Ok:
            ASSERT_NE(Box(), nullptr);
            EXPECT_EQ(Box()->Message(), c.boxMessage);
            EXPECT_EQ(Box()->OkCaption(), "OK");
            EXPECT_TRUE(Box()->ImgBtnOk->ActiveSelf());
            EXPECT_FALSE(Box()->ImgBtnCancel->ActiveSelf());
            break;
    }
    // Only a rewarded show can pay. Whether it did depends on the mode, but the showing flag has
    // to be down in every mode, or further presses would be ignored.
    if (format == AdFormat::Rewarded && !IsLoadFailure(c.failure)) {
        EXPECT_EQ(GlobalDataScript::RewardFlg(), c.rewarded);
        EXPECT_FALSE(controller_->RewardShowFlg()) << "the caller's button works again";
    } else {
        EXPECT_FALSE(GlobalDataScript::RewardFlg());
    }

    if (IsLoadFailure(c.failure)) {
        // The retry comes one second after the failure, by the request's name.
        const int before = network_->Created(format);
        // Two frames have passed since the request. 0.8 seconds adds 48 for a total of 50, short
        // of the 60 frames in a second; the 0.3 seconds below add 18 and reach 68. The retry is
        // thus pinned between the two checks.
        PlaySeconds(0.8f);
        EXPECT_EQ(network_->Created(format), before);
        PlaySeconds(0.3f);
        EXPECT_EQ(network_->Created(format), before + 1);
    } else if (c.failure == Failure::RewardedShow) {
        EXPECT_EQ(network_->Created(format), 1) << "a failed show requests no new advert";
    }
}

// GoogleTest accepts only letters, digits and underscores in a case name and needs each to be
// unique, so names put together in FailureTable() must keep to that.
INSTANTIATE_TEST_SUITE_P(Table, AdFailureTest, ::testing::ValuesIn(FailureTable()),
                         [](const ::testing::TestParamInfo<FailureCase>& info) { return info.param.name; });

TEST_F(AdMobControllerScriptTest, OfflineTheThreeFailingFormatsShowOneLoadingBoxUntilOneLoads) {
    platform_->SetReachability(engine::NetworkReach::NotReachable);
    for (AdFormat format : {AdFormat::Banner, AdFormat::Interstitial, AdFormat::Rewarded})
        network_->For(format).loadSucceeds = false;
    MakeController(Mode::IGNORE_AND_INTERNET_ERROR);
    controller_->Init();
    // The first request goes out at once and retries follow after about 1, 2 and 3 seconds, so at
    // least four rewarded adverts have been created by 3.5 seconds. All three formats keep failing
    // in that time, yet they share one box.
    PlaySeconds(3.5f);
    EXPECT_GE(network_->Created(AdFormat::Rewarded), 4) << "retried every second";
    EXPECT_EQ(BoxesUnderCanvas(), 1);
    ASSERT_NE(Box(), nullptr);
    EXPECT_EQ(Box()->Message(), LoadingText());
    EXPECT_EQ(log_.Count(LogLevel::Error, "RewardOnAdFailedToLoadEvent: No fill"), 1)
        << "the retries' error line is written once a minute";

    // Back online: the first format to load takes the box away, and nothing brings it back.
    platform_->SetReachability(engine::NetworkReach::ViaLocalNetwork);
    for (AdFormat format : {AdFormat::Banner, AdFormat::Interstitial, AdFormat::Rewarded})
        network_->For(format).loadSucceeds = true;
    // An ObjectRef turns false once its object is gone, which a plain pointer could not show. It
    // is taken while the box is still up.
    engine::ObjectRef box = controller_->MsgBox();
    // Nothing is requested by hand here: the running retries, at most a second away, pick up the
    // new outcome.
    PlaySeconds(1.1f);
    EXPECT_FALSE(box);
    EXPECT_EQ(controller_->MsgBox(), nullptr);
    EXPECT_EQ(BoxesUnderCanvas(), 0);
}

TEST_F(AdMobControllerScriptTest, TheRetryLineComesBackAfterAMinuteAndADifferentErrorAtOnce) {
    network_->For(AdFormat::Banner).loadSucceeds = false;
    MakeController();
    controller_->Init();
    // About thirty failures with the same text fall into this stretch, and they leave a single
    // line.
    PlaySeconds(30.0f);
    EXPECT_EQ(log_.Count(LogLevel::Error, "BannerOnAdFailedToLoadEvent: No fill"), 1);
    // The text changes in the middle of the quiet minute, and the new one has to be logged at the
    // very next retry.
    network_->For(AdFormat::Banner).loadError = "Network error";
    PlaySeconds(1.1f);
    EXPECT_EQ(log_.Count(LogLevel::Error, "BannerOnAdFailedToLoadEvent: Network error"), 1);
    network_->For(AdFormat::Banner).loadError = "No fill";
    // 30 + 1.1 + 31 comes to 62.1 seconds since the start, over which "No fill" may be logged only
    // twice.
    PlaySeconds(31.0f);
    EXPECT_EQ(log_.Count(LogLevel::Error, "BannerOnAdFailedToLoadEvent: No fill"), 2);
    // Each round lasts slightly more than a second, because the failure is reported at a later
    // frame than the request, so the bound sits a little under the 62 seconds played.
    EXPECT_GE(network_->Created(AdFormat::Banner), 60) << "the retries keep their one-second rhythm";
}

TEST_F(AdMobControllerScriptTest, TheOkButtonRemovesTheErrorBoxAndTheNextFailureMayShowANewOne) {
    StartLoaded(Mode::ALL_ERROR);
    // Everything has loaded by now, so only the interstitial's replacement fails, and the box can
    // come from nothing else.
    network_->For(AdFormat::Interstitial).loadSucceeds = false;
    controller_->ShowInterstitialAd();  // shown: the interstitial is used up and a new one fails
    Latest(AdFormat::Interstitial)->WatchToEnd();
    // These frames have to carry a chain of events: the close, the request it triggers, and the
    // report that this load failed.
    Play(3);
    ASSERT_NE(Box(), nullptr);
    engine::SceneObject* first = controller_->MsgBox();
    // The plain pointer serves to compare identity while the box lives; the reference is what can
    // still be asked after its removal.
    engine::ObjectRef firstRef = first;
    controller_->ShowRewardedAd();  // a second message waits: only one box at a time
    Play(1);
    EXPECT_EQ(controller_->MsgBox(), first);
    EXPECT_EQ(BoxesUnderCanvas(), 1);

    ASSERT_TRUE(Box()->ImgBtnOk->Get<engine::ButtonWidget>()->Press());
    // Checked without playing a frame: the controller must let go of the box within the press, so
    // that the next failure is free to show another.
    EXPECT_EQ(controller_->MsgBox(), nullptr);
    PlaySeconds(1.1f);  // the interstitial's retry fails again
    ASSERT_NE(Box(), nullptr);
    EXPECT_FALSE(firstRef) << "the first box is gone; this one is new";
    EXPECT_EQ(BoxesUnderCanvas(), 1);
}

TEST_F(AdMobControllerScriptTest, AShowBeforeInitTakesTheNotReadyPath) {
    MakeController(Mode::IGNORE);
    // No Init() has run, so there is no rewarded advert. IGNORE pays even so, and since no frame
    // is played the log line and the reward both have to come from inside the call.
    controller_->ShowRewardedAd();
    EXPECT_TRUE(log_.Contains(LogLevel::Error, "ShowRewardedAd: no loaded"));
    EXPECT_TRUE(GlobalDataScript::RewardFlg());
    controller_->ShowInterstitialAd();
    EXPECT_TRUE(log_.Contains(LogLevel::Error, "ShowInterstitialAd : not loaded"));
}

TEST_F(AdMobControllerScriptTest, ARewardedShowThatNeverReportsBackStopsBlockingAfterItsTimeLimit) {
    StartLoaded();
    controller_->ShowRewardedAd();
    // After this the advert sends no further event, neither reward nor close, so only the
    // controller's own time limit can end the show.
    Latest(AdFormat::Rewarded)->Vanish();
    // One second short of the limit the press is still ignored; the two seconds played after it
    // end one second beyond the limit, counted from the first show.
    PlaySeconds(controller_->RewardShowTimeLimit - 1.0f);
    controller_->ShowRewardedAd();
    EXPECT_EQ(network_->CountCalls("show rewarded"), 1) << "still within the limit";
    PlaySeconds(2.0f);
    EXPECT_FALSE(controller_->RewardShowFlg());
    EXPECT_FALSE(GlobalDataScript::RewardFlg()) << "giving up pays nothing";
    EXPECT_EQ(network_->Created(AdFormat::Rewarded), 2) << "the used-up advert is replaced";
    // The replacement is loaded during these frames, which is what lets the next show reach the
    // network.
    Play(2);
    controller_->ShowRewardedAd();
    EXPECT_EQ(network_->CountCalls("show rewarded"), 2);
}

TEST_F(AdMobControllerScriptTest, ResumingTheAppEndsARewardedShowThatLostItsEvents) {
    StartLoaded();
    controller_->ShowRewardedAd();
    Latest(AdFormat::Rewarded)->Vanish();
    World().SetPaused(true);
    EXPECT_TRUE(controller_->RewardShowFlg()) << "pausing alone ends nothing";
    // The showing flag is read right after this without a frame in between, so the resume itself
    // has to end the show, well before the time limit would.
    World().SetPaused(false);
    EXPECT_FALSE(controller_->RewardShowFlg());
}

TEST_F(AdMobControllerScriptTest, TheFailurePanelIsMadeOnceWithTheLocalizedText) {
    MakeController();
    controller_->OnAdFailedPnl();
    // The second call comes before any frame has been played, so the first panel must already be
    // found under the canvas for the count to stay at one.
    controller_->OnAdFailedPnl();
    Play(1);
    int panels = 0;
    for (const auto& child : canvas_->Children())
        panels += child->Name() == "PnlAdsFailed";
    EXPECT_EQ(panels, 1);
    engine::SceneObject* panel = World().FindByName("PnlAdsFailed");
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->GetInChildren<engine::TextWidget>()->Text(),
              LanguageScript::GetStr(LanguageScript::eDISPLAY_NO::ADS_FAILED));

    // ASSERT_TRUE stops the case here if the button refuses the press, since the checks after it
    // would mean nothing.
    ASSERT_TRUE(panel->FindChild("Panel/BtnAdsReload")->Get<engine::ButtonWidget>()->Press());
    Play(1);
    EXPECT_EQ(World().FindByName("PnlAdsFailed"), nullptr) << "closing removes the panel";
    // A panel can be made again after the earlier one has gone. The pointer is fetched anew
    // because the old object no longer exists.
    controller_->OnAdFailedPnl();
    panel = World().FindByName("PnlAdsFailed");
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(panel->FindChild("Panel/BtnAppQuit")->Get<engine::ButtonWidget>()->Press());
    // The headless platform only records the request, so the test process keeps running and can
    // check it.
    EXPECT_TRUE(platform_->QuitRequested());
}

TEST_F(AdMobControllerScriptTest, RemovingTheControllerReleasesTheBannerAndInterstitialAndHearsNoMore) {
    StartLoaded();
    controller_->ShowRewardedAd();
    // Kept alive here, so that it can still report after the controller has gone.
    std::shared_ptr<services::Advert> rewarded = controller_->rewardedAd;
    // The rewarded advert is still showing at this point, so its events are outstanding when the
    // controller goes.
    World().Remove(controller_->Object());
    Play(1);
    EXPECT_EQ(network_->CountCalls("destroy banner"), 1);
    EXPECT_EQ(network_->CountCalls("destroy interstitial"), 1);
    EXPECT_EQ(network_->CountCalls("destroy rewarded"), 0) << "the rewarded advert is left to the network";

    // The cast holds because the installed network is the scripted one. The reports sent now must
    // find no handler of the removed controller; one that stayed connected would pay the reward or
    // write the close line.
    static_cast<services::ScriptedAdvert&>(*rewarded).WatchToEnd();
    Play(3);
    EXPECT_FALSE(GlobalDataScript::RewardFlg());
    EXPECT_FALSE(log_.Contains(LogLevel::Info, "OnRewardedAdClosedEvent"));
}

TEST_F(AdMobControllerScriptTest, HideAndDestroyActOnlyOnHandlesThatExistAndKeepThem) {
    MakeController();
    // No handles exist before Init(), so these three calls must pass without a crash and without
    // reaching the network.
    controller_->HideBannerAd();
    controller_->DestroyBannerAd();
    controller_->DestroyInterstitialAd();
    EXPECT_TRUE(network_->Calls().empty());
    controller_->Init();
    controller_->HideBannerAd();
    controller_->DestroyBannerAd();
    controller_->DestroyInterstitialAd();
    EXPECT_EQ(network_->CountCalls("hide banner"), 1);
    EXPECT_EQ(network_->CountCalls("destroy banner"), 1);
    EXPECT_EQ(network_->CountCalls("destroy interstitial"), 1);
    // Destroying releases the advert on the network's side but leaves the handle set, so a
    // non-null handle is no sign that the advert is still live.
    EXPECT_NE(controller_->bannerView, nullptr);
    EXPECT_NE(controller_->interstitialAd, nullptr);
}

}  // namespace
