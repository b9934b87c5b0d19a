// The event uploader end to end: a headless race's events reach a collector on 127.0.0.1 once
// each; with the collector down, answering errors or hanging, they wait (and the frames go on)
// and arrive once it takes them, across a restart of the game.

#include <algorithm>
#include <filesystem>
#include <set>
#include <thread>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/GameSession.h"
#include "app/RaceBot.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/headless/HeadlessRunner.h"
#include "framework/GlobalDataScript.h"
#include "support/TestCollector.h"
#include "support/TestFolder.h"

namespace fs = std::filesystem;
using testing_support::TestCollector;
using Velmora::GlobalDataScript;

namespace {

struct ArrivedEvent {
    int64_t seq;
    std::string name;
};

class EventUploadTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetEchoToStderr(false);
        dir_ = testing_support::FreshTestFolder("paraglider-upload");
    }
    void TearDown() override {
        runner_.reset();
        bot_.reset();
        session_.reset();
        fs::remove_all(dir_);
    }

    void StartGame(const std::string& collector) {
        runner_.reset();
        bot_.reset();
        session_.reset();
        GameSession::Options options;
        options.saveDirectory = dir_.string();
        options.stateDirectory = dir_.string();
        options.collectorUrl = collector;
        options.uploadSettings.firstRetrySeconds = 0.05;
        options.uploadSettings.longestRetrySeconds = 0.2;
        session_ = std::make_unique<GameSession>(options);
        runner_ = std::make_unique<engine::HeadlessRunner>(session_->Runtime());
    }
    void FlyRace() {
        // The bot flies on after the race; it lives as long as the runner that calls it.
        bot_ = std::make_unique<RaceBot>(session_->Runtime());
        bot_->Attach(*runner_);
        runner_->PlayUntil([] { return GlobalDataScript::GameMode() != GlobalDataScript::E_GAME_MODE::PLAY; },
                           60 * 120);
        ASSERT_NE(GlobalDataScript::GameMode(), GlobalDataScript::E_GAME_MODE::PLAY);
    }
    // Plays frames, letting real time pass between them, until `done` holds or ten seconds pass.
    template <class Condition>
    bool PlayUntil(Condition done) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < end) {
            if (done())
                return true;
            runner_->Play(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return done();
    }
    static std::vector<ArrivedEvent> Arrived(const TestCollector& collector) {
        std::vector<ArrivedEvent> events;
        for (const std::string& body : collector.AcceptedBodies()) {
            const nlohmann::json batch = nlohmann::json::parse(body, nullptr, false);
            EXPECT_TRUE(batch.is_object() && batch["events"].is_array()) << body;
            if (!batch.is_object() || !batch["events"].is_array())
                continue;
            for (const nlohmann::json& event : batch["events"])
                events.push_back({event.value("seq", int64_t{0}), event.value("name", "")});
        }
        return events;
    }
    static std::vector<std::string> Names(const std::vector<ArrivedEvent>& events) {
        std::vector<std::string> names;
        for (const ArrivedEvent& event : events)
            names.push_back(event.name);
        return names;
    }
    static void ExpectEachOnce(const std::vector<ArrivedEvent>& events) {
        std::set<int64_t> seen;
        for (const ArrivedEvent& event : events)
            EXPECT_TRUE(seen.insert(event.seq).second) << "event " << event.seq << " arrived twice";
    }
    size_t Waiting() { return session_->EventLog().Waiting().size(); }

    fs::path dir_;
    std::unique_ptr<GameSession> session_;
    std::unique_ptr<engine::HeadlessRunner> runner_;
    std::unique_ptr<RaceBot> bot_;
};

