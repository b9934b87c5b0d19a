#pragma once

#include <functional>
#include <string>

#include "engine/core/Math.h"

namespace engine {

// What a browser test can read of the running game, as window.paragliderTest:
//   frames      frames played so far
//   canvas      {width, height} of the drawing buffer in pixels
//   paused      whether the game is paused (the page is hidden)
//   pointer     {down, pressed, released, x, y}: the primary pointer as engine::Input gave it to the
//               game during the last frame (pixels, origin bottom left)
//   lastDrag    null, or the latest drag the game saw: {startX, startY, endX, endY, frames, ended}
//   drags       finished drags so far
//   summary()   the game session's one-line summary, parsed
//   autopilot() hands the race now starting (or running) to the game's scripted pilot, which lets go
//               when the race is decided; the page's own touches reach the game again then
// Everything comes from inside the frame, after the game's own steps read it, so it shows what
// reached the game rather than what the page sent.
class WebTestHook {
public:
    using SummaryFunction = std::function<std::string()>;

    explicit WebTestHook(SummaryFunction summary);
    ~WebTestHook();
    WebTestHook(const WebTestHook&) = delete;
    WebTestHook& operator=(const WebTestHook&) = delete;

    // After each frame: reads engine::Input and publishes.
    void AfterFrame(int frames, int canvasWidth, int canvasHeight, bool paused);

    // The text summary() parses; for the exported C function.
    static std::string CurrentSummary();
    // What autopilot() starts.
    void SetAutopilot(std::function<void()> start) { autopilot_ = std::move(start); }
    static void StartAutopilot();

private:
    struct Drag {
        Vec2 start{0.0f};
        Vec2 end{0.0f};
        int frames = 0;
        bool ended = false;
    };

    SummaryFunction summary_;
    std::function<void()> autopilot_;
    Drag drag_;
    bool haveDrag_ = false;
    int finishedDrags_ = 0;
};

}  // namespace engine
