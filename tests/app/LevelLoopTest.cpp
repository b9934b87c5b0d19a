// Level after level through the real buttons: a win and the next-level button, a lost race and the
// retry button, a win that fills the progress meter and the progress result's get button; then
// the save file holds what the screens paid. And the executable's --levels run, twice on one save.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/GameSession.h"
#include "app/LevelBot.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "framework/GlobalDataScript.h"
#include "race/StageControllerScript.h"
#include "support/Command.h"

namespace fs = std::filesystem;
using Velmora::GlobalDataScript;

namespace {

// The process id and the name keep parallel runs and the tests apart. Leftovers are deleted first,
// so the game starts as a fresh install. Removal afterwards is up to the caller.
fs::path FreshFolder(const std::string& name) {
    const fs::path dir =
        fs::temp_directory_path() / ("paraglider-levels-" + std::to_string(::getpid()) + "-" + name);
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

// Expects one JSON value per line. Empty lines are skipped, but a malformed one stays in as a
// discarded value, so it still counts towards the number of lines.
std::vector<nlohmann::json> Lines(const std::string& text) {
    std::vector<nlohmann::json> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty())
            lines.push_back(nlohmann::json::parse(line, nullptr, false));
    }
    return lines;
}

// The values of the save file, by key, as the store wrote them.
nlohmann::json SavedValues(const fs::path& dir) {
    // A missing or broken file doesn't throw: the parse gives a discarded value and the result is
    // an empty object.
    std::ifstream in(dir / "preferences.json");
    const nlohmann::json file = nlohmann::json::parse(in, nullptr, false);
    return file.is_object() && file.contains("values") ? file["values"] : nlohmann::json::object();
}

// Returns -1 when the key is absent or holds no int, so a missing value can't pass for a saved 0,
// which the progress check expects.
int SavedInt(const nlohmann::json& values, const char* key) {
    return values.contains(key) && values[key].contains("int") ? values[key]["int"].get<int>() : -1;
}

// Plays `races` levels with the bot, returning the lines it wrote.
std::vector<nlohmann::json> PlayLevels(LevelBot& bot, int races) {
    char* text = nullptr;
    size_t size = 0;
    // The bot writes to a C stream; this one collects the text in memory that grows as needed.
    std::FILE* out = open_memstream(&text, &size);
    const bool finished = bot.Play(races, out);
    // The text pointer and the size are valid only after a flush or a close, so the stream is
    // closed before they are read.
    std::fclose(out);
    std::vector<nlohmann::json> lines = Lines(std::string(text, size));
    // The buffer belongs to the caller and outlives the stream. It is freed before the check on
    // the result.
    std::free(text);
    EXPECT_TRUE(finished);
    return lines;
}

