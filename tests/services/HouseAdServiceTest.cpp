// The house adverts: loads that take their time and fill as set, a banner strip that shows itself,
// full-screen adverts with a countdown and a close control, and a reward only for a countdown that
// ran out; and the advert controller paying through them.

#include <string>

#include "AdFixture.h"
#include "engine/core/BuildSettings.h"
#include "engine/core/Time.h"
#include "engine/ui/ButtonWidget.h"
#include "engine/ui/TextWidget.h"
#include "engine/ui/UiSystem.h"
#include "services/ads/AdServicePump.h"
#include "services/ads/HouseAdService.h"

using engine::LogLevel;
using services::AdFormat;
using services::HouseAdService;
using services::HouseAdvert;
using Velmora::GlobalDataScript;

namespace {

// What one advert reported, in order.
struct Reports {
    // Each report ends in a semicolon and is appended as it comes, so comparing the whole string
    // checks the order, the number of reports and that nothing else was reported. Tests clear it
    // to look only at what follows.
    std::string text;
    // The callbacks keep a pointer to this object, so it must stay where it is and outlive any
    // advert that can still call them. The tests therefore declare it before the advert.
    services::AdEvents Events() {
        services::AdEvents events;
        events.loaded = [this] { text += "loaded;"; };
        events.loadFailed = [this](const std::string& message) { text += "load failed: " + message + ";"; };
        events.opening = [this] { text += "opening;"; };
        events.showFailed = [this](const std::string& message) { text += "show failed: " + message + ";"; };
        events.closed = [this] { text += "closed;"; };
        events.rewardEarned = [this](const services::AdReward& reward) {
            text += "reward " + reward.type + " " + std::to_string(static_cast<int>(reward.amount)) + ";";
        };
        return events;
    }
};

// Puts the house service in the place of the fixture's scripted network, with times short enough
// to play through in a test. Waits in the tests are chosen just below or above these times, so
// changing one means checking the waits as well.
class HouseAdServiceTest : public ad_test::AdFixture {
protected:
    void SetUp() override {
        AdFixture::SetUp();
        services::HouseAdSettings settings;
        settings.loadSeconds = 0.5f;
        settings.rewardedSeconds = 2.0f;
        settings.interstitialSeconds = 1.0f;
        auto house = std::make_unique<HouseAdService>(settings);
        // Taken before the move below, which hands the ownership to AdService and leaves the local
        // pointer empty.
        house_ = house.get();
        services::AdService::Install(std::move(house));
        network_ = nullptr;  // the scripted network is gone
        World().GetService<services::AdServicePump>();
    }

    // A loaded advert of the format.
    std::shared_ptr<services::Advert> Loaded(AdFormat format, Reports& reports) {
        // Any format other than Banner and Interstitial gives a rewarded advert.
        std::shared_ptr<services::Advert> advert =
            format == AdFormat::Banner ? house_->CreateBanner("house-test/banner", reports.Events())
            : format == AdFormat::Interstitial
                ? house_->CreateInterstitial("house-test/inst", reports.Events())
                : house_->CreateRewarded("house-test/reward", reports.Events());
        advert->Load({});
        // Just past the 0.5 seconds a load takes. The "loaded" report is then checked and cleared,
        // so callers see only what happens after loading.
        PlaySeconds(0.6f);
        EXPECT_EQ(reports.text, "loaded;");
        reports.text.clear();
        return advert;
    }
    // Gives a readable text when no advert is up, so a comparison fails with a clear message
    // instead of following a null pointer.
    std::string Countdown() {
        engine::SceneObject* view = World().FindByName("HouseFullScreenAd");
        return view ? view->FindChild("TxtCountdown")->Get<engine::TextWidget>()->Text()
                    : "(no advert on screen)";
    }
    // Works during the countdown as well as after it. A failed ASSERT here leaves only this
    // helper; the calling test goes on.
    void TapClose() {
        engine::SceneObject* view = World().FindByName("HouseFullScreenAd");
        ASSERT_NE(view, nullptr);
        ASSERT_TRUE(view->FindChild("BtnClose")->Get<engine::ButtonWidget>()->Press());
    }

