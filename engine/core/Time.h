#pragma once

namespace engine {

// The game clock that behaviours read. The runtime advances it once per frame; game time is the
// frame time multiplied by the time scale, so a time scale of 0 freezes everything that runs in it.
class Time {
public:
    static constexpr float kFixedStep = 0.02f;

    // Scaled seconds of the current frame (in a fixed physics step: the fixed step).
    static float Delta();
    static float UnscaledDelta();
    // Scaled seconds since the app started.
    static double Now();
    static double UnscaledNow();
    // Scaled seconds since the current scene was loaded.
    static double SinceSceneLoad();
    static float Scale();
    static void SetScale(float scale);
    static int FrameCount();
    static int TargetFrameRate();
    static void SetTargetFrameRate(int framesPerSecond);

    // Used by the runtime only.
    static void BeginFrame(float unscaledSeconds);
    static void EndFrame();
    static void EnterFixedStep();
    static void LeaveFixedStep();
    static void MarkSceneLoaded();
    static void Reset();
};

}  // namespace engine
