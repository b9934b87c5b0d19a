// A game killed (SIGKILL) at random moments while it writes a large save: after every kill the
// save file is one complete version, the one before or a newer one, never a mix or a torn file.

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <thread>

#include <gtest/gtest.h>

#include "engine/core/FilePreferenceBackend.h"
#include "engine/core/Log.h"

namespace fs = std::filesystem;
using engine::FilePreferenceBackend;

namespace {

constexpr int kKeys = 10000;  // about 300 kB of save file

engine::PreferenceValues Version(int generation) {
    engine::PreferenceValues values;
    values["Generation"] = generation;
    for (int i = 0; i < kKeys; ++i)
        values["Key" + std::to_string(i)] = generation * 100000 + i;
    return values;
}

// The generation of a complete version, or -1 when the values mix versions or some are missing.
int CompleteGeneration(const engine::PreferenceValues& values) {
    auto it = values.find("Generation");
    if (it == values.end() || !std::holds_alternative<int>(it->second) || values.size() != kKeys + 1u)
        return -1;
    const int generation = std::get<int>(it->second);
    for (int i = 0; i < kKeys; ++i) {
        auto key = values.find("Key" + std::to_string(i));
        if (key == values.end() || key->second != engine::PreferenceValue(generation * 100000 + i))
            return -1;
    }
    return generation;
}

// The child: saves newer and newer versions until it is killed.
[[noreturn]] void SaveForever(const std::string& directory, int firstGeneration) {
    engine::Log::SetEchoToStderr(false);
    FilePreferenceBackend backend(directory);
    for (int generation = firstGeneration;; ++generation)
        backend.Save(Version(generation));
}

TEST(SaveKillTest, EveryKillDuringASaveLeavesOneWholeVersion) {
    engine::Log::SetEchoToStderr(false);
    const fs::path dir = fs::temp_directory_path() / ("save-kill-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    // Kills fall anywhere within about two saves, so most land inside one; how long a save takes
    // differs a lot between builds (sanitizers) and machines, so it is measured first.
    const auto started = std::chrono::steady_clock::now();
    ASSERT_TRUE(FilePreferenceBackend(dir.string()).Save(Version(1)));
    const auto saveMicroseconds =
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - started)
            .count();
    std::mt19937 random(20261224);
    long longestDelay = 2 * saveMicroseconds + 1000;
    int lastGeneration = 1;
    int newerSeen = 0;
    int killedMidWrite = 0;
    // At least 20 kills, and more until three have come in the middle of a write and one after a
    // finished save (at most 300). A loaded machine saves slower than the quiet first measurement,
    // so while no save has finished the kills fall later and later.
    for (int kill = 0; kill < 300 && (kill < 20 || killedMidWrite < 3 || newerSeen == 0); ++kill) {
        SCOPED_TRACE(kill);
        if (kill > 0 && kill % 10 == 0 && newerSeen == 0)
            longestDelay *= 2;
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0)
            SaveForever(dir.string(), lastGeneration + 1);
        std::uniform_int_distribution<long> delayMicroseconds(0, longestDelay);
        std::this_thread::sleep_for(std::chrono::microseconds(delayMicroseconds(random)));
        ASSERT_EQ(::kill(child, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status));

        // A temporary file left behind: this kill came in the middle of a write.
        killedMidWrite += fs::exists(dir / "preferences.json.tmp");
        std::ifstream in(dir / "preferences.json", std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)), {});
        engine::PreferenceValues values;
        int refused = 0;
        ASSERT_TRUE(FilePreferenceBackend::Parse(text, values, "kill test", &refused)) << "a torn file";
        EXPECT_EQ(refused, 0);
        const int generation = CompleteGeneration(values);
        ASSERT_GE(generation, lastGeneration) << "a mixed or an older version";
        newerSeen += generation > lastGeneration;
        lastGeneration = generation;
        // The next start reads it whole, leftover temporary file or not.
        EXPECT_EQ(CompleteGeneration(FilePreferenceBackend(dir.string()).Load()), generation);
    }
    EXPECT_GT(newerSeen, 0) << "some kills came after a save had completed";
    EXPECT_GE(killedMidWrite, 3) << "kills came in the middle of a write";
    fs::remove_all(dir);
}

}  // namespace
