// The game executable played headless: its one line of JSON, its save folder and its seed.

#include <cstdio>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "support/Command.h"
#include "support/TestFolder.h"

namespace fs = std::filesystem;

namespace {

using testing_support::CommandRun;

// A command's run with its standard error left out.
CommandRun RunQuietly(const std::string& commandLine) {
    // The redirect is pasted on as shell text, so it covers only the last command if commandLine
    // holds a pipeline or a list.
    return testing_support::RunCommand(commandLine + " 2>/dev/null");
}

// Arguments go into the shell line unquoted, so a space separates two of them. The exit code is
// handed back unchecked, which lets the refusal tests expect 2.
CommandRun RunGame(const std::string& arguments) {
    return RunQuietly(std::string(GAME_EXECUTABLE) + " " + arguments);
}

// Gives a test its own save folder, empty at the start and removed at the end. Runs within one
// test share that folder, so a later Play starts from what an earlier one saved.
class HeadlessAppTest : public ::testing::Test {
protected:
    void SetUp() override { dir_ = testing_support::FreshTestFolder("paraglider-app"); }
    void TearDown() override { fs::remove_all(dir_); }
    // Runs the executable to its end and returns the object it printed. The checks in here don't
    // stop the test, so a caller that needs a usable object must assert that itself.
    nlohmann::json Play(const std::string& arguments) {
        CommandRun run = RunGame("--headless --save-dir " + dir_.string() + " " + arguments);
        EXPECT_EQ(run.exitCode, 0);
        // Exactly one line on standard output, holding one JSON object.
        EXPECT_EQ(std::count(run.output.begin(), run.output.end(), '\n'), 1) << run.output;
        // The last argument turns parse exceptions off: bad output gives a discarded value, for
        // which is_object() is false.
        return nlohmann::json::parse(run.output, nullptr, false);
    }
    fs::path dir_;
};

// Indexing a non-const object with a missing key inserts a null, so an absent field fails its
// comparison and doesn't throw.
TEST_F(HeadlessAppTest, FreshInstallPrintsTheStageTheSkinAndThePlayerPosition) {
    nlohmann::json line = Play("--frames 5 --seed 3");
    ASSERT_TRUE(line.is_object());
    EXPECT_EQ(line["stage"], "Stage/Stage1");
    EXPECT_EQ(line["skin"], "ItemObj1");
    ASSERT_TRUE(line["player_position"].is_array());
    EXPECT_EQ(line["player_position"].size(), 3u);
    EXPECT_EQ(line["frames"], 5);
    EXPECT_TRUE(fs::exists(dir_ / "preferences.json")) << "the save folder holds the store";
}

// Both runs use the same save folder, so a flag stored by the first would show up in the second.
TEST_F(HeadlessAppTest, DebugSwitchesOnTheTestersFlagAndIsNotSaved) {
    EXPECT_EQ(Play("--frames 2 --debug")["debug_flg"], true);
    EXPECT_EQ(Play("--frames 2")["debug_flg"], false) << "a later run without --debug is a player's";
}

TEST_F(HeadlessAppTest, SavedProgressDecidesTheStageOfTheNextRun) {
    Play("--frames 1");
    // Write a save as a later level would have left it.
    {
        // Mode "w" empties the file the first run left, so the next run finds these three values
        // and nothing else.
        std::FILE* f = std::fopen((dir_ / "preferences.json").c_str(), "w");
        ASSERT_NE(f, nullptr);
        std::fputs(R"({"format": 1, "values": {"NowLevel": {"int": 4}, "StageNum": {"int": 4},
                      "SelectObj": {"string": "ItemObj1"}}})",
                   f);
        // Closing flushes the text to disk; the next process could otherwise read an empty or
        // partial file.
        std::fclose(f);
    }
    nlohmann::json line = Play("--frames 2");
    EXPECT_EQ(line["stage"], "Stage/Stage4");
    EXPECT_EQ(line["level"], 4);
}

// The two equal runs also share one folder, so whatever the first one saves must not change the
// second one's line.
TEST_F(HeadlessAppTest, SameSeedSameRunAndBadArgumentsAreRefused) {
    EXPECT_EQ(Play("--frames 30 --seed 9"), Play("--frames 30 --seed 9"));
    EXPECT_EQ(RunGame("--frames many").exitCode, 2);
    EXPECT_EQ(RunGame("--no-such-option").exitCode, 2);
}

}  // namespace