TEST_F(EventUploadTest, TheEventsOfAHeadlessRaceArriveOnceEach) {
    TestCollector collector;
    ASSERT_TRUE(collector.Running());
    StartGame(collector.Url());
    FlyRace();
    ASSERT_TRUE(PlayUntil([&] { return Waiting() == 0 && !session_->EventLog().Uploader()->InFlight(); }));
    runner_->Play(120);  // nothing more goes out
    const auto events = Arrived(collector);
    const std::string result =
        GlobalDataScript::GameMode() == GlobalDataScript::E_GAME_MODE::FAILED ? "Failed" : "Clear";
    EXPECT_EQ(Names(events), (std::vector<std::string>{"Start", result}));
    ExpectEachOnce(events);
    EXPECT_EQ(session_->EventLog().AcceptedSequence(), 2);
}

TEST_F(EventUploadTest, WithTheCollectorDownEventsWaitAndArriveAfterARestartOfTheGame) {
    int port = 0;
    {
        TestCollector reserve;  // a free port, then nobody listens on it
        port = reserve.Port();
    }
    const std::string url = "http://127.0.0.1:" + std::to_string(port) + "/events";
    StartGame(url);
    FlyRace();
    runner_->Play(60);
    EXPECT_EQ(Waiting(), 2u) << "nothing accepted them";

    TestCollector collector(port);
    ASSERT_TRUE(collector.Running());
    // The next run of the game: the two that waited, then its own return event and Start.
    StartGame(url);
    ASSERT_TRUE(PlayUntil([&] { return Arrived(collector).size() >= 4 && Waiting() == 0; }));
    runner_->Play(120);
    const auto events = Arrived(collector);
    ExpectEachOnce(events);
    ASSERT_EQ(events.size(), 4u);
    std::vector<int64_t> seqs;
    for (const ArrivedEvent& event : events)
        seqs.push_back(event.seq);
    EXPECT_EQ(seqs, (std::vector<int64_t>{1, 2, 3, 4}));
    EXPECT_EQ(events[0].name, "Start");
    EXPECT_TRUE(events[1].name == "Clear" || events[1].name == "Failed") << events[1].name;
    std::vector<std::string> later = {events[2].name, events[3].name};
    std::sort(later.begin(), later.end());
    EXPECT_EQ(later, (std::vector<std::string>{"OneDay_LoginLevel", "Start"}));
}

TEST_F(EventUploadTest, ACollectorThatAnswersErrorsKeepsTheEventsWaitingUntilItTakesThem) {
    TestCollector collector;
    collector.SetMode(TestCollector::Mode::Error);
    StartGame(collector.Url());
    ASSERT_TRUE(PlayUntil([&] { return collector.Requests() >= 3; })) << "tried again after each failure";
    EXPECT_EQ(Waiting(), 1u);
    EXPECT_TRUE(Arrived(collector).empty());
    collector.SetMode(TestCollector::Mode::Accept);
    ASSERT_TRUE(PlayUntil([&] { return Waiting() == 0; }));
    runner_->Play(60);
    EXPECT_EQ(Names(Arrived(collector)), std::vector<std::string>{"Start"});
}

TEST_F(EventUploadTest, ACollectorThatHangsNeverHoldsUpAFrame) {
    TestCollector collector;
    collector.SetMode(TestCollector::Mode::Hang);
    StartGame(collector.Url());
    ASSERT_TRUE(PlayUntil([&] { return collector.Holding(); }));
    // The collector holds the request unanswered until it is told otherwise; if a frame waited
    // for the answer, these frames would never finish.
    const int before = engine::Time::FrameCount();
    runner_->Play(300);
    EXPECT_EQ(engine::Time::FrameCount(), before + 300);
    EXPECT_TRUE(collector.Holding()) << "all of them played while the request hung";
    EXPECT_EQ(Waiting(), 1u);
    collector.SetMode(TestCollector::Mode::Accept);  // closes the held request unanswered
    ASSERT_TRUE(PlayUntil([&] { return Waiting() == 0; }));
    EXPECT_EQ(Names(Arrived(collector)), std::vector<std::string>{"Start"});
}

}  // namespace
