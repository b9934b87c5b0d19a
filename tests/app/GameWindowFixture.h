#pragma once

#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "app/GameSession.h"
#include "engine/core/Log.h"
#include "engine/desktop/DesktopRunner.h"
#include "support/XServer.h"

namespace testing_support {

// The whole game in a real desktop window (under an X server: Xvfb when there is no display) that
// xdotool has found, for cases that steer it with the real mouse. A case skips where there is no
// X server, no xdotool or no GL ES 3.0 window.
class GameWindowFixture : public ::testing::Test {
protected:
    // `purpose` names the window ("Paraglider Race <purpose> <pid>"), for xdotool to find it.
    explicit GameWindowFixture(std::string purpose) : purpose_(std::move(purpose)) {}

    static void TearDownTestSuite() { XServer::Stop(); }
    void SetUp() override {
        engine::Log::SetEchoToStderr(false);
        std::string reason;
        if (!XServer::Ensure(&reason))
            GTEST_SKIP() << reason;
        if (access("/usr/bin/xdotool", X_OK) != 0)
            GTEST_SKIP() << "xdotool is not installed";
        BeforeTheSession();
        session_ = std::make_unique<GameSession>(GameSession::Options{});
        ASSERT_TRUE(session_->Started());
        BeforeTheWindow();
        runner_ = std::make_unique<engine::DesktopRunner>(session_->Runtime());
        engine::WindowSettings settings;
        settings.title = "Paraglider Race " + purpose_ + " " + std::to_string(getpid());
        if (!runner_->Open(settings))
            GTEST_SKIP() << "no window with GL ES 3.0 on this display";
        for (int i = 0; i < 200 && window_.empty(); ++i) {
            runner_->Step();
            window_ = Output("xdotool search --name '" + settings.title + "' 2>/dev/null | head -n 1");
        }
        ASSERT_FALSE(window_.empty()) << "xdotool finds the window";
    }
    // What the case sets up before the game starts, and before its window opens.
    virtual void BeforeTheSession() {}
    virtual void BeforeTheWindow() {}
    void TearDown() override {
        if (runner_)
            runner_->Close();
        runner_.reset();
        session_.reset();
    }

    // Plays frames until `done` holds; frames follow the real clock, so this bounds by count only.
    bool PlayUntil(const std::function<bool()>& done, int maxFrames = 3000) {
        for (int i = 0; i < maxFrames && !done(); ++i)
            runner_->Step();
        return done();
    }
    // Runs xdotool with `actions`, such as Move(x, y) + " mousedown 1".
    void Mouse(const std::string& actions) {
        ASSERT_EQ(std::system(("xdotool " + actions).c_str()), 0) << actions;
    }
    // Moves the pointer to window pixel (x, y), y running down from the window's top.
    std::string Move(int x, int y) const {
        return "mousemove --window " + window_ + " " + std::to_string(x) + " " + std::to_string(y);
    }

    std::unique_ptr<GameSession> session_;
    std::unique_ptr<engine::DesktopRunner> runner_;
    std::string window_;

private:
    std::string purpose_;
};

}  // namespace testing_support
