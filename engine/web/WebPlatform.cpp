/*
 * Answers the engine's platform calls with what a page can do: a script reads the browser's online
 * flag, and Quit only logs.
 */
#include "WebPlatform.h"

#include <emscripten/emscripten.h>

#include "engine/core/Log.h"

namespace engine {

NetworkReach WebPlatform::Reachability() {
    // The flag does not tell the kind of connection, so mobile data is reported as ViaLocalNetwork
    // too.
    return emscripten_run_script_int("navigator.onLine ? 1 : 0") ? NetworkReach::ViaLocalNetwork
                                                                 : NetworkReach::NotReachable;
}

void WebPlatform::Quit() {
    Log::Info("Quit: a web page cannot close itself; the game goes on");
}

}  // namespace engine
