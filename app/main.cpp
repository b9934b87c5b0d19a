// Paraglider Race: the game's executable. Until the window backend lands, it plays headless.

#include <cstdio>
#include <cstdlib>
#include <string>

#include "GameSession.h"
#include "engine/core/BuildSettings.h"
#include "engine/core/FilePreferenceBackend.h"
#include "engine/core/Log.h"
#include "engine/headless/HeadlessRunner.h"

namespace {

struct CommandLine {
    bool headless = true;
    int frames = 600;
    uint64_t seed = 1;
    std::string saveDirectory;
    bool help = false;
    std::string error;
};

bool ParseNumber(const char* text, long long& value) {
    char* end = nullptr;
    value = std::strtoll(text, &end, 10);
    return end && *end == '\0' && end != text;
}

CommandLine Parse(int argc, char** argv) {
    CommandLine line;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        auto next = [&](const char* what) -> const char* {
            if (i + 1 >= argc) {
                line.error = arg + " needs " + what;
                return nullptr;
            }
            return argv[++i];
        };
        long long number = 0;
        if (arg == "--headless") {
            line.headless = true;
        } else if (arg == "--frames") {
            const char* value = next("a number of frames");
            if (value && (!ParseNumber(value, number) || number < 0))
                line.error = "--frames needs a number of frames";
            line.frames = static_cast<int>(number);
        } else if (arg == "--seed") {
            const char* value = next("a number");
            if (value && !ParseNumber(value, number))
                line.error = "--seed needs a number";
            line.seed = static_cast<uint64_t>(number);
        } else if (arg == "--save-dir") {
            if (const char* value = next("a folder"))
                line.saveDirectory = value;
        } else if (arg == "--help" || arg == "-h") {
            line.help = true;
        } else {
            line.error = "unknown option " + arg;
        }
        if (!line.error.empty())
            break;
    }
    return line;
}

void PrintHelp() {
    std::printf(
        "%s\n"
        "  --headless        play with no window (the default for now)\n"
        "  --frames N        frames to play headless at 1/60 s each (default 600)\n"
        "  --seed S          seed of the random source (default 1)\n"
        "  --save-dir DIR    keep the save file in DIR (an empty folder is a fresh install)\n"
        "When done, a headless run prints one line of JSON describing the game's state.\n",
        engine::build::kProductName);
}

}  // namespace

int main(int argc, char** argv) {
    CommandLine line = Parse(argc, argv);
    if (line.help) {
        PrintHelp();
        return 0;
    }
    if (!line.error.empty()) {
        std::fprintf(stderr, "%s\n", line.error.c_str());
        PrintHelp();
        return 2;
    }
    GameSession::Options options;
    options.seed = line.seed;
    options.saveDirectory = line.saveDirectory.empty()
                                ? engine::DefaultUserDataDirectory(engine::build::kApplicationId)
                                : line.saveDirectory;
    GameSession session(options);
    if (!session.Started())
        return 1;
    engine::HeadlessRunner runner(session.Runtime());
    runner.Play(line.frames);
    std::printf("%s\n", session.Summary().dump().c_str());
    return 0;
}
