// The game played headless by the scripted pilot on hostile data: a stage with values of the wrong
// kind, a self-including template, a runaway particle emitter, a damaged stage, non-finite
// transforms, a coin payout near the int limit, and saves that are out of range, not a file, or
// cannot be written. Every run ends normally with its result line, and the log names the file and
// the field.

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/BuildSettings.h"
#include "support/Command.h"
#include "support/TestFolder.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// What one run of the game executable leaves behind. The exit code starts at -1 so that a run that
// was never filled in cannot pass for a success.
struct GameRun {
    int exitCode = -1;
    std::string output;  // standard output: the result line
    std::string log;     // standard error: the engine log
};

// Runs the executable through the shell and waits for it. Standard error goes to logFile and is
// read back afterwards, which keeps the result line on standard output free of log text.
GameRun RunGame(const std::string& arguments, const fs::path& logFile) {
    GameRun run;
    // The timeout command ends a hanging game after 240 seconds and then exits with a code other
    // than 0, so a hang shows up as a failed run. The log path is quoted because the folders named
    // after the inputs contain spaces.
    const testing_support::CommandRun command = testing_support::RunCommand(
        "timeout 240 " + std::string(GAME_EXECUTABLE) + " " + arguments + " 2>'" + logFile.string() + "'");
    run.exitCode = command.exitCode;
    run.output = command.output;
    std::ifstream in(logFile);
    run.log.assign(std::istreambuf_iterator<char>(in), {});
    return run;
}

// Reads the real first stage as the base for the altered ones. The last two arguments make parse
// return a discarded value instead of throwing, and let it skip comments.
json StageOne() {
    std::ifstream in(fs::path(engine::build::kResourceDir) / "Stage" / "Stage1.json");
    return json::parse(in, nullptr, false, true);
}

// One case of the table: how to set up its folders, and what the log has to mention afterwards.
struct BadInput {
    const char* what;
    // Prepares the resource folder (where Stage/Stage1.json may be replaced) and the save folder.
    std::function<void(const fs::path& resources, const fs::path& save)> prepare;
    const char* logged;  // a fragment of the expected log line
};

// Takes the text as it is, so it can also write a stage that is not valid JSON. The temporary
// stream closes at the end of its statement, so the file is complete before the game starts.
void WriteStage(const fs::path& resources, const std::string& text) {
    fs::create_directories(resources / "Stage");
    std::ofstream(resources / "Stage" / "Stage1.json") << text;
}

// Applies the change to a fresh copy of the real stage, so a case differs from a playable stage
// only in what it alters.
void WriteStage(const fs::path& resources, const std::function<void(json&)>& change) {
    json stage = StageOne();
    change(stage);
    WriteStage(resources, stage.dump());
}

// The values come without their outer braces: "CoinCount": {"int": 5} ends up inside the "values"
// object of a format 1 save.
void WriteSave(const fs::path& save, const std::string& values) {
    std::ofstream(save / "preferences.json") << R"({"format": 1, "values": {)" + values + "}}";
}

// Each case starts from two empty folders and fills in only what it needs. The last two replace
// the save with something that plain reading could not finish: opening a FIFO waits for a writer,
// and /dev/zero has no end.
const BadInput kBadInputs[] = {
    {"a child named by a number",
     [](const fs::path& r, const fs::path&) {
         // Inserted at the front so that the bad child has index 0, the place the expected log
         // line names.
         WriteStage(r, [](json& s) { s["children"].insert(s["children"].begin(), json{{"name", 5}}); });
     },
     "Stage/Stage1 at /children/0/name: name should be a text"},
    {"a template including itself three times",
     [](const fs::path& r, const fs::path&) {
         // If the inclusion were followed, the copies would triple at each level: 3, 9, 27 and so
         // on. The expected line points into the template's own file, not into the stage.
         fs::create_directories(r / "Bad");
         std::ofstream(r / "Bad" / "Self.json")
             << R"({"name": "Self", "children": [{"template": "Bad/Self"}, {"template": "Bad/Self"}, {"template": "Bad/Self"}]})";
         WriteStage(r, [](json& s) { s["children"].push_back({{"template", "Bad/Self"}}); });
     },
     "Bad/Self at /children/0/template: template Bad/Self includes itself"},
    {"a particle emitter with a runaway rate and burst",
     [](const fs::path& r, const fs::path&) {
         WriteStage(r, [](json& s) {
             s["children"].push_back({{"name", "Fx"},
                                      {"components",
                                       {{{"type", "ParticleEmitter"},
                                         {"EmitRate", 1e30},
                                         {"BurstCount", 2000000000},
                                         {"BurstOnStart", true},
                                         {"Emitting", true}}}}});
         });
     },
     "Fx ParticleEmitter: EmitRate"},
    {"a non-finite and a zero-scale transform",
     [](const fs::path& r, const fs::path&) {
         WriteStage(r, [](json& s) {
             // The number 1e39 is a valid double but lies beyond the largest float, about 3.4e38.
             // The insertion moves the stage's former first child to index 1, and that child gets
             // the zero scale on the next line.
             s["children"].insert(s["children"].begin(), json{{"name", "Far"}, {"position", {0, 1e39, 0}}});
             s["children"][1]["scale"] = {0, 0, 0};
         });
     },
     "Stage/Stage1 at /children/0/position: position should be three finite numbers"},
    {"an entry coin near the int limit",
     [](const fs::path& r, const fs::path&) {
         // This is the largest 32-bit int, so adding even one coin to it in int arithmetic would
         // overflow.
         WriteStage(r, [](json& s) { s["components"][0]["EntryCoin"] = 2147483647; });
     },
     ""},
    {"a damaged stage file",
     [](const fs::path& r, const fs::path&) { WriteStage(r, "{\"name\": \"Stage1\", [[["); },
     "Stage Stage/Stage1 could not be loaded; playing Stage/Stage2 instead"},
    {"a save float beyond the float range",
     [](const fs::path&, const fs::path& s) {
         // As above, 1e39 fits a double but not a float, so the value itself cannot be read as the
         // float it claims to be.
         WriteSave(s, R"("CoinCount": {"int": 321}, "Exist": {"int": 0}, "PlayerSpeed": {"float": 1e39})");
     },
     "preferences.json: the value PlayerSpeed should be"},
    {"a player speed of zero",
     [](const fs::path&, const fs::path& s) {
         WriteSave(s, R"("Exist": {"int": 0}, "PlayerSpeed": {"float": 0}, "UpAndDown": {"float": -1})");
     },
     "preferences.json: PlayerSpeed 0.000000 is outside 1.000000 to 1000.000000; using 60"},
    {"a player speed of 3e38",
     [](const fs::path&, const fs::path& s) {
         // Unlike 1e39 this does fit a float, so it gets past the check on the type and has to be
         // caught by the range of 1 to 1000.
         WriteSave(s, R"("Exist": {"int": 0}, "PlayerSpeed": {"float": 3e38})");
     },
     "preferences.json: PlayerSpeed"},
    {"a coin count far below zero",
     [](const fs::path&, const fs::path& s) { WriteSave(s, R"("CoinCount": {"int": -2000000000})"); },
     "preferences.json: CoinCount -2000000000 is outside 0 to"},
    {"a FIFO in place of the save",
     [](const fs::path&, const fs::path& s) { ::mkfifo((s / "preferences.json").c_str(), 0600); },
     "preferences.json could not be read (it is not a regular file)"},
    {"a link to /dev/zero in place of the save",
     [](const fs::path&, const fs::path& s) { fs::create_symlink("/dev/zero", s / "preferences.json"); },
     "preferences.json could not be read (it is not a regular file)"},
};