    // Not owned; tests use it to change the settings of the installed service while it runs.
    HouseAdService* house_ = nullptr;
};

TEST_F(HouseAdServiceTest, ALoadTakesItsTimeAndFailsWithoutFillOrNetwork) {
    Reports reports;
    auto advert = house_->CreateRewarded("house-test/reward", reports.Events());
    advert->Load({});
    // 0.4 seconds is short of the 0.5 second load; the 0.2 played next takes it past.
    PlaySeconds(0.4f);
    EXPECT_EQ(reports.text, "");
    EXPECT_FALSE(advert->IsLoaded());
    PlaySeconds(0.2f);
    EXPECT_EQ(reports.text, "loaded;");
    EXPECT_TRUE(advert->IsLoaded());

    reports.text.clear();
    // The settings are changed in place and apply to the next load. The advert was loaded before,
    // and the failed reload must leave it not loaded.
    house_->Settings().fill = 0.0f;
    advert->Load({});
    PlaySeconds(0.6f);
    EXPECT_EQ(reports.text, "load failed: No fill: no house advert is available;");
    EXPECT_FALSE(advert->IsLoaded());

    reports.text.clear();
    // Fill is restored first, so that the network is the only reason left for the failure.
    house_->Settings().fill = 1.0f;
    platform_->SetReachability(engine::NetworkReach::NotReachable);
    advert->Load({});
    PlaySeconds(0.6f);
    EXPECT_EQ(reports.text, "load failed: Network error: the network is not reachable;");
}

TEST_F(HouseAdServiceTest, ALoadedBannerShowsItselfAsAStripAtTheBottomUntilHidden) {
    Reports reports;
    auto banner = Loaded(AdFormat::Banner, reports);
    // Show is never called: having loaded is enough for the strip to appear by the next frame.
    Play(1);
    engine::SceneObject* strip = World().FindByPath("HouseBannerAd/Strip");
    ASSERT_NE(strip, nullptr);
    const engine::UiElement* element = World().GetService<engine::UiSystem>().Layout().Find(strip);
    ASSERT_NE(element, nullptr);
    EXPECT_FLOAT_EQ(element->rect.y, 0.0f) << "at the bottom";
    EXPECT_FLOAT_EQ(element->rect.width, 540.0f) << "across the screen";
    EXPECT_GT(element->rect.height, 40.0f);
    EXPECT_EQ(strip->FindChild("TxtTitle")->Get<engine::TextWidget>()->Text(), engine::build::kProductName);

    World().LoadScene("Missing");  // survives scene loads like the controller
    Play(1);
    EXPECT_NE(World().FindByName("HouseBannerAd"), nullptr);

    banner->Hide();
    Play(2);
    EXPECT_EQ(World().FindByName("HouseBannerAd"), nullptr);
}

TEST_F(HouseAdServiceTest, ARewardedAdvertCoversTheScreenCountsDownAndPaysWhenItRanOut) {
    Reports reports;
    auto rewarded = Loaded(AdFormat::Rewarded, reports);
    rewarded->Show();
    Play(2);
    EXPECT_EQ(reports.text, "opening;");
    EXPECT_EQ(Countdown(), "Reward in 2");
    // Only moves the pointer to a spot away from the controls, without pressing; the frame played
    // next lets the interface take the new position in.
    engine::Input::ReportPointer(false, engine::Vec2(270, 480));
    Play(1);
    EXPECT_TRUE(engine::UiSystem::IsPointerOverElement()) << "the advert takes every touch";

    // About 0.8 of the 2 seconds are left and the text still says 1, so the remaining time is not
    // cut down to whole seconds.
    PlaySeconds(1.2f);
    EXPECT_EQ(Countdown(), "Reward in 1");
    EXPECT_EQ(reports.text, "opening;") << "nothing paid yet";
    // Now 2.2 seconds have been played, past the 2 second countdown. The reward is reported at
    // that moment, before the advert is closed.
    PlaySeconds(1.0f);
    EXPECT_EQ(reports.text, "opening;reward house 1;");
    EXPECT_EQ(Countdown(), "Reward earned!");

    TapClose();
    Play(2);
    EXPECT_EQ(reports.text, "opening;reward house 1;closed;");
    EXPECT_EQ(World().FindByName("HouseFullScreenAd"), nullptr);
    EXPECT_FALSE(rewarded->IsLoaded()) << "a shown advert is used up";
}

TEST_F(HouseAdServiceTest, ARewardedAdvertClosedEarlyPaysNothing) {
    Reports reports;
    auto rewarded = Loaded(AdFormat::Rewarded, reports);
    rewarded->Show();
    PlaySeconds(1.0f);
    TapClose();
    // Longer than the second that was left, so a countdown still running after the close would
    // show up as a late reward.
    PlaySeconds(3.0f);
    EXPECT_EQ(reports.text, "opening;closed;");
}

TEST_F(HouseAdServiceTest, ShowsFailWhenSetToWhenNotLoadedAndWhileAnotherAdvertCoversTheScreen) {
    Reports first;
    auto interstitial = Loaded(AdFormat::Interstitial, first);
    Reports second;
    // Both adverts are loaded before either is shown, so the refusal below comes from the screen
    // being taken and not from a missing load.
    auto rewarded = Loaded(AdFormat::Rewarded, second);
    interstitial->Show();
    rewarded->Show();
    Play(2);
    EXPECT_EQ(second.text, "show failed: Another advert is on the screen;");
    EXPECT_EQ(Countdown(), "Advert ends in 1");
    PlaySeconds(1.1f);
    EXPECT_EQ(Countdown(), "Close to continue");
    TapClose();
    Play(2);
    EXPECT_EQ(first.text, "opening;closed;") << "an interstitial pays nothing";

    second.text.clear();
    house_->Settings().showFails = true;
    rewarded->Show();
    Play(2);
    EXPECT_EQ(second.text, "show failed: The house advert could not be played;");

    second.text.clear();
    // Switched off again so that the last failure can only come from the interstitial, which was
    // used up by its first show and not loaded again.
    house_->Settings().showFails = false;
    interstitial->Show();
    Play(2);
    EXPECT_EQ(first.text, "opening;closed;show failed: The advert has not loaded;");
}

TEST_F(HouseAdServiceTest, ADestroyedAdvertLeavesTheScreenAndReportsNothingMore) {
    Reports reports;
    auto rewarded = Loaded(AdFormat::Rewarded, reports);
    rewarded->Show();
    // After a single frame even "opening" has not been reported, and destroying the advert must
    // keep it from arriving later.
    Play(1);
    rewarded->Destroy();
    PlaySeconds(3.0f);
    EXPECT_EQ(reports.text, "");
    EXPECT_EQ(World().FindByName("HouseFullScreenAd"), nullptr);
}

TEST_F(HouseAdServiceTest, AskedToPauseTheGameTimeStandsStillBehindAFullScreenAdvertAndRunsAgainAfter) {
    struct Case {
        bool pauseAsked;
        AdFormat format;
    };
    // The last case is the control: without the request, game time has to keep running behind the
    // same kind of advert.
    for (const Case c : {Case{true, AdFormat::Rewarded}, Case{true, AdFormat::Interstitial},
                         Case{false, AdFormat::Rewarded}}) {
        SCOPED_TRACE(std::string(c.pauseAsked ? "pause asked, " : "no pause, ") +
                     (c.format == AdFormat::Rewarded ? "rewarded" : "interstitial"));
        house_->SetPauseWhileFullScreen(c.pauseAsked);
        Reports reports;
        auto advert = Loaded(c.format, reports);
        advert->Show();
        Play(2);
        ASSERT_NE(World().FindByName("HouseFullScreenAd"), nullptr);
        // Read two frames after Show, when the pause must already be in force, because the
        // comparison below is exact.
        const double shownAt = engine::Time::Now();
        // Outlasts both countdowns, 2 seconds for the rewarded advert and 1 for the interstitial.
        PlaySeconds(2.5f);
        EXPECT_EQ(Countdown(), c.format == AdFormat::Rewarded ? "Reward earned!" : "Close to continue")
            << "the advert counts in real time";
        if (c.pauseAsked)
            EXPECT_EQ(engine::Time::Now(), shownAt) << "no game time passes behind the advert";
        else
            EXPECT_NEAR(engine::Time::Now() - shownAt, 2.5, 0.05);
        TapClose();
        Play(2);
        // Two frames are played after the tap before the clock is read, so that closing has taken
        // effect.
        const double closedAt = engine::Time::Now();
        PlaySeconds(1.0f);
        EXPECT_NEAR(engine::Time::Now() - closedAt, 1.0, 0.05) << "game time runs again once it is closed";
        // The scale must be back at 1 also because the next case runs in the same world.
        EXPECT_FLOAT_EQ(engine::Time::Scale(), 1.0f);
    }
}

TEST_F(HouseAdServiceTest, TheControllerGrantsTheRewardOnlyForACountdownThatRanOut) {
    MakeController();
    controller_->Init();
    // Long enough for the 0.5 second load; the test never asks for one itself and relies on the
    // controller to do so.
    PlaySeconds(0.7f);
    GlobalDataScript::SetRewardID(GlobalDataScript::E_REWARD_ID::COINT_GET);
    controller_->ShowRewardedAd();
    // Closed halfway through the 2 second countdown, so the flag must stay unset.
    PlaySeconds(1.0f);
    TapClose();
    Play(2);
    EXPECT_FALSE(GlobalDataScript::CheckRewardFlg(GlobalDataScript::E_REWARD_ID::COINT_GET));
    EXPECT_FALSE(controller_->RewardShowFlg());

    PlaySeconds(0.7f);  // the next one has loaded
    controller_->ShowRewardedAd();
    // Past the countdown this time. The reward ID is not set again, so the one chosen before the
    // first, unpaid show must still hold.
    PlaySeconds(2.2f);
    TapClose();
    Play(2);
    EXPECT_TRUE(GlobalDataScript::CheckRewardFlg(GlobalDataScript::E_REWARD_ID::COINT_GET));
    EXPECT_TRUE(log_.Contains(LogLevel::Info, "OnUserEarnedRewardEvent: amount=1, type=house"));
}

}  // namespace
