// A rewarded house advert in a real desktop window (under an X server: Xvfb when there is no
// display): it covers the window, counts down and pays once its countdown has run out; closed
// early with a real mouse click it pays nothing.

#include <chrono>
#include <string>

#include <gtest/gtest.h>

#include "app/GameWindowFixture.h"
#include "framework/GlobalDataScript.h"
#include "services/ads/AdService.h"
#include "services/ads/AdSettings.h"
#include "services/ads/AdvertProbe.h"
#include "services/ads/HouseAdService.h"

using Velmora::GlobalDataScript;

namespace {

class DesktopAdvertTest : public testing_support::GameWindowFixture {
protected:
    DesktopAdvertTest() : GameWindowFixture("advert test") {}
    // A player build: adverts shown, quick to load, a two-second rewarded countdown.
    void BeforeTheSession() override {
        services::AdSettings::SetDebugSkipAtStart(false);
        services::HouseAdService::RunSettings() = services::HouseAdSettings{};
        services::HouseAdService::RunSettings().loadSeconds = 0.2f;
        services::HouseAdService::RunSettings().rewardedSeconds = 2.0f;
        services::AdService::Uninstall();
    }
    void TearDown() override {
        GameWindowFixture::TearDown();
        services::AdService::Uninstall();
        services::AdSettings::Reset();
        services::HouseAdService::RunSettings() = services::HouseAdSettings{};
    }
    nlohmann::json Adverts() { return services::DescribeAdverts(session_->Runtime()); }
    bool RewardedOnScreen() {
        const nlohmann::json full = Adverts()["full_screen"];
        return full.is_object() && full["format"] == "rewarded";
    }
    std::string Countdown() {
        return RewardedOnScreen() ? Adverts()["full_screen"]["countdown"].get<std::string>() : "";
    }
    // Clicks the advert's close control with the real mouse.
    void ClickClose() {
        const nlohmann::json close = Adverts()["full_screen"]["close"];
        ASSERT_TRUE(close.is_array());
        const int x = static_cast<int>(close[0].get<float>());
        const int y = 960 - static_cast<int>(close[1].get<float>());  // the window's y runs down
        Mouse(Move(x, y) + " mousedown 1");
        runner_->Step();
        runner_->Step();
        Mouse("mouseup 1");
    }
    // A rewarded advert has loaded and the game asks for it, as a reward button does.
    void ShowRewarded() {
        ASSERT_TRUE(PlayUntil([this] { return Adverts()["banner"].get<bool>(); })) << "the adverts load";
        for (int i = 0; i < 30; ++i)
            runner_->Step();
        ASSERT_TRUE(services::RunAdvertCommand(session_->Runtime(), "show-rewarded-ad"));
        ASSERT_TRUE(PlayUntil([this] { return RewardedOnScreen(); })) << "the advert covers the window";
    }
};

TEST_F(DesktopAdvertTest, ARewardedAdvertWatchedToItsEndPays) {
    ShowRewarded();
    EXPECT_EQ(Countdown(), "Reward in 2");
    ASSERT_TRUE(PlayUntil([this] { return Countdown() == "Reward in 1"; })) << Countdown();
    EXPECT_FALSE(GlobalDataScript::RewardFlg()) << "nothing paid while it counts down";
    ASSERT_TRUE(PlayUntil([this] { return GlobalDataScript::RewardFlg(); }))
        << "the countdown runs out and pays";
    EXPECT_EQ(Countdown(), "Reward earned!");
    ClickClose();
    ASSERT_TRUE(PlayUntil([this] { return !RewardedOnScreen(); })) << "the click closes it";
    EXPECT_TRUE(GlobalDataScript::CheckRewardFlg(GlobalDataScript::E_REWARD_ID::COINT_GET));
    EXPECT_FALSE(Adverts()["reward_show_flg"].get<bool>());
}

TEST_F(DesktopAdvertTest, ARewardedAdvertClosedEarlyPaysNothing) {
    ShowRewarded();
    ClickClose();
    ASSERT_TRUE(PlayUntil([this] { return !RewardedOnScreen(); })) << "the click closes it";
    // Long enough for the countdown to have run out had the advert stayed.
    const auto closedAt = std::chrono::steady_clock::now();
    PlayUntil([&] { return std::chrono::steady_clock::now() - closedAt > std::chrono::milliseconds(2500); });
    EXPECT_FALSE(GlobalDataScript::CheckRewardFlg(GlobalDataScript::E_REWARD_ID::COINT_GET));
    EXPECT_FALSE(Adverts()["reward_show_flg"].get<bool>()) << "the reward button works again";
}

}  // namespace
