/*
 * Keeps one process-wide clock that BeginFrame moves on and EndFrame counts. Scaled and unscaled
 * time add up side by side from the same frame length. SinceSceneLoad is measured from the mark
 * that MarkSceneLoaded leaves.
 */
#include "Time.h"

namespace engine {
namespace {

struct Clock {
    float delta = 0;
    float unscaledDelta = 0;
    double now = 0;
    double unscaledNow = 0;
    double sceneStart = 0;
    float scale = 1;
    int frameCount = 0;
    int targetFrameRate = -1;
    bool inFixedStep = false;
};

Clock& State() {
    static Clock clock;
    return clock;
}

}  // namespace

float Time::Delta() {
    // The fixed step is returned as it is, without the time scale.
    return State().inFixedStep ? kFixedStep : State().delta;
}
float Time::UnscaledDelta() {
    return State().unscaledDelta;
}
double Time::Now() {
    return State().now;
}
double Time::UnscaledNow() {
    return State().unscaledNow;
}
double Time::SinceSceneLoad() {
    return State().now - State().sceneStart;
}
float Time::Scale() {
    return State().scale;
}
void Time::SetScale(float scale) {
    // Negative scales become 0, so scaling cannot turn game time backwards.
    State().scale = scale < 0 ? 0 : scale;
}
int Time::FrameCount() {
    return State().frameCount;
}
int Time::TargetFrameRate() {
    return State().targetFrameRate;
}
void Time::SetTargetFrameRate(int framesPerSecond) {
    State().targetFrameRate = framesPerSecond;
}

void Time::BeginFrame(float unscaledSeconds) {
    Clock& c = State();
    c.unscaledDelta = unscaledSeconds;
    // At scale 0.5 a 0.02 s frame adds 0.01 s; a later SetScale counts from the next frame.
    c.delta = unscaledSeconds * c.scale;
    c.unscaledNow += unscaledSeconds;
    c.now += c.delta;
}

void Time::EndFrame() {
    ++State().frameCount;
}
void Time::EnterFixedStep() {
    State().inFixedStep = true;
}
void Time::LeaveFixedStep() {
    State().inFixedStep = false;
}
void Time::MarkSceneLoaded() {
    State().sceneStart = State().now;
}
void Time::Reset() {
    State() = Clock{};
}

}  // namespace engine
