// Reminders on the desktop, on a private session bus (the suite runs under dbus-run-session) with
// a small notification server of the test's own: minimising the window schedules them, one whose
// fire time the test's clock has passed reaches the server with its title, text and badge, and
// restoring the window takes them all away. Also: a later start clears what an earlier run left,
// and without a session bus nothing is shown.

#include <filesystem>
#include <fstream>
#include <thread>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/GameSession.h"
#include "engine/core/Log.h"
#include "engine/core/SystemLanguage.h"
#include "engine/desktop/DesktopRunner.h"
#include "engine/headless/HeadlessRunner.h"
#include "framework/LanguageScript.h"
#include "services/LocalClock.h"
#include "services/ServicePump.h"
#include "services/notifications/DesktopNotificationService.h"
#include "support/TestFolder.h"
#include "support/TestNotificationServer.h"
#include "support/XServer.h"

namespace fs = std::filesystem;
using services::LocalClock;
using testing_support::TestNotificationServer;
using testing_support::XServer;

namespace {

constexpr int64_t kLeftAt = 1798113600;  // 2026-12-24 12:00 local
constexpr int64_t kDay = 86400;

// runner_ is filled only by the case that opens a window. The later-start case drives its session
// with a local HeadlessRunner, and the last case starts no game at all.
class DesktopRemindersTest : public ::testing::Test {
protected:
    static void TearDownTestSuite() { XServer::Stop(); }
    void SetUp() override {
        engine::Log::SetEchoToStderr(false);
        // The expected reminder texts are English, so the language is pinned before a session
        // starts, whatever the machine's locale is.
        engine::SystemLanguage::SetTag("en_US.UTF-8");
        Velmora::LanguageScript::ResetStaticState();
        LocalClock::Set(kLeftAt);
        dir_ = testing_support::FreshTestFolder("paraglider-reminders");
    }
    void TearDown() override {
        // The runner was built on the session's Runtime, so it closes and goes before the session
        // does. It is null in cases that opened no window or skipped first.
        if (runner_)
            runner_->Close();
        runner_.reset();
        session_.reset();
        // Clock and language source are process-wide, so they are put back for whatever test runs
        // next.
        LocalClock::UseSystemClock();
        engine::SystemLanguage::SetSource(nullptr);
        fs::remove_all(dir_);
    }
    void StartGame() {
        GameSession::Options options;
        options.saveDirectory = dir_.string();
        session_ = std::make_unique<GameSession>(options);
        ASSERT_TRUE(session_->Started());
    }
    // Steps the window's loop until `done` holds (bounded by count, not time).
    template <class Condition>
    bool StepUntil(Condition done, int maxSteps = 400) {
        // `done` is tested before each step and once more at the end: a condition that already
        // holds costs no step, and one met by the last step still counts.
        for (int i = 0; i < maxSteps && !done(); ++i)
            runner_->Step();
        return done();
    }
    nlohmann::json PendingFile() const {
        std::ifstream in(dir_ / "notifications.json");
        // Parsing without exceptions turns a missing or broken file into a discarded value, for
        // which is_object() is false.
        return nlohmann::json::parse(in, nullptr, false);
    }

