// A rewarded house advert in a real desktop window (under an X server: Xvfb when there is no
// display): it covers the window, counts down and pays once its countdown has run out; closed
// early with a real mouse click it pays nothing.

#include <chrono>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "app/GameSession.h"
#include "engine/core/Log.h"
#include "engine/desktop/DesktopRunner.h"
#include "engine/desktop/OffscreenShot.h"
#include "framework/GlobalDataScript.h"
#include "services/ads/AdService.h"
#include "services/ads/AdSettings.h"
#include "services/ads/AdvertProbe.h"
#include "services/ads/HouseAdService.h"
#include "support/XServer.h"

using testing_support::Output;
using testing_support::XServer;
using Velmora::GlobalDataScript;

namespace {

class DesktopAdvertTest : public ::testing::Test {
protected:
    static void TearDownTestSuite() { XServer::Stop(); }
    void SetUp() override {
        engine::Log::SetEchoToStderr(false);
        std::string reason;
        if (!XServer::Ensure(&reason))
            GTEST_SKIP() << reason;
        if (access("/usr/bin/xdotool", X_OK) != 0)
            GTEST_SKIP() << "xdotool is not installed";
        // A player build: adverts shown, quick to load, a two-second rewarded countdown.
        services::AdSettings::SetDebugSkipAtStart(false);
        services::HouseAdService::RunSettings() = services::HouseAdSettings{};
        services::HouseAdService::RunSettings().loadSeconds = 0.2f;
        services::HouseAdService::RunSettings().rewardedSeconds = 2.0f;
        services::AdService::Uninstall();
        session_ = std::make_unique<GameSession>(GameSession::Options{});
        ASSERT_TRUE(session_->Started());
        runner_ = std::make_unique<engine::DesktopRunner>(session_->Runtime());
        engine::WindowSettings settings;
        settings.title = "Paraglider Race advert test " + std::to_string(getpid());
        if (!runner_->Open(settings))
            GTEST_SKIP() << "no window with GL ES 3.0 on this display";
        for (int i = 0; i < 200 && window_.empty(); ++i) {
            runner_->Step();
            window_ = Output("xdotool search --name '" + settings.title + "' 2>/dev/null | head -n 1");
        }
        ASSERT_FALSE(window_.empty()) << "xdotool finds the window";
    }
    void TearDown() override {
        if (runner_)
            runner_->Close();
        runner_.reset();
        session_.reset();
        services::AdService::Uninstall();
        services::AdSettings::Reset();
        services::HouseAdService::RunSettings() = services::HouseAdSettings{};
    }
    bool PlayUntil(const std::function<bool()>& done, int maxFrames = 3000) {
        for (int i = 0; i < maxFrames && !done(); ++i)
            runner_->Step();
        return done();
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
        const std::string move =
            "mousemove --window " + window_ + " " + std::to_string(x) + " " + std::to_string(y);
        ASSERT_EQ(std::system(("xdotool " + move + " mousedown 1").c_str()), 0);
        runner_->Step();
        runner_->Step();
        ASSERT_EQ(std::system("xdotool mouseup 1"), 0);
    }
    // A rewarded advert has loaded and the game asks for it, as a reward button does.
    void ShowRewarded() {
        ASSERT_TRUE(PlayUntil([this] { return Adverts()["banner"].get<bool>(); })) << "the adverts load";
        for (int i = 0; i < 30; ++i)
            runner_->Step();
        ASSERT_TRUE(services::RunAdvertCommand(session_->Runtime(), "show-rewarded-ad"));
        ASSERT_TRUE(PlayUntil([this] { return RewardedOnScreen(); })) << "the advert covers the window";
    }

    std::unique_ptr<GameSession> session_;
    std::unique_ptr<engine::DesktopRunner> runner_;
    std::string window_;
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