// Gives each test a folder path with nothing at it. SetUp removes what an interrupted run may have
// left but does not create the folder, so each test makes the folders it needs.
class BadInputPlayTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = testing_support::TestFolderPath("paraglider-bad");
        fs::remove_all(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    fs::path dir_;
};

// Checks that the run exited normally and printed a decided race. A failed ASSERT leaves only this
// helper, so the caller still goes on to its own check of the log.
void ExpectAFinishedRace(const GameRun& run) {
    EXPECT_EQ(run.exitCode, 0) << run.log.substr(0, 2000);
    const json line = json::parse(run.output, nullptr, false);
    ASSERT_TRUE(line.is_object()) << run.output;
    // A missing game_mode falls back to PLAY and so fails like an undecided race.
    EXPECT_NE(line.value("game_mode", std::string("PLAY")), "PLAY") << "the race was decided: " << run.output;
    ASSERT_TRUE(line["player_position"].is_array()) << run.output;
    for (const auto& coordinate : line["player_position"])
        EXPECT_TRUE(coordinate.is_number()) << "a finite place (NaN prints as null): " << run.output;
}

TEST_F(BadInputPlayTest, EachBadInputEndsTheRaceNormallyWithALogLine) {
    for (const BadInput& bad : kBadInputs) {
        SCOPED_TRACE(bad.what);
        // A folder per case keeps a file planted for one input from reaching the next; the names
        // in the table must therefore differ.
        const fs::path resources = dir_ / bad.what / "resources";
        const fs::path save = dir_ / bad.what / "save";
        fs::create_directories(resources);
        fs::create_directories(save);
        // Needs both folders to exist already, since WriteSave and the FIFO and link cases create
        // their file without making its folder.
        bad.prepare(resources, save);
        const GameRun run = RunGame("--headless --bot --seed 3 --resources '" + resources.string() +
                                        "' --save-dir '" + save.string() + "'",
                                    dir_ / bad.what / "log.txt");
        ExpectAFinishedRace(run);
        EXPECT_NE(run.log.find(bad.logged), std::string::npos) << run.log.substr(0, 3000);
    }
}

TEST_F(BadInputPlayTest, AnUnwritableSaveFolderLogsOnceAndTheRaceGoesOn) {
    fs::create_directories(dir_);
    // A regular file as parent makes "blocker/save" impossible to create for any user, whereas a
    // folder without write permission would not stop root.
    std::ofstream(dir_ / "blocker") << "a file where the save folder should be";
    const GameRun run =
        RunGame("--headless --bot --seed 3 --save-dir '" + (dir_ / "blocker" / "save").string() + "'",
                dir_ / "log.txt");
    ExpectAFinishedRace(run);
    size_t lines = 0;
    // Searching again from one past the last match counts each occurrence. None would mean that
    // the failure went unreported, and more than one that it was logged repeatedly.
    for (size_t at = run.log.find("Could not write the save file"); at != std::string::npos;
         at = run.log.find("Could not write the save file", at + 1))
        ++lines;
    EXPECT_EQ(lines, 1u) << run.log.substr(0, 3000);
}

}  // namespace
