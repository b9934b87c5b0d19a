#include "HeadlessRunner.h"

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

void HeadlessRunner::Play(int frames) {
    for (int i = 0; i < frames; ++i)
        PlayOne();
}

bool HeadlessRunner::PlayUntil(const std::function<bool()>& done, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        if (done())
            return true;
        PlayOne();
    }
    return done();
}

}  // namespace engine
