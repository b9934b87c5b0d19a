// Frames per second drawn headless on the software GL (EGL surfaceless into a 540 x 960 offscreen
// target with one sample a pixel, as the game's window has it: the 3D view smooths its own edges,
// each frame is lit with the shadow map drawn in the frame before and shows the view of the frame
// before),
// the game frame included:
//   render_fps       the demo scene
//   render_race_fps  the real race: Stage 1 with its rivals, flown by the scripted pilot
// and the race's rate as a share of the demo's, from the same run, and the race's triangles a frame.

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

#include "app/GameSession.h"
#include "app/RaceBot.h"
#include "engine/core/Input.h"
#include "engine/headless/HeadlessRunner.h"
#include "engine/render/OffscreenContext.h"
#include "engine/scene/PresentationSystem.h"
#include "engine/scene/SoundSystem.h"

namespace {

constexpr int kWidth = 540, kHeight = 960;

// Frames per second over `frames` frames after `warmUp` frames (meshes, pictures and glyphs made;
// for the race, the countdown over); 0 when there is no offscreen GL.
struct Measured {
    double fps = 0.0;
    // The mean of the 3D view's triangles over the measured frames.
    double triangles = 0.0;
};

Measured MeasureFps(const std::string& scene, bool flownByBot, int warmUp, int frames, std::string* skipped) {
    std::string reason;
    if (!engine::OffscreenContext::IsAvailable(&reason)) {
        *skipped = reason;
        return {};
    }
    engine::SoundSystem::SetDeviceOpener([](const ALCchar*) -> ALCdevice* { return nullptr; });
    GameSession::Options options;
    options.firstScene = scene;
    GameSession session(options);
    engine::Input::SetScreenSize(kWidth, kHeight);
    auto context = engine::OffscreenContext::Create(kWidth, kHeight);
    if (!context) {
        *skipped = "no offscreen context";
        return {};
    }
    auto& presentation = session.Runtime().GetService<engine::PresentationSystem>();
    engine::OffscreenContext* target = context.get();
    presentation.PresentEachFrame([target] {
        target->Bind();
        return engine::Viewport{target->Width(), target->Height()};
    });
    // As the game's window draws.
    presentation.SetShadowsAFrameBehind(true);
    presentation.SetPresentAFrameBehind(true);
    engine::HeadlessRunner runner(session.Runtime());
    std::unique_ptr<RaceBot> bot;
    if (flownByBot) {
        bot = std::make_unique<RaceBot>(session.Runtime());
        bot->Attach(runner);
    }
    runner.Play(warmUp);
    double triangles = 0.0;
    const auto start = std::chrono::steady_clock::now();
    for (int frame = 0; frame < frames; ++frame) {
        runner.Play(1);
        triangles += presentation.LastStats().triangles;
    }
    context->ReadPixels();  // waits for the GPU to finish
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    presentation.StopPresenting();
    presentation.ReleaseGraphics();
    return {frames / seconds, triangles / frames};
}

}  // namespace

void RenderFps() {
    std::string skipped;
    const Measured demo = MeasureFps("Demo", false, 30, 200, &skipped);
    if (demo.fps <= 0.0) {
        std::printf("render_fps: skipped (%s)\n", skipped.c_str());
        return;
    }
    std::printf("render_fps: %.1f fps\n", demo.fps);
    // The countdown (3.5 s) and the first seconds of flight are the warm-up.
    const Measured race = MeasureFps("GameMain", true, 300, 300, &skipped);
    if (race.fps <= 0.0) {
        std::printf("render_race_fps: skipped (%s)\n", skipped.c_str());
        return;
    }
    std::printf("render_race_fps: %.1f fps\n", race.fps);
    std::printf("render_race_to_demo: %.2f ratio\n", race.fps / demo.fps);
    std::printf("render_race_triangles: %.0f triangles a frame\n", race.triangles);
}