    fs::path dir_;
    std::unique_ptr<GameSession> session_;
    std::unique_ptr<engine::DesktopRunner> runner_;
    engine::LogCapture log_;
};

TEST_F(DesktopRemindersTest, MinimisingSchedulesTheRemindersADueOneReachesTheDesktopAndRestoringClearsThem) {
    std::string reason;
    if (!XServer::Ensure(&reason))
        GTEST_SKIP() << reason;
    TestNotificationServer server;
    ASSERT_TRUE(server.Running()) << "the test's notification server owns the name on the session bus";
    StartGame();
    runner_ = std::make_unique<engine::DesktopRunner>(session_->Runtime());
    if (!runner_->Open())
        GTEST_SKIP() << "no window with GL ES 3.0 on this display";
    // The steps after HandleIconify(true) run while paused, so the service poll is handed over as
    // paused work; the due reminders below are expected from those steps.
    runner_->SetPausedWork(services::PollServices);
    for (int i = 0; i < 5; ++i)
        runner_->Step();

    // Calls the handler directly, so no window manager has to take part in minimising.
    runner_->HandleIconify(true);
    ASSERT_TRUE(runner_->Paused());
    const nlohmann::json pending = PendingFile();
    ASSERT_TRUE(pending.is_object());
    // An ASSERT, because the checks below index entries 0 and 3.
    ASSERT_EQ(pending["pending"].size(), 4u) << "four reminders wait in the list beside the save";
    EXPECT_EQ(pending["pending"][0]["fire_time"], kLeftAt + kDay);
    EXPECT_EQ(pending["pending"][3]["fire_time"], kLeftAt + 7 * kDay);
    // The clock was set to kLeftAt and the first reminder is due a whole day later, so these steps
    // cannot reach it.
    for (int i = 0; i < 20; ++i)
        runner_->Step();
    EXPECT_TRUE(server.ShownSoFar().empty()) << "nothing before its time";

    // One second past the first fire time: exactly one of the four may show.
    LocalClock::Set(kLeftAt + kDay + 1);
    ASSERT_TRUE(StepUntil([&] { return server.ShownSoFar().size() == 1; }));
    const TestNotificationServer::Shown first = server.ShownSoFar()[0];
    EXPECT_EQ(first.app, "Paraglider Race");
    EXPECT_EQ(first.summary, "Paraglider Race");
    EXPECT_EQ(first.body, "Time for another flight?\nA new course is waiting for you.");
    EXPECT_EQ(first.badge, 1);
    EXPECT_EQ(first.channel, "Paraglider Race");
    EXPECT_EQ(first.icon, "icon_small");

    // Day 8 is past the last fire time on day 7, so the remaining three fall due together and the
    // count goes from 1 to 4.
    LocalClock::Set(kLeftAt + 8 * kDay);
    ASSERT_TRUE(StepUntil([&] { return server.ShownSoFar().size() == 4; }));
    EXPECT_EQ(server.ShownSoFar()[3].body, "Long time no see!\nYour rivals are waiting in the sky.");
    // Waits on the file separately instead of assuming it is written by the time the server has
    // counted the fourth.
    ASSERT_TRUE(StepUntil([&] { return PendingFile()["shown"].size() == 4; })) << "the shown ids are kept";

    runner_->HandleIconify(false);
    ASSERT_FALSE(runner_->Paused());
    ASSERT_TRUE(StepUntil([&] { return server.Closed().size() == 4; }))
        << "every shown reminder is taken away";
    EXPECT_EQ(server.Closed(), (std::vector<uint32_t>{1, 2, 3, 4}));
    EXPECT_TRUE(PendingFile()["pending"].empty());
    EXPECT_TRUE(PendingFile()["shown"].empty());
}

TEST_F(DesktopRemindersTest, ALaterStartClearsWhatAnEarlierRunLeftBehind) {
    TestNotificationServer server;
    ASSERT_TRUE(server.Running());
    {
        // An earlier run that showed one reminder and was closed while three more waited.
        services::DesktopNotificationService earlier(dir_.string());
        // The inner scope destroys this service before the game starts, so that two services do
        // not work on the same folder at once.
        services::Notification shown;
        shown.title = "Paraglider Race";
        shown.text = "shown";
        // Ten seconds before the test's clock, so it is due as soon as it is scheduled.
        shown.fireTime = kLeftAt - 10;
        earlier.Schedule(shown);
        for (int i = 1; i <= 3; ++i) {
            services::Notification waiting = shown;
            // Due one, two and three days after kLeftAt; the title and text are copied from the
            // first.
            waiting.fireTime = kLeftAt + i * kDay;
            earlier.Schedule(waiting);
        }
        for (int i = 0; i < 400 && earlier.ShownIds().empty(); ++i) {
            earlier.Poll();
            // Real time has to pass between polls for the exchange with the server over the bus.
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        ASSERT_EQ(earlier.ShownIds().size(), 1u);
    }
    // Uses the same dir_ as its save folder, which is how the new session meets the earlier run's
    // list.
    StartGame();
    engine::HeadlessRunner runner(session_->Runtime());
    runner.Play(2);
    EXPECT_TRUE(PendingFile()["pending"].empty());
    EXPECT_TRUE(PendingFile()["shown"].empty());
    for (int i = 0; i < 400 && server.Closed().empty(); ++i) {
        runner.Play(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_EQ(server.Closed(), std::vector<uint32_t>{1}) << "the reminder the earlier run showed goes";
    // Day 4 is past the last waiting reminder on day 3, so one that had survived the start would
    // be due in these frames.
    LocalClock::Set(kLeftAt + 4 * kDay);
    runner.Play(5);
    EXPECT_EQ(server.ShownSoFar().size(), 1u) << "the stale ones never show";
}

// Runs in a process of its own: libdbus takes the bus address from the environment only once.
TEST_F(DesktopRemindersTest, WithoutASessionBusThereIsOneInfoLineAndNothingIsShown) {
    const char* saved = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    // Copied because the pointer from getenv may not outlive the setenv below; `saved` then only
    // tells whether the variable was set.
    const std::string keep = saved ? saved : "";
    setenv("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + (dir_ / "no-bus").string()).c_str(), 1);
    services::DesktopNotificationService service(dir_.string());
    services::Notification due;
    due.fireTime = kLeftAt - 1;
    // Two due reminders and two polls give several chances to log, yet one line is expected.
    service.Schedule(due);
    service.Schedule(due);
    service.Poll();
    service.Poll();
    int lines = 0;
    for (const engine::LogLine& line : log_.Lines())
        lines += line.text.rfind("No session bus", 0) == 0 ? 1 : 0;
    EXPECT_EQ(lines, 1);
    EXPECT_TRUE(service.ShownIds().empty());
    EXPECT_TRUE(service.Pending().empty()) << "due reminders are dropped, not kept forever";
    if (saved)
        setenv("DBUS_SESSION_BUS_ADDRESS", keep.c_str(), 1);
    else
        unsetenv("DBUS_SESSION_BUS_ADDRESS");
}

}  // namespace
