#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/ui/ScreenRect.h"

// Counts the frames of each second of game time since the scene loaded and shows the last count
// as "FPS = N" at the bottom middle of the screen.
class ViewFPS : public engine::Behaviour {
public:
    void OnFirstFrame() override;
    void OnFrame() override;
    void OnLateFrame() override;

    int LastFPS() const { return lastFPS; }
    // The label's text and where it is drawn (screen pixels, origin bottom-left).
    std::string Label() const;
    static engine::ScreenRect LabelRect(int screenWidth, int screenHeight);

private:
    float timeA = 0.0f;
    int fps = 0;
    int lastFPS = 0;
};
