#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/GameSession.h"
#include "app/RaceBot.h"
#include "engine/scene/AdaptiveRenderScale.h"
#include "engine/scene/PresentationSystem.h"

namespace engine {
class WebCanvas;
class WebPageLifecycle;
class WebPointerInput;
class WebTestHook;
class WebTextEntry;
}  // namespace engine

// The game in the browser: the game session with its preferences in localStorage, two WebGL 2
// canvases that the runtime's PresentationSystem draws each frame into (the 3D view at its render
// scale, stretched over the screen by the browser, and above it the see-through interface at the
// screen's own pixels, with small patches above it where it changes every frame), touch and mouse input, the
// page's visibility and the test hook. The web main loop calls Frame once per animation frame.
class WebGame {
public:
    struct Settings {
        // The interface's canvas (it takes the touches), and the 3D view's under it.
        std::string canvasSelector = "#canvas";
        std::string sceneCanvasSelector = "#scene";
        // Small see-through canvases above the interface's for the parts of it that change frame after
        // frame (PresentationSystem::PresentInLayers), so that the large one is drawn only now and then.
        std::vector<std::string> patchCanvasSelectors = {"#patch1", "#patch2", "#patch3"};
        // Where --preload-file put the resources folder in the browser's file system.
        std::string resourceRoot = "/resources";
        uint64_t seed = 1;
        std::string firstScene = "GameMain";
        bool debug = false;  // a tester's build (?debug=1)
    };

    explicit WebGame(const Settings& settings);
    ~WebGame();
    WebGame(const WebGame&) = delete;
    WebGame& operator=(const WebGame&) = delete;

    // False when there is no WebGL 2 or the first scene did not load.
    bool Started() const { return started_; }
    // One frame of `unscaledSeconds` real time; none while the page is hidden.
    void Frame(float unscaledSeconds);

private:
    // Holds the game while it needs resources of the page's background pack that have not arrived.
    void UpdateWaitingForData();
    void FlyAutopilot();
    // The presentation's hold on the patch canvases.
    std::vector<engine::PresentationSystem::InterfacePatch> Patches();

    std::unique_ptr<engine::WebCanvas> canvas_;
    // Null when the page has no canvas for it: then the 3D view is stretched under the interface in
    // canvas_ itself.
    std::unique_ptr<engine::WebCanvas> sceneCanvas_;
    std::vector<std::string> patchSelectors_;
    std::vector<std::unique_ptr<engine::WebCanvas>> patchCanvases_;  // null until first laid over
    std::unique_ptr<GameSession> session_;
    std::unique_ptr<engine::WebPointerInput> input_;
    std::unique_ptr<engine::WebPageLifecycle> lifecycle_;
    std::unique_ptr<engine::WebTextEntry> textEntry_;
    std::unique_ptr<engine::WebTestHook> hook_;
    // The scripted pilot a browser test hands a race to (WebTestHook's autopilot()).
    std::unique_ptr<RaceBot> autopilot_;
    bool started_ = false;
    bool needsLaterDataFromStart_ = false;
    bool laterDataArrived_ = false;
    bool waitingForData_ = false;
    // The 3D view's resolution, following the frame rate; the interface stays at the screen's.
    engine::AdaptiveRenderScale renderScale_;
};
