/*
 * Sets the engine's target frame rate once, when the object starts.
 */
#include "SetFPS.h"

void SetFPS::OnFirstFrame() {
    engine::Time::SetTargetFrameRate(TARGET_FRAME_RATE);
}
