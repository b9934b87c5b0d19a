#pragma once

#include <functional>

namespace engine {

class Runtime;

// Plays frames with no window at a fixed frame time, so runs are repeatable. It stops early once the
// game has asked the headless platform to quit.
class HeadlessRunner {
public:
    static constexpr float kDefaultFrameTime = 1.0f / 60.0f;

    explicit HeadlessRunner(Runtime& runtime, float frameTime = kDefaultFrameTime);

    // Called before each frame with the number of frames already played; scripts pointer input.
    void SetBeforeFrame(std::function<void(int frame)> beforeFrame) { beforeFrame_ = std::move(beforeFrame); }
    void Play(int frames);
    // Plays until `done` answers true or `maxFrames` have been played; true if `done` was met.
    bool PlayUntil(const std::function<bool()>& done, int maxFrames);
    int FramesPlayed() const { return played_; }
    // Whether the game has asked the headless platform to quit.
    static bool QuitRequested();

private:
    void PlayOne();

    Runtime& runtime_;
    float frameTime_;
    int played_ = 0;
    std::function<void(int)> beforeFrame_;
};

}  // namespace engine
