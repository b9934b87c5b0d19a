/*
 * Advances the runtime by a constant time step, asking before each frame whether the game wants to
 * quit.
 */
#include "HeadlessRunner.h"

#include "engine/core/Platform.h"
#include "engine/core/Runtime.h"

namespace engine {

HeadlessRunner::HeadlessRunner(Runtime& runtime, float frameTime)
    : runtime_(runtime), frameTime_(frameTime) {}

void HeadlessRunner::PlayOne() {
    if (beforeFrame_)
        beforeFrame_(played_);
    runtime_.AdvanceFrame(frameTime_);
    ++played_;
}

bool HeadlessRunner::QuitRequested() {
    // On another platform the cast gives null, so the answer is false and runs go on to their
    // frame limit.
    auto* headless = dynamic_cast<HeadlessPlatform*>(&Platform::Current());
    return headless && headless->QuitRequested();
}

void HeadlessRunner::Play(int frames) {
    for (int i = 0; i < frames && !QuitRequested(); ++i)
        PlayOne();
}

bool HeadlessRunner::PlayUntil(const std::function<bool()>& done, int maxFrames) {
    for (int i = 0; i < maxFrames && !QuitRequested(); ++i) {
        if (done())
            return true;
        PlayOne();
    }
    // Asked once more because the last frame may have met the condition; a quit or a `maxFrames`
    // of 0 also ends here.
    return done();
}

}  // namespace engine
