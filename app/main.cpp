// Paraglider Race: the game's executable. It opens a desktop window, or plays headless.

#include <cstdio>
#include <cstdlib>
#include <string>

#include "GameSession.h"
#include "HelpText.h"
#include "LevelBot.h"
#include "RaceBot.h"
#include "RivalFinishWatch.h"
#include "engine/core/AddressOpener.h"
#include "engine/core/BuildSettings.h"
#include "engine/core/FilePreferenceBackend.h"
#include "engine/core/Log.h"
#include "engine/core/Platform.h"
#include "engine/core/Resources.h"
#include "engine/desktop/DesktopRunner.h"
#include "engine/desktop/OffscreenShot.h"
#include "engine/headless/HeadlessRunner.h"
#include "engine/scene/PresentationSystem.h"
#include "engine/scene/SoundSystem.h"
#include "framework/GlobalDataScript.h"
#include "services/ServicePump.h"
#include "services/ads/AdSettings.h"
#include "services/ads/HouseAdService.h"
#include "services/analytics/EventLogStore.h"

namespace {

// At the end of a run, the events still waiting get this long to reach the collector; the rest
// go with the next run.
constexpr double kUploadGraceSeconds = 2.0;

// What Parse read. The defaults double as "not given": a negative number, a 0 or an empty string
// makes main and ApplyAdOptions fall back to another source. A non-empty error ends the run before
// any of the other values is used, unless help was asked for.
struct CommandLine {
    bool headless = false;
    bool bot = false;
    bool debug = false;
    bool web = false;
    // With --bot a negative count lets the race run until it is decided, not for 600 frames.
    int frames = -1;  // -1: until the window closes (headless: 600)
    uint64_t seed = 1;
    std::string saveDirectory;
    std::string stateDirectory;
    std::string resourceFolder;  // searched before the game's resources
    std::string collectorUrl = engine::build::kEventCollectorUrl;
    std::string scene;
    std::string renderPath;
    int stage = 0;   // 0: the stage the saved level names
    int fps = 60;    // headless frames per second of game time
    int levels = 0;  // with --bot: levels to play in a row through the level-end buttons
    RaceBot::Pilot pilot = RaceBot::Pilot::Good;
    std::string ads;  // "show" or "skip"; empty: the build's setting
    // Below zero means not given, because 0 is a real choice for all three advert numbers.
    float adFill = -1.0f;
    float adLoadSeconds = -1.0f;
    float adRewardSeconds = -1.0f;
    bool adShowFails = false;
    bool offline = false;
    bool help = false;
    std::string error;
};

constexpr int kStages = 5;

// Accepts a whole decimal number and nothing after it: "12" passes, "12x" and "" do not. `value`
// is written even when the answer is false, and the allowed range is left to the caller.
bool ParseNumber(const char* text, long long& value) {
    char* end = nullptr;
    value = std::strtoll(text, &end, 10);
    return end && *end == '\0' && end != text;
}

// A number of at least 0, such as "0.5" or "2".
bool ParseFraction(const char* text, float& value) {
    char* end = nullptr;
    value = std::strtof(text, &end);
    // strtof also reads "nan" and "inf". The comparisons turn away nan, while inf passes here and
    // is caught by the upper limit each caller sets.
    return end && *end == '\0' && end != text && value >= 0.0f && value == value;
}

// Reads the options from left to right and stops at the first error. Rules that join two options
// are checked after the loop, so "--bot --headless" and "--headless --bot" mean the same.
CommandLine Parse(int argc, char** argv) {
    CommandLine line;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Moves the loop's own index on, so the value is not read again as an option. At the end
        // of the line it sets the error and returns null, which is why each caller tests the
        // pointer before using it.
        auto next = [&](const char* what) -> const char* {
            if (i + 1 >= argc) {
                line.error = arg + " needs " + what;
                return nullptr;
            }
            return argv[++i];
        };
        // Starts at 0 for each argument, so a missing value stores 0 below; the error set by then
        // keeps that 0 from being used.
        long long number = 0;
        if (arg == "--headless") {
            line.headless = true;
        } else if (arg == "--frames") {
            const char* value = next("a number of frames");
            // Negative counts are refused, which keeps -1 free to mean that no count was given.
            if (value && (!ParseNumber(value, number) || number < 0))
                line.error = "--frames needs a number of frames";
            line.frames = static_cast<int>(number);
        } else if (arg == "--seed") {
            const char* value = next("a number");
            if (value && !ParseNumber(value, number))
                line.error = "--seed needs a number";
            // A negative seed is allowed and wraps around: -1 becomes the largest 64-bit value.
            line.seed = static_cast<uint64_t>(number);
        } else if (arg == "--save-dir") {
            if (const char* value = next("a folder"))
                line.saveDirectory = value;
        } else if (arg == "--state-dir") {
            if (const char* value = next("a folder"))
                line.stateDirectory = value;
        } else if (arg == "--collector") {
            if (const char* value = next("an http:// or https:// address"))
                line.collectorUrl = value;
        } else if (arg == "--resources") {
            if (const char* value = next("a folder"))
                line.resourceFolder = value;
        } else if (arg == "--scene") {
            if (const char* value = next("a scene name"))
                line.scene = value;
        } else if (arg == "--render" || arg == "--screenshot") {
            if (const char* value = next("a PNG file"))
                line.renderPath = value;
        } else if (arg == "--ads") {
            const char* value = next("show or skip");
            if (value && std::string(value) != "show" && std::string(value) != "skip")
                line.error = "--ads needs show or skip";
            else if (value)
                line.ads = value;
        } else if (arg == "--ad-fill") {
            const char* value = next("a share from 0 to 1");
            // ParseFraction has to come first in the condition, because it fills the field that
            // the range test then reads. A share of 1.5 is stored but reported as an error.
            if (value && (!ParseFraction(value, line.adFill) || line.adFill > 1.0f))
                line.error = "--ad-fill needs a share from 0 to 1";
        } else if (arg == "--ad-load-seconds") {
            const char* value = next("a number of seconds");
            if (value && (!ParseFraction(value, line.adLoadSeconds) || line.adLoadSeconds > 600.0f))
                line.error = "--ad-load-seconds needs a number of seconds from 0 to 600";
        } else if (arg == "--ad-reward-seconds") {
            const char* value = next("a number of seconds");
            if (value && (!ParseFraction(value, line.adRewardSeconds) || line.adRewardSeconds > 600.0f))
                line.error = "--ad-reward-seconds needs a number of seconds from 0 to 600";
        } else if (arg == "--ad-show-fails") {
            line.adShowFails = true;
        } else if (arg == "--offline") {
            line.offline = true;
        } else if (arg == "--bot") {
            line.bot = true;
        } else if (arg == "--pilot") {
            const char* value = next("good or straight");
            if (value && std::string(value) == "straight")
                line.pilot = RaceBot::Pilot::Straight;
            else if (value && std::string(value) != "good")
                line.error = "--pilot needs good or straight";
            // Naming a pilot turns the bot on, so --pilot works without --bot but needs --headless
            // just the same.
            line.bot = true;
        } else if (arg == "--stage") {
            const char* value = next("a stage number");
            // 0 is refused because it stands for the saved level's stage.
            if (value && (!ParseNumber(value, number) || number < 1 || number > kStages))
                line.error = "--stage needs a stage number from 1 to " + std::to_string(kStages);
            line.stage = static_cast<int>(number);
        } else if (arg == "--fps") {
            const char* value = next("frames per second");
            // The lower limit of 1 matters: the frame length is worked out as 1 / fps, so 0 would
            // divide by zero.
            if (value && (!ParseNumber(value, number) || number < 1 || number > 1000))
                line.error = "--fps needs a number of frames per second from 1 to 1000";
            line.fps = static_cast<int>(number);
        } else if (arg == "--levels") {
            const char* value = next("a number of levels");
            if (value && (!ParseNumber(value, number) || number < 1 || number > 100000))
                line.error = "--levels needs a number of levels from 1 to 100000";
            line.levels = static_cast<int>(number);
            line.bot = true;
        } else if (arg == "--debug") {
            line.debug = true;
        } else if (arg == "--web") {
            line.web = true;
        } else if (arg == "--help" || arg == "-h") {
            line.help = true;
        } else {
            line.error = "unknown option " + arg;
        }
        // Stopping here keeps the first error from being replaced by a later one.
        if (!line.error.empty())
            break;
    }
    // Each of these checks runs only while there is no error, so a single message is reported. The
    // --bot one also answers for --pilot and --levels, which set the same flag.
    if (line.error.empty() && !line.renderPath.empty() && !line.headless)
        line.error = "--render works with --headless";
    if (line.error.empty() && line.offline && !line.headless)
        line.error = "--offline works with --headless (the window asks the system)";
    if (line.error.empty() && line.bot && !line.headless)
        line.error = "--bot works with --headless";
    return line;
}

