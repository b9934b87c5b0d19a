// The project's benchmarks. Each prints one line, "name: value unit", so scripts can read them.

#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "app/GameSession.h"
#include "app/RaceBot.h"
#include "app/RivalFinishWatch.h"
#include "engine/core/Log.h"
#include "engine/headless/HeadlessRunner.h"
#include "engine/physics/PhysicsBenchmark.h"
#include "framework/GlobalDataScript.h"

namespace {

using Clock = std::chrono::steady_clock;

double SecondsOf(const std::function<void()>& work) {
    const auto start = Clock::now();
    work();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Whole races flown headless by the scripted pilot on each stage, as ./play --headless --bot flies
// them (until the level end is decided and every rival is across): simulated seconds per second of
// wall time, for each stage and for the five together.
void BotRaceSpeed() {
    double simulated = 0, wall = 0;
    for (int stage = 1; stage <= 5; ++stage) {
        GameSession::Options options;
        options.seed = 1;
        GameSession session(options);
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

}  // namespace

// tools/bench/RenderBenchmark.cpp
void RenderFps();

int main(int argc, char** argv) {
    engine::Log::SetEchoToStderr(false);
    const std::string only = argc > 1 ? argv[1] : "";
    const std::vector<std::pair<std::string, std::function<void()>>> benchmarks = {
        {"bot_race_speed", BotRaceSpeed},
        {"game_scene_start", GameSceneStart},
        {"render_fps", RenderFps},
        {"physics_steps_per_second", PhysicsStepsPerSecond},
    };
    for (const auto& [name, run] : benchmarks) {
        if (only.empty() || only == name)
            run();
    }
    return 0;
}
