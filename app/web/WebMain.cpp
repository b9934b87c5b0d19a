// Paraglider Race in the browser: builds the game once the page's data has loaded and hands the
// frames to the browser's animation loop.

#include <emscripten/emscripten.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <memory>
#include <string>

#include "app/web/WebGame.h"
#include "engine/core/Log.h"
#include "engine/web/WebMainLoop.h"

namespace {

// Lives for as long as the page: the browser keeps calling the main loop after main() is left.
std::unique_ptr<WebGame> game;

}  // namespace

int main() {
    WebGame::Settings settings;
    // A new race each visit: the seed comes from the browser's random source.
    settings.seed = static_cast<uint64_t>(emscripten_random() * 4294967296.0) + 1;
    // "?scene=Demo" starts in another scene; only plain names are taken.
    const std::string scene =
        emscripten_run_script_string("new URLSearchParams(location.search).get('scene') || ''");
    if (!scene.empty() && std::all_of(scene.begin(), scene.end(),
                                      [](char c) { return std::isalnum(static_cast<unsigned char>(c)); }))
        settings.firstScene = scene;
    // "?debug=1" is a tester's build: the collection screen offers its debug panel.
    settings.debug = std::string(emscripten_run_script_string(
                         "new URLSearchParams(location.search).get('debug') || ''")) == "1";
    game = std::make_unique<WebGame>(settings);
    if (!game->Started()) {
        engine::Log::Error("Paraglider Race could not start in this browser");
        // clang-format off
        EM_ASM({
            if (typeof Module.setStatus == 'function') Module.setStatus('This browser cannot run the game.');
        });
        // clang-format on
        return 1;
    }
    // clang-format off
    EM_ASM({
        if (typeof Module.gameStarted == 'function') Module.gameStarted();
    });
    // clang-format on
    engine::WebMainLoop::Run([](float seconds) { game->Frame(seconds); });
    return 0;
}
