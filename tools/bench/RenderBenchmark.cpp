// Frames per second drawn headless on the software GL (EGL surfaceless into a 540 x 960 offscreen
// target, multisampled as a phone's window is), the game frame included:
//   render_fps       the demo scene
//   render_race_fps  the real race: Stage 1 with its rivals, flown by the scripted pilot
// and the race's rate as a share of the demo's, from the same run.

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
double MeasureFps(const std::string& scene, bool flownByBot, int warmUp, int frames, std::string* skipped) {
    std::string reason;
    if (!engine::OffscreenContext::IsAvailable(&reason)) {
        *skipped = reason;
        return 0.0;
    }
    engine::SoundSystem::SetDeviceOpener([](const ALCchar*) -> ALCdevice* { return nullptr; });
    GameSession::Options options;
    options.firstScene = scene;
    GameSession session(options);
    engine::Input::SetScreenSize(kWidth, kHeight);
    auto context = engine::OffscreenContext::Create(kWidth, kHeight, 4);
    if (!context) {
        *skipped = "no offscreen context";
        return 0.0;
    }
    auto& presentation = session.Runtime().GetService<engine::PresentationSystem>();
    engine::OffscreenContext* target = context.get();
    presentation.PresentEachFrame([target] {
        target->Bind();
        return engine::Viewport{target->Width(), target->Height()};
    });
    engine::HeadlessRunner runner(session.Runtime());
    std::unique_ptr<RaceBot> bot;
    if (flownByBot) {
        bot = std::make_unique<RaceBot>(session.Runtime());
        bot->Attach(runner);
    }
    runner.Play(warmUp);
    const auto start = std::chrono::steady_clock::now();
    runner.Play(frames);
    context->ReadPixels();  // waits for the GPU to finish
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    presentation.StopPresenting();
    presentation.ReleaseGraphics();
    return frames / seconds;
}

}  // namespace

void RenderFps() {
    std::string skipped;
    const double demo = MeasureFps("Demo", false, 30, 200, &skipped);
    if (demo <= 0.0) {
        std::printf("render_fps: skipped (%s)\n", skipped.c_str());
        return;
    }
    std::printf("render_fps: %.1f fps\n", demo);
    // The countdown (3.5 s) and the first seconds of flight are the warm-up.
    const double race = MeasureFps("GameMain", true, 300, 300, &skipped);
    if (race <= 0.0) {
        std::printf("render_race_fps: skipped (%s)\n", skipped.c_str());
        return;
    }
    std::printf("render_race_fps: %.1f fps\n", race);
    std::printf("render_race_to_demo: %.2f ratio\n", race / demo);
}