void PrintHelp() {
    // The options are listed in app/help.txt: ./play --help prints the same file without building.
    std::printf("%s\n%s", engine::build::kProductName, kHelpText);
}

// The advert settings of this run, from the command line.
void ApplyAdOptions(const CommandLine& line) {
    // Without --ads the setter is not called, so the build's setting stays in force.
    if (!line.ads.empty())
        services::AdSettings::SetDebugSkipAtStart(line.ads == "skip");
    // A reference to the settings shared by the whole run, so main calls this before it makes the
    // session.
    services::HouseAdSettings& house = services::HouseAdService::RunSettings();
    if (line.adFill >= 0.0f)
        house.fill = line.adFill;
    if (line.adLoadSeconds >= 0.0f)
        house.loadSeconds = line.adLoadSeconds;
    if (line.adRewardSeconds >= 0.0f)
        house.rewardedSeconds = line.adRewardSeconds;
    house.showFails = line.adShowFails;
}

// Formats seconds as minutes, seconds and hundredths with colons between them: 83.5 gives 1 minute
// and 23.5 seconds, first written "1:23.50" and then turned into "1:23:50".
std::string TimeText(double seconds) {
    const int minutes = static_cast<int>(seconds / 60);
    char text[32];
    std::snprintf(text, sizeof text, "%d:%05.2f", minutes, seconds - minutes * 60.0);
    std::string result = text;
    // Two decimals are always printed, so the third character from the end is the decimal point.
    result[result.size() - 3] = ':';
    return result;
}

