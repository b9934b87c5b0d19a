/*
 * Quits the game by asking its window to close, logging it first.
 */
#include "DesktopPlatform.h"

#include "engine/core/Log.h"
#include "engine/render/WindowContext.h"

namespace engine {

void DesktopPlatform::Quit() {
    Log::Info("Quit: the window closes");
    window_.RequestClose();
}

}  // namespace engine
