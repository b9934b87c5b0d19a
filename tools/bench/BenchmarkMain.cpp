// The project's benchmarks. Each prints one line, "name: value unit", so scripts can read them.

#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "app/GameSession.h"
#include "engine/core/Log.h"
#include "engine/headless/HeadlessRunner.h"
#include "engine/physics/PhysicsBenchmark.h"

namespace {

using Clock = std::chrono::steady_clock;

double SecondsOf(const std::function<void()>& work) {
    const auto start = Clock::now();
    work();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Microseconds per headless frame of the game scene, after a warm-up.
void HeadlessFrameCost() {
    GameSession::Options options;
    options.seed = 1;
    GameSession session(options);
    engine::HeadlessRunner runner(session.Runtime());
    runner.Play(120);
    constexpr int kFrames = 20000;
    const double seconds = SecondsOf([&] { runner.Play(kFrames); });
    std::printf("headless_frame_cost: %.2f us\n", seconds * 1e6 / kFrames);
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
void PhysicsStepsPerSecond() {
    std::printf("physics_steps_per_second: %.0f steps/s\n", engine::MeasurePhysicsStepsPerSecond());
}

}  // namespace

// tools/bench/RenderBenchmark.cpp
void RenderFps();

int main(int argc, char** argv) {
    engine::Log::SetEchoToStderr(false);
    const std::string only = argc > 1 ? argv[1] : "";
    const std::vector<std::pair<std::string, std::function<void()>>> benchmarks = {
        {"headless_frame_cost", HeadlessFrameCost},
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