// One race flown by a scripted pilot: until the result panel has decided the level and every rival
// has crossed the line or 120 s of race have passed (or for `frames` frames when given), with a
// cap so a stuck race still ends. Adds the best rival's real finish to the summary.
void PlayBotRace(GameSession& session, const CommandLine& line, int frames, nlohmann::json& extra) {
    constexpr double kMaxRaceSeconds = 120;
    constexpr int kMaxRaceSecondsWithCountdown = 300;
    engine::HeadlessRunner runner(session.Runtime(), 1.0f / static_cast<float>(line.fps));
    RaceBot bot(session.Runtime(), line.pilot);
    bot.Attach(runner);
    RivalFinishWatch watch(session.Runtime());
    // Frames are played one at a time because the watch must look at the race after each of them
    // to keep its clock and catch the crossing.
    auto playOne = [&] {
        runner.Play(1);
        watch.AfterFrame();
    };
    // A given count is played in full, even if the race is decided earlier.
    if (frames >= 0) {
        for (int i = 0; i < frames; ++i)
            playOne();
    } else {
        // This cap counts all frames, the countdown included, whereas the watch's clock starts
        // with the start signal. At 60 frames per second it is 18000 frames.
        const int maxFrames = kMaxRaceSecondsWithCountdown * line.fps;
        auto decided = [] {
            return Velmora::GlobalDataScript::GameMode() != Velmora::GlobalDataScript::E_GAME_MODE::PLAY;
        };
        // The 120 seconds only cut short the wait for slow rivals: while the level is undecided
        // the loop goes on past them, and the frame cap alone can end it.
        while (runner.FramesPlayed() < maxFrames &&
               !(decided() && (watch.AllFinished() || watch.RaceSeconds() >= kMaxRaceSeconds)))
            playOne();
    }
    const double best = watch.BestRivalSeconds();
    // The key is present either way; null tells a reader that no rival finished.
    extra["best_rival_time"] = best >= 0 ? nlohmann::json(TimeText(best)) : nlohmann::json(nullptr);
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
    if (line.web) {
        std::fprintf(stderr, "The browser version is built and served by ./play --web (tools/web).\n");
        return 2;
    }
    ApplyAdOptions(line);
    if (line.headless) {
        engine::Platform::Install(std::make_unique<engine::HeadlessPlatform>(
            line.offline ? engine::NetworkReach::NotReachable : engine::NetworkReach::ViaLocalNetwork));
    }
    GameSession::Options options;
    options.seed = line.seed;
    options.debug = line.debug;
    if (!line.resourceFolder.empty())
        engine::Resources::AddSearchFolder(line.resourceFolder);
    if (!line.scene.empty())
        options.firstScene = line.scene;
    options.saveDirectory = line.saveDirectory.empty()
                                ? engine::DefaultUserDataDirectory(engine::build::kApplicationId)
                                : line.saveDirectory;
    // A given save folder stands for a whole install, so its event log lives there too.
    if (!line.stateDirectory.empty())
        options.stateDirectory = line.stateDirectory;
    else if (!line.saveDirectory.empty())
        options.stateDirectory = line.saveDirectory;
    else
        options.stateDirectory = services::DefaultUserStateDirectory(engine::build::kApplicationId);
    if (line.headless) {
        // Headless runs are silent and never touch the sound hardware.
        engine::SoundSystem::SetDeviceOpener([](const ALCchar*) -> ALCdevice* { return nullptr; });
    }
    if (line.stage > 0 && line.saveDirectory.empty())
        options.saveDirectory.clear();  // a trial of one stage: the saved game stays as it is
    options.collectorUrl = line.collectorUrl;
    GameSession session(options);
    if (!session.Started())
        return 1;
    if (line.headless && line.renderPath.empty())
        session.Runtime().GetService<engine::PresentationSystem>().PromiseNoDrawing();
    if (line.stage > 0)
        Velmora::GlobalDataScript::SetStageNum(line.stage);
    if (line.headless && line.levels > 0) {
        LevelBot bot(session, line.pilot, 1.0f / static_cast<float>(line.fps));
        const bool finished = bot.Play(line.levels, stdout);
        session.EventLog().FinishUploads(kUploadGraceSeconds);
        return finished ? 0 : 1;
    }
    if (line.headless) {
        const int frames = line.frames < 0 ? 600 : line.frames;
        bool rendered = true;
        // With --render the last frame is drawn offscreen; the frames before it play as usual.
        const bool render = !line.renderPath.empty();
        nlohmann::json extra = nlohmann::json::object();
        if (line.bot) {
            PlayBotRace(session, line, render && line.frames > 0 ? line.frames - 1 : line.frames, extra);
        } else {
            engine::HeadlessRunner(session.Runtime(), 1.0f / static_cast<float>(line.fps))
                .Play(render ? frames - 1 : frames);
        }
        if (render)
            rendered = engine::OffscreenShot::CaptureToFile(session.Runtime(), 1, 540, 960, line.renderPath);
        nlohmann::json summary = session.Summary();
        summary.update(extra);
        std::printf("%s\n", summary.dump().c_str());
        std::fflush(stdout);
        session.EventLog().FinishUploads(kUploadGraceSeconds);
        return rendered ? 0 : 1;
    }
    // In the window, store and web addresses open in the desktop's browser.
    engine::AddressOpener::Install(std::make_unique<engine::DesktopAddressOpener>());
    engine::DesktopRunner runner(session.Runtime());
    if (!runner.Open()) {
        std::fprintf(stderr, "No window could be opened (no display?). Try --headless.\n");
        return 1;
    }
    // Reminders come due and events go out while the window is in the background, too.
    runner.SetPausedWork(services::PollServices);
    runner.Run(line.frames < 0 ? 0 : line.frames);
    runner.Close();
    session.EventLog().FinishUploads(kUploadGraceSeconds);
    return 0;
}
