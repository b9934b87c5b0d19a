/*
 * Counts frames in OnFrame, publishes the count once more than a second has passed, and draws the
 * last published value in OnLateFrame.
 */
#include "ViewFPS.h"

#include "engine/core/Input.h"
#include "engine/ui/DebugOverlay.h"

void ViewFPS::OnFirstFrame() {
    timeA = static_cast<float>(engine::Time::SinceSceneLoad());
}

void ViewFPS::OnFrame() {
    ++fps;
    const float now = static_cast<float>(engine::Time::SinceSceneLoad());
    if (now - timeA > 1.0f) {
        lastFPS = fps;
        fps = 0;
        // The next window starts from now, so overshoot is dropped: after a 3-second stall, one
        // count covers the whole stretch.
        timeA = now;
    }
}

std::string ViewFPS::Label() const {
    return "FPS = " + std::to_string(lastFPS);
}

engine::ScreenRect ViewFPS::LabelRect(int screenWidth, int screenHeight) {
    // 100 x 30, centred, its top 40 pixels above the bottom edge.
    return engine::ScreenRect{screenWidth / 2.0f - 50.0f, 10.0f, 100.0f, 30.0f};
}

void ViewFPS::OnLateFrame() {
    engine::DebugOverlay::Label(Label(),
                                LabelRect(engine::Input::ScreenWidth(), engine::Input::ScreenHeight()));
}
