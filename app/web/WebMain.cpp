// Paraglider Race in the browser: builds the game once the page's data has loaded and hands the
// frames to the browser's animation loop.

#include <emscripten/emscripten.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "app/web/WebGame.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/web/WebMainLoop.h"
#include "services/ads/AdSettings.h"
#include "services/ads/HouseAdService.h"

namespace {

// Lives for as long as the page: the browser keeps calling the main loop after main() is left.
std::unique_ptr<WebGame> game;

// The page's background pack (index.html) is in the file system.
bool BackgroundPackArrived() {
    return EM_ASM_INT({ return Module.laterData == 'ready' ? 1 : 0; }) != 0;
}

bool FirstSceneHere(const std::string& scene) {
    return engine::Resources::SceneExists(scene);
}

// Makes the game and takes the loading screen away; false (with the page told) when it cannot run.
bool StartGame(const WebGame::Settings& settings) {
    game = std::make_unique<WebGame>(settings);
    if (!game->Started()) {
        engine::Log::Error("Paraglider Race could not start in this browser");
        // clang-format off
        EM_ASM({
            if (typeof Module.setStatus == 'function') Module.setStatus('This browser cannot run the game.');
        });
        // clang-format on
        return false;
    }
    // clang-format off
    EM_ASM({
        if (typeof Module.gameStarted == 'function') Module.gameStarted();
    });
    // clang-format on
    return true;
}

std::string PageParameter(const std::string& name) {
    const std::string script = "new URLSearchParams(location.search).get('" + name + "') || ''";
    return emscripten_run_script_string(script.c_str());
}

// A share or a number of seconds from the page's address; false (and a log line) when it is not a
// number from 0 to `maximum`.
bool PageNumber(const std::string& name, float maximum, float& value) {
    const std::string text = PageParameter(name);
    if (text.empty())
        return false;
    char* end = nullptr;
    const float number = std::strtof(text.c_str(), &end);
    if (!end || *end != '\0' || !(number >= 0.0f && number <= maximum)) {
        engine::Log::Error("The page's " + name + "=" + text + " is not a number from 0 to " +
                           std::to_string(maximum) + "; it is not used");
        return false;
    }
    value = number;
    return true;
}

// "?ads=show" shows the house adverts ("skip": none, rewards at once); "adFill", "adLoadSeconds"
// and "adShowFails=1" shape them, so failures can be produced on purpose.
void ApplyAdParameters() {
    const std::string ads = PageParameter("ads");
    if (ads == "show" || ads == "skip")
        services::AdSettings::SetDebugSkipAtStart(ads == "skip");
    services::HouseAdSettings& house = services::HouseAdService::RunSettings();
    PageNumber("adFill", 1.0f, house.fill);
    PageNumber("adLoadSeconds", 600.0f, house.loadSeconds);
    PageNumber("adRewardSeconds", 600.0f, house.rewardedSeconds);
    house.showFails = PageParameter("adShowFails") == "1";
}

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
    ApplyAdParameters();
    // "?debug=1" is a tester's build: the collection screen offers its debug panel.
    settings.debug = std::string(emscripten_run_script_string(
                         "new URLSearchParams(location.search).get('debug') || ''")) == "1";
    engine::Resources::SetRoot(settings.resourceRoot);
    if (FirstSceneHere(settings.firstScene)) {
        if (!StartGame(settings))
            return 1;
        engine::WebMainLoop::Run([](float seconds) { game->Frame(seconds); });
    } else {
        // A first scene that comes with the page's background pack (a reward screen) waits for it,
        // on the loading screen.
        engine::WebMainLoop::Run([settings](float seconds) {
            if (game) {
                game->Frame(seconds);
            } else if (FirstSceneHere(settings.firstScene) || BackgroundPackArrived()) {
                if (!StartGame(settings))
                    emscripten_cancel_main_loop();
            }
        });
    }
    return 0;
}
