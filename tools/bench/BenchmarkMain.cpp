// The project's benchmarks. Each prints one line, "name: value unit", so scripts can read them.

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "app/GameSession.h"
#include "app/RaceBot.h"
#include "app/RivalFinishWatch.h"
#include "engine/core/Log.h"
#include "engine/headless/HeadlessRunner.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavSurface.h"
#include "engine/physics/PhysicsBenchmark.h"
#include "engine/scene/PresentationSystem.h"
#include "engine/scene/SoundSystem.h"
#include "framework/GlobalDataScript.h"

namespace {

using Clock = std::chrono::steady_clock;

double SecondsOf(const std::function<void()>& work) {
    const auto start = Clock::now();
    work();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// What ./play --headless does for a run with no picture: it opens no sound hardware (from before the
// session starts) and promises to draw nothing.
void StaySilent() {
    engine::SoundSystem::SetDeviceOpener([](const ALCchar*) -> ALCdevice* { return nullptr; });
}
void DrawNothing(GameSession& session) {
    session.Runtime().GetService<engine::PresentationSystem>().PromiseNoDrawing();
}

// Whole races flown headless by the scripted pilot on each stage, as ./play --headless --bot flies
// them (until the level end is decided and every rival is across): simulated seconds per second of
// wall time, for each stage and for the five together.
void BotRaceSpeed() {
    StaySilent();
    double simulated = 0, wall = 0;
    for (int stage = 1; stage <= 5; ++stage) {
        GameSession::Options options;
        options.seed = 1;
        GameSession session(options);
        DrawNothing(session);
        Velmora::GlobalDataScript::SetStageNum(stage);
        engine::HeadlessRunner runner(session.Runtime(), 1.0f / 60.0f);
        RaceBot bot(session.Runtime());
        bot.Attach(runner);
        RivalFinishWatch watch(session.Runtime());
        auto decided = [] {
            return Velmora::GlobalDataScript::GameMode() != Velmora::GlobalDataScript::E_GAME_MODE::PLAY;
        };
        const double seconds = SecondsOf([&] {
            while (runner.FramesPlayed() < 300 * 60 &&
                   !(decided() && (watch.AllFinished() || watch.RaceSeconds() >= 120))) {
                runner.Play(1);
                watch.AfterFrame();
            }
        });
        const double raced = runner.FramesPlayed() / 60.0;
        std::printf("bot_race_stage%d_speed: %.0f x real time (%d frames, %.3f s)\n", stage, raced / seconds,
                    runner.FramesPlayed(), seconds);
        simulated += raced;
        wall += seconds;
    }
    std::printf("bot_race_speed: %.0f x real time\n", simulated / wall);
}

// Milliseconds to start the game scene from nothing: store, catalogue, stage and glider.
void GameSceneStart() {
    constexpr int kStarts = 200;
    const double seconds = SecondsOf([&] {
        for (int i = 0; i < kStarts; ++i) {
            GameSession session(GameSession::Options{});
            engine::HeadlessRunner(session.Runtime()).Play(1);
        }
    });
    std::printf("game_scene_start: %.3f ms\n", seconds * 1e3 / kStarts);
}

// Fixed physics steps per second with six gliders sweeping ahead among 500 obstacles and 50 triggers.
// The same scene straight on Bullet, and the layer's overhead as the ratio of the two.
void PhysicsStepsPerSecond() {
    const double layer = engine::MeasurePhysicsStepsPerSecond();
    const double raw = engine::MeasureRawBulletStepsPerSecond();
    std::printf("physics_steps_per_second: %.0f steps/s\n", layer);
    std::printf("physics_raw_bullet_steps_per_second: %.0f steps/s\n", raw);
    std::printf("physics_layer_overhead: %.2f ratio\n", raw / layer);
}

// The navigation meshes of the largest stage (the longest city; one small surface for each block
// its cars drive round): milliseconds to bake them all from their streets, as the stage's loading
// does, and microseconds per frame to move its cars' agents.
void NavigationFigures() {
    GameSession session(GameSession::Options{});
    Velmora::GlobalDataScript::SetNowLevel(5);
    Velmora::GlobalDataScript::SetGameMode(Velmora::GlobalDataScript::E_GAME_MODE::NEXT);
    engine::HeadlessRunner runner(session.Runtime());
    runner.Play(2);
    std::vector<engine::NavSurface*> surfaces;
    session.Runtime().VisitActive([&surfaces](engine::SceneObject& object) {
        if (auto* surface = object.Get<engine::NavSurface>())
            surfaces.push_back(surface);
    });
    if (surfaces.empty() || !surfaces.front()->Mesh()) {
        std::printf("nav_mesh_bake_largest_stage: n/a (no streets in the stage)\n");
        return;
    }
    constexpr int kBakes = 20;
    double total = 0.0;
    for (int i = 0; i < kBakes; ++i) {
        for (engine::NavSurface* surface : surfaces) {
            surface->Bake();
            total += surface->LastBakeMilliseconds();
        }
    }
    std::printf("nav_mesh_bake_largest_stage: %.2f ms (%zu surfaces)\n", total / kBakes, surfaces.size());
    // The stage's cars join the new meshes on their next frame and set off after their start delay.
    runner.Play(60 * 5);
    int cars = 0;
    session.Runtime().VisitActive(
        [&cars](engine::SceneObject& object) { cars += object.Get<engine::NavAgent>() ? 1 : 0; });
    constexpr int kFrames = 20000;
    const double seconds = SecondsOf([&] {
        for (int i = 0; i < kFrames; ++i)
            for (engine::NavSurface* surface : surfaces)
                if (engine::NavMesh* mesh = surface->Mesh())
                    mesh->Update(1.0f / 60.0f);
    });
    std::printf("nav_agents_frame_cost: %.2f us (%d cars)\n", seconds * 1e6 / kFrames, cars);
}

// Resident memory now, from /proc (0 where there is none).
double ResidentMegabytes() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// One process flies bot races over every stage and many seeds, as a long play session would:
// races per second, the peak memory, and how much the memory grew after the first round of stages
// (a leak across races shows there). PARAGLIDER_SOAK_RACES sets the number of races (default 25).
void SoakRaces() {
    constexpr int kStages = 5;
    constexpr int kMaxFrames = 300 * 60;  // a race that never ends still stops
    const char* given = std::getenv("PARAGLIDER_SOAK_RACES");
    const int races = given ? std::max(kStages, std::atoi(given)) : 25;
    double afterFirstRound = 0;
    int unfinished = 0;
    StaySilent();
    const double seconds = SecondsOf([&] {
        for (int race = 0; race < races; ++race) {
            GameSession::Options options;
            options.seed = static_cast<uint64_t>(race / kStages + 1);
            GameSession session(options);
            DrawNothing(session);
            Velmora::GlobalDataScript::SetStageNum(race % kStages + 1);
            engine::HeadlessRunner runner(session.Runtime());
            RaceBot bot(session.Runtime());
            bot.Attach(runner);
            while (runner.FramesPlayed() < kMaxFrames &&
                   Velmora::GlobalDataScript::GameMode() == Velmora::GlobalDataScript::E_GAME_MODE::PLAY)
                runner.Play(1);
            unfinished +=
                Velmora::GlobalDataScript::GameMode() == Velmora::GlobalDataScript::E_GAME_MODE::PLAY;
            if (race == kStages - 1)
                afterFirstRound = ResidentMegabytes();
        }
    });
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    std::printf("soak_races_per_second: %.2f races/s (%d races over %d stages, %d unfinished)\n",
                races / seconds, races, kStages, unfinished);
    std::printf("soak_peak_memory: %.1f MB\n", static_cast<double>(usage.ru_maxrss) / 1024.0);
    std::printf("soak_memory_growth: %.1f MB after the first %d races\n",
                ResidentMegabytes() - afterFirstRound, kStages);
}

}  // namespace

// tools/bench/RenderBenchmark.cpp
void RenderFps();

// benchmarks            every benchmark
// benchmarks NAME       that one
// benchmarks --except NAME   all the others (./bench runs the soak in a process of its own, so that
//                            its peak memory is not the render benchmark's GL buffers)
int main(int argc, char** argv) {
    engine::Log::SetEchoToStderr(false);
    const std::string first = argc > 1 ? argv[1] : "";
    const bool except = first == "--except";
    const std::string only = except ? "" : first;
    const std::string skipped = except && argc > 2 ? argv[2] : "";
    const std::vector<std::pair<std::string, std::function<void()>>> benchmarks = {
        {"bot_race_speed", BotRaceSpeed},  {"game_scene_start", GameSceneStart},
        {"render_fps", RenderFps},         {"physics_steps_per_second", PhysicsStepsPerSecond},
        {"navigation", NavigationFigures}, {"soak", SoakRaces},
    };
    for (const auto& [name, run] : benchmarks) {
        if ((only.empty() || only == name) && name != skipped)
            run();
    }
    return 0;
}