TEST(LevelLoop, ThreeLevelsThroughTheButtonsWithARetryAndAProgressResult) {
    engine::Log::SetEchoToStderr(false);
    const fs::path dir = FreshFolder("three");
    std::vector<nlohmann::json> levels;
    {
        GameSession::Options options;
        options.saveDirectory = dir.string();
        options.seed = 5;
        // The session lives only inside this block. The save file is read after it has ended, so
        // the checks see what reached the disk.
        GameSession session(options);
        ASSERT_TRUE(session.Started());
        // A fresh install two cleared levels short of a full meter, so that the third race fills it.
        GlobalDataScript::SetGameProgress(90);

        LevelBot bot(session, RaceBot::Pilot::Good, 1.0f / 60.0f);
        std::vector<nlohmann::json> lines = PlayLevels(bot, 1);
        // One played level gives two lines, of which the first describes the level.
        ASSERT_EQ(lines.size(), 2u);
        levels.push_back(lines[0]);

        // The second race is lost: the player's glider is held at its start for the first 45 s.
        engine::Runtime& world = session.Runtime();
        // Counts the frames of the current race. The hook captures this and the start position by
        // reference, so both must outlive its use.
        int heldFrames = 0;
        engine::Vec3 start{0.0f};
        bot.SetBeforeFrame([&] {
            engine::SceneObject* player = world.FindWithTag("Player");
            // Outside a running race the count goes back to zero, so the next race records its own
            // start position.
            if (!player || StageControllerScript::StartMode() != StageControllerScript::E_StartMode::START) {
                heldFrames = 0;
                return;
            }
            // The position is taken on the first frame of the race only; the count never returns
            // to zero while the race runs.
            if (heldFrames == 0)
                start = player->Position();
            // At 60 frames a second the limit is 2700. The count is raised before the comparison,
            // so frames 1 to 2699 put the glider back and from frame 2700 on it flies freely.
            if (++heldFrames < 45 * 60)
                player->SetPosition(start);
        });
        lines = PlayLevels(bot, 1);
        ASSERT_EQ(lines.size(), 2u);
        levels.push_back(lines[0]);
        // Without this the third race would be held back too, and it has to be won.
        bot.SetBeforeFrame(nullptr);

        lines = PlayLevels(bot, 1);
        ASSERT_EQ(lines.size(), 2u);
        levels.push_back(lines[0]);
    }
    ASSERT_EQ(levels.size(), 3u);
    EXPECT_EQ(levels[0]["result"], "CLEAR") << levels[0].dump();
    EXPECT_EQ(levels[0]["action"], "next");
    EXPECT_EQ(levels[1]["result"], "FAILED") << levels[1].dump();
    EXPECT_EQ(levels[1]["action"], "retry");
    EXPECT_EQ(levels[1]["level"], 2);
    EXPECT_EQ(levels[1]["next_level"], 2) << "a retry keeps the level";
    EXPECT_EQ(levels[2]["result"], "CLEAR") << levels[2].dump();
    EXPECT_EQ(levels[2]["progress_result"], "ItemObj2") << "the first skin not owned";

    // The sum includes the lost race. The folder was empty at the start, so the purse must equal
    // this sum exactly.
    int paid = 0;
    for (const nlohmann::json& level : levels)
        paid += level["coins_paid"].get<int>();
    EXPECT_GT(levels[1]["coins_paid"].get<int>(), 0) << "a lost race pays its entry coins";

    const nlohmann::json saved = SavedValues(dir);
    EXPECT_EQ(SavedInt(saved, "NowLevel"), 3) << "two wins from level 1";
    EXPECT_EQ(SavedInt(saved, "CoinCount"), paid) << "the purse holds what the screens paid";
    EXPECT_EQ(SavedInt(saved, "GameProgress"), 0) << "the progress result emptied the meter";
    EXPECT_EQ(SavedInt(saved, "ItemObj2"), 1) << "and paid the skin";
    fs::remove_all(dir);
}

// A non-zero exit is reported together with the arguments, but the output is still returned for
// the caller to check.
std::string RunGame(const std::string& arguments) {
    const testing_support::CommandRun run =
        testing_support::RunCommand(std::string(GAME_EXECUTABLE) + " " + arguments + " 2>/dev/null");
    EXPECT_EQ(run.exitCode, 0) << arguments;
    return run.output;
}

// The level and the coins carry over from the first pass to the second, so the second process is
// checked against what the first one saved.
TEST(LevelLoop, TheExecutablePlaysLevelsInARowAndCarriesOnFromTheSave) {
    const fs::path dir = FreshFolder("run");
    const std::string arguments = "--headless --bot --levels 3 --save-dir " + dir.string();
    int level = 1;
    int coins = 0;
    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE(run);
        const std::vector<nlohmann::json> lines = Lines(RunGame(arguments));
        ASSERT_EQ(lines.size(), 4u) << "three levels and the saved state";
        int wins = 0;
        // Stops one short of the end, because the last line holds the saved state and no level.
        for (size_t i = 0; i + 1 < lines.size(); ++i) {
            // The expected level is the one at the start of the run plus the wins so far. Starting
            // at 1 with a win, a loss and a win, the lines show 1, 2 and 2, and the saved level is
            // 3.
            EXPECT_EQ(lines[i]["level"], level + wins) << lines[i].dump();
            wins += lines[i]["result"] != "FAILED" ? 1 : 0;
            coins += lines[i]["coins_paid"].get<int>();
        }
        const nlohmann::json& saved = lines.back()["saved"];
        level += wins;
        EXPECT_EQ(saved["level"], level) << "level 1 plus the levels won";
        EXPECT_EQ(saved["coins"], coins) << "the per-level payments add up to the purse";
        // Compares the file itself with the total, so a correct printed line over a wrong save is
        // still caught.
        EXPECT_EQ(SavedInt(SavedValues(dir), "CoinCount"), coins);
    }
    fs::remove_all(dir);
}

}  // namespace
