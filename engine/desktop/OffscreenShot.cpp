/*
 * Plays a runtime forward, attaches an offscreen target to its PresentationSystem for the last
 * frame alone and reads the pixels back. The graphics context lives only inside Capture, so each
 * call creates it and releases the GPU objects before returning. CaptureToFile adds the PNG step
 * and writes nothing when the capture fails.
 */
#include "OffscreenShot.h"

#include <memory>

#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/headless/HeadlessRunner.h"
#include "engine/render/OffscreenContext.h"
#include "engine/render/PngWriter.h"
#include "engine/scene/PresentationSystem.h"

namespace engine {
bool OffscreenShot::Capture(Runtime& runtime, int frames, int width, int height, Image* picture) {
    std::string reason;
    if (!OffscreenContext::IsAvailable(&reason)) {
        Log::Error("Offscreen rendering is not available here: " + reason);
        return false;
    }
    Input::SetScreenSize(width, height);
    HeadlessRunner runner(runtime);
    // With 60 frames, 59 are played before the context exists and the 60th is drawn below.
    if (frames > 1)
        runner.Play(frames - 1);
    std::unique_ptr<OffscreenContext> context = OffscreenContext::Create(width, height);
    if (!context)
        return false;
    PresentationSystem& presentation = runtime.GetService<PresentationSystem>();
    OffscreenContext* target = context.get();
    presentation.PresentEachFrame([target] {
        target->Bind();
        return Viewport{target->Width(), target->Height()};
    });
    bool drawn = true;
    // With no frame to play, the runtime's present state is drawn without advancing it.
    if (frames > 0) {
        runner.Play(1);
    } else {
        target->Bind();
        drawn = presentation.RenderNow(Viewport{width, height});
    }
    *picture = context->ReadPixels();
    // The callback holds a bare pointer to the context, which dies on return.
    presentation.StopPresenting();
    presentation.ReleaseGraphics();  // while the context is still current
    return drawn && !picture->Empty();
}

bool OffscreenShot::CaptureToFile(Runtime& runtime, int frames, int width, int height,
                                  const std::string& path) {
    Image picture;
    if (!Capture(runtime, frames, width, height, &picture))
        return false;
    return PngWriter::Write(path, picture);
}

}  // namespace engine
