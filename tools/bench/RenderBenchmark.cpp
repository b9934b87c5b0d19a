// render_fps: frames per second of the demo scene drawn headless on the software GL (EGL surfaceless
// into a 540 x 960 offscreen target, multisampled as a phone's window is), the game frame included.

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

#include "app/GameSession.h"
#include "engine/core/Input.h"
#include "engine/headless/HeadlessRunner.h"
#include "engine/render/OffscreenContext.h"
#include "engine/scene/PresentationSystem.h"
#include "engine/scene/SoundSystem.h"

void RenderFps() {
    std::string reason;
    if (!engine::OffscreenContext::IsAvailable(&reason)) {
        std::printf("render_fps: skipped (%s)\n", reason.c_str());
        return;
    }
    engine::SoundSystem::SetDeviceOpener([](const ALCchar*) -> ALCdevice* { return nullptr; });
    GameSession::Options options;
    options.firstScene = "Demo";
    GameSession session(options);
    constexpr int kWidth = 540, kHeight = 960;
    engine::Input::SetScreenSize(kWidth, kHeight);
    auto context = engine::OffscreenContext::Create(kWidth, kHeight, 4);
    if (!context) {
        std::printf("render_fps: skipped (no offscreen context)\n");
        return;
    }
    auto& presentation = session.Runtime().GetService<engine::PresentationSystem>();
    engine::OffscreenContext* target = context.get();
    presentation.PresentEachFrame([target] {
        target->Bind();
        return engine::Viewport{target->Width(), target->Height()};
    });
    engine::HeadlessRunner runner(session.Runtime());
    runner.Play(30);  // warm-up: meshes, pictures and glyphs made
    constexpr int kFrames = 200;
    const auto start = std::chrono::steady_clock::now();
    runner.Play(kFrames);
    context->ReadPixels();  // waits for the GPU to finish
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    presentation.StopPresenting();
    presentation.ReleaseGraphics();
    std::printf("render_fps: %.1f fps\n", kFrames / seconds);
}
