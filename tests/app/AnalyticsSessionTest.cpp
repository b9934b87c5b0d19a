// Analytics in the whole game: the one surviving manager, the progression events of a race flown
// by the scripted pilot, the return event of a later start, and the event log the executable writes.

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/GameSession.h"
#include "app/RaceBot.h"
#include "engine/core/Log.h"
#include "engine/headless/HeadlessRunner.h"
#include "framework/GlobalDataScript.h"
#include "services/LocalClock.h"
#include "services/ServiceComponents.h"
#include "services/analytics/GAManagerScript.h"
#include "support/TestFolder.h"

namespace fs = std::filesystem;
using Velmora::GlobalDataScript;

namespace {

// Runs game sessions on a fixed clock, with the save and the state in one fresh folder, so that a
// second session in the same test finds what the first one left there.
class AnalyticsSessionTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetEchoToStderr(false);
        dir_ = testing_support::FreshTestFolder("paraglider-analytics");
        // A fixed start makes the days between two sessions exact: the tests move the clock
        // themselves.
        services::LocalClock::Set(1798113600);
    }
    void TearDown() override {
        // The clock is shared by the whole process, so it is handed back for the tests that run
        // afterwards.
        services::LocalClock::UseSystemClock();
        fs::remove_all(dir_);
    }
    std::unique_ptr<GameSession> StartSession() {
        GameSession::Options options;
        options.saveDirectory = dir_.string();
        options.stateDirectory = dir_.string();
        return std::make_unique<GameSession>(options);
    }
    // The events in the log, as (kind, name, first parameter value).
    std::vector<std::string> LoggedEvents() const {
        std::vector<std::string> events;
        // The events of events.1.jsonl come first in the result, then those of events.jsonl. A
        // file that does not exist yields no lines.
        for (const fs::path& file : {dir_ / "events.1.jsonl", dir_ / "events.jsonl"}) {
            std::ifstream in(file);
            for (std::string line; std::getline(in, line);) {
                const nlohmann::json event = nlohmann::json::parse(line, nullptr, false);
                std::string value;
                // nlohmann::json keeps object keys sorted, so this is the parameter with the
                // smallest key, not the first one written. Its value has to be a text, or get
                // throws.
                if (event.contains("parameters") && !event["parameters"].empty())
                    value = event["parameters"].begin()->get<std::string>();
                // A progression event named Start whose first value is complete becomes
                // "progression Start complete"; without parameters the entry ends in a space.
                events.push_back(event.value("kind", "?") + " " + event.value("name", "?") + " " + value);
            }
        }
        return events;
    }
    // Counts the objects that carry the manager component, whatever their name, so a duplicate
    // under another name would show up too.
    static int ManagerObjects(engine::Runtime& runtime) {
        int count = 0;
        runtime.VisitAll(
            [&count](engine::SceneObject& object) { count += object.Get<GAManagerScript>() ? 1 : 0; });
        return count;
    }

    fs::path dir_;
};

TEST_F(AnalyticsSessionTest, ReturningToTheGameSceneKeepsTheOneManagerAndSendsNoSecondReturnEvent) {
    {
        // The inner block destroys this session before the clock moves and the next one starts in
        // the same folder.
        auto first = StartSession();  // a first run: no return event
        engine::HeadlessRunner(first->Runtime()).Play(2);
    }
    // Moves the clock on by 172800 seconds, after which the second start is expected to log
    // ThreeDay_LoginLevel.
    services::LocalClock::Advance(2 * 86400);
    auto session = StartSession();
    engine::HeadlessRunner runner(session->Runtime());
    runner.Play(2);
    engine::SceneObject* manager = session->Runtime().FindByName(services::kServiceObjectName);
    ASSERT_NE(manager, nullptr);
    // Each round leaves GameMain for Demo and comes back, which gives a new manager two chances to
    // appear beside the old one.
    for (int visit = 0; visit < 2; ++visit) {
        session->Runtime().LoadScene("Demo");
        runner.Play(2);
        session->Runtime().LoadScene("GameMain");
        runner.Play(2);
    }
    // Comparing pointers tells the surviving object from a replacement with the same name; the
    // count below rules out an extra one.
    EXPECT_EQ(session->Runtime().FindByName(services::kServiceObjectName), manager) << "it survived";
    EXPECT_EQ(ManagerObjects(session->Runtime()), 1);
    // Four Start entries: one from the first run, one from the second session's opening and one
    // for each of the two returns. The return event stands once, ahead of the second session's
    // Start.
    EXPECT_EQ(LoggedEvents(), (std::vector<std::string>{
                                  "progression Start complete",  // first run
                                  "event ThreeDay_LoginLevel Level1",
                                  "progression Start complete",
                                  "progression Start complete",
                                  "progression Start complete",
                              }));
}

TEST_F(AnalyticsSessionTest, ARaceFlownToTheGoalLogsItsStartAndItsResult) {
    auto session = StartSession();
    engine::HeadlessRunner runner(session->Runtime());
    RaceBot bot(session->Runtime());
    bot.Attach(runner);
    // Gives up after 7200 frames, two minutes at 60 frames per second. A race still undecided then
    // fails the assertion on the mode below.
    runner.PlayUntil([] { return GlobalDataScript::GameMode() != GlobalDataScript::E_GAME_MODE::PLAY; },
                     60 * 120);
    const std::string mode = GameSession::GameModeName(GlobalDataScript::GameMode());
    ASSERT_TRUE(mode == "CLEAR" || mode == "FAILED") << mode;
    // Either result is accepted, so the expected event name is derived from the mode the race
    // really ended in.
    EXPECT_EQ(LoggedEvents(),
              (std::vector<std::string>{
                  "progression Start complete",
                  std::string("progression ") + (mode == "CLEAR" ? "Clear" : "Failed") + " complete"}));
}

TEST_F(AnalyticsSessionTest, TheHeadlessBotRunWritesTheRacesEventsToTheLogInItsStateFolder) {
    const fs::path state = dir_ / "state";
    const std::string command = std::string(GAME_EXECUTABLE) + " --headless --bot --seed 7 --save-dir " +
                                dir_.string() + " --state-dir " + state.string() + " > /dev/null 2>&1";
    // Zero means that the shell could start the game and that the game itself exited with 0.
    ASSERT_EQ(std::system(command.c_str()), 0);
    std::ifstream in(state / "events.jsonl");
    std::vector<std::string> names;
    for (std::string line; std::getline(in, line);) {
        const nlohmann::json event = nlohmann::json::parse(line, nullptr, false);
        // Stops the test at the first line that is not a JSON object, before its fields are read.
        ASSERT_TRUE(event.is_object()) << line;
        EXPECT_TRUE(event["time"].is_number_integer());
        EXPECT_EQ(event["session"].get<std::string>().size(), 32u);
        names.push_back(event["name"]);
    }
    // Unlike the test above, this one pins the result: with seed 7 the pilot has to clear the
    // stage.
    EXPECT_EQ(names, (std::vector<std::string>{"Start", "Clear"}));
    EXPECT_FALSE(fs::exists(dir_ / "events.jsonl")) << "the state folder was given apart from the save";
}

}  // namespace