namespace {

// The log (standard error) of a short headless run under a given locale environment.
std::string LogOfRunWith(const std::string& environment) {
    // Clearing the three variables keeps the caller's own locale out of the result. The order of
    // the redirects matters: standard error is first joined to the captured output, then standard
    // output alone is dropped. The other way round, both would be lost.
    const std::string command = "env -u LC_ALL -u LC_MESSAGES -u LANG " + environment + " " +
                                GAME_EXECUTABLE + " --headless --frames 1 2>&1 >/dev/null";
    return testing_support::RunCommand(command).output;
}

// The last two rows test precedence: LC_MESSAGES overrides LANG, and LC_ALL overrides LANG as
// well.
TEST(HeadlessLanguageTest, TheLogNamesTheSystemLanguageTheLocaleEnvironmentGives) {
    const struct {
        const char* environment;
        const char* line;
    } cases[] = {{"LANG=ja_JP.UTF-8", "SystemLanguage = Japanese"},
                 {"LANG=C", "SystemLanguage = No Japanese"},
                 {"LANG=C LC_MESSAGES=ja_JP.UTF-8", "SystemLanguage = Japanese"},
                 {"LANG=ja_JP.UTF-8 LC_ALL=en_US.UTF-8", "SystemLanguage = No Japanese"}};
    for (const auto& c : cases) {
        const std::string log = LogOfRunWith(c.environment);
        // The added newline ties the match to the end of a log line, so a longer language name
        // starting with the same words doesn't pass.
        EXPECT_NE(log.find(std::string(c.line) + "\n"), std::string::npos) << c.environment << "\n" << log;
    }
}

class HeadlessBotTest : public HeadlessAppTest {};

TEST_F(HeadlessBotTest, BotFliesOneRaceAndTheLineCarriesTheResult) {
    nlohmann::json line = Play("--bot --seed 7");
    ASSERT_TRUE(line.is_object());
    // Asserted before the conversion below, because turning a null into an int would throw.
    ASSERT_TRUE(line["rank"].is_number_integer()) << line.dump();
    const int rank = line["rank"];
    EXPECT_GE(rank, 1);
    EXPECT_LE(rank, 6);
    ASSERT_TRUE(line["race_time"].is_string());
    const std::string time = line["race_time"];
    // Minutes, then seconds and hundredths, both separated by ':' (0:29:89).
    ASSERT_EQ(time.size(), 7u) << time;
    // In 0:29:89 the colons sit at indexes 1 and 4, and the length of seven leaves room for a
    // single minute digit.
    EXPECT_EQ(time[1], ':');
    EXPECT_EQ(time[4], ':');
    EXPECT_TRUE(line["rings"].is_number_integer());
    EXPECT_TRUE(line["coins_picked"].is_number_integer());
    EXPECT_NE(line["game_mode"], "PLAY") << "the result panel decided the level";
    // Only first place counts as a win; ranks 2 to 6 must end as FAILED.
    if (rank == 1) {
        EXPECT_EQ(line["game_mode"], "CLEAR");
        EXPECT_GT(line["temp_coin"].get<int>(), line["coins_picked"].get<int>())
            << "a win pays more than the pickups";
    } else {
        EXPECT_EQ(line["game_mode"], "FAILED");
    }
    // Uses RunGame directly, since Play would add --headless and expect exit code 0.
    EXPECT_EQ(RunGame("--bot").exitCode, 2) << "the bot needs --headless";
}

TEST(PlayScript, HelpAnswersWithoutBuildingAndMatchesTheExecutable) {
    // A copy of the script with only the help text beside it: had it tried to build, it would
    // have found no build script and failed.
    const fs::path dir = fs::temp_directory_path() / ("paraglider-play-" + std::to_string(::getpid()));
    // A folder left by an earlier process with the same id would make the copies below fail, as
    // copy_file refuses an existing target.
    fs::remove_all(dir);
    fs::create_directories(dir / "app");
    const fs::path source = fs::path(PLAY_SCRIPT).parent_path();
    fs::copy_file(source / "play", dir / "play");
    fs::copy_file(source / "app" / "help.txt", dir / "app" / "help.txt");
    const CommandRun script = RunQuietly("/bin/bash " + (dir / "play").string() + " --help");
    // Removed before the first check, so a failed expectation leaves nothing behind.
    fs::remove_all(dir);
    EXPECT_EQ(script.exitCode, 0);
    const CommandRun game = RunQuietly(std::string(GAME_EXECUTABLE) + " --help");
    EXPECT_EQ(game.exitCode, 0);
    // Both list the same options after their first line.
    auto afterFirstLine = [](const std::string& text) { return text.substr(text.find('\n') + 1); };
    // For text without a newline, find returns npos and adding 1 wraps to 0, so the whole text is
    // compared.
    EXPECT_EQ(afterFirstLine(script.output), afterFirstLine(game.output));
    // Two empty outputs would also be equal; this proves that there is real help text.
    EXPECT_NE(script.output.find("--stage N"), std::string::npos);
}

}  // namespace
