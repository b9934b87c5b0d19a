#include "WebGame.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include "engine/core/BuildSettings.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/PreferenceStore.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/render/GlHeaders.h"
#include "engine/scene/PresentationSystem.h"
#include "engine/web/LocalStoragePreferenceBackend.h"
#include "engine/web/WebAddressOpener.h"
#include "engine/web/WebCanvas.h"
#include "engine/web/WebMainLoop.h"
#include "engine/web/WebPageLifecycle.h"
#include "engine/web/WebPlatform.h"
#include "engine/web/WebPointerInput.h"
#include "engine/web/WebSystemLanguage.h"
#include "engine/web/WebTestHook.h"
#include "engine/web/WebTextEntry.h"
#include "framework/GlobalDataScript.h"
#include "services/ServicePump.h"
#include "services/ads/AdvertProbe.h"
#include "services/analytics/LocalStorageEventLogStore.h"

namespace {

using Velmora::GlobalDataScript;

// The page's background pack (index.html) has been written into the file system.
bool LaterDataArrived() {
    return EM_ASM_INT({ return Module.laterData == 'ready' ? 1 : 0; }) != 0;
}

void ShowWaiting(bool waiting) {
    // clang-format off
    EM_ASM({
        if (typeof Module.showWaiting == 'function') Module.showWaiting($0 != 0);
    }, waiting);
    // clang-format on
}

// The key of the skin every new game flies (the catalogue's first item).
constexpr const char* kFirstSkinKey = "ItemObj1";

// The first download holds the scenes but the reward screens, and Stage 1 with the first skin: what a
// first visit plays. A player further on waits for the rest before the game starts.
bool FirstDownloadCovers(const std::string& firstScene) {
    if (firstScene != "GameMain")
        return true;
    return GlobalDataScript::StageNum() == 1 && GlobalDataScript::SelectItemKeyName() == kFirstSkinKey;
}

}  // namespace

WebGame::WebGame(const Settings& settings) {
    engine::Resources::SetRoot(settings.resourceRoot);
    engine::InstallBrowserLanguage();
    engine::Platform::Install(std::make_unique<engine::WebPlatform>());
    // The 3D view's canvas first, so that the interface's is current after the start.
    // Neither depth nor samples: the 3D view is drawn into a target of its own and smoothed over the
    // canvas (PresentationSystem).
    const engine::WebCanvas::Options sceneOptions;
    sceneCanvas_ = engine::WebCanvas::Create(settings.sceneCanvasSelector, sceneOptions);
    engine::WebCanvas::Options interfaceOptions;
    interfaceOptions.seeThrough = static_cast<bool>(sceneCanvas_);
    canvas_ = engine::WebCanvas::Create(settings.canvasSelector, interfaceOptions);
    if (!canvas_)
        return;
    // The patches get their contexts when first laid over the interface, not before the first frame.
    if (sceneCanvas_)
        patchSelectors_ = settings.patchCanvasSelectors;

    GameSession::Options options;
    options.seed = settings.seed;
    options.firstScene = settings.firstScene;
    options.debug = settings.debug;
    options.makePreferenceBackend = [] {
        return std::make_unique<engine::LocalStoragePreferenceBackend>(engine::build::kApplicationId);
    };
    options.makeEventLogStore = [] {
        return std::make_unique<services::LocalStorageEventLogStore>(engine::build::kApplicationId);
    };
    options.collectorUrl = engine::build::kEventCollectorUrl;
    session_ = std::make_unique<GameSession>(options);
    if (!session_->Started()) {
        engine::Log::Error("WebGame: the first scene did not load");
        return;
    }
    engine::Input::SetScreenSize(canvas_->Width(), canvas_->Height());
    input_ = std::make_unique<engine::WebPointerInput>(*canvas_);
    lifecycle_ = std::make_unique<engine::WebPageLifecycle>([this](bool hidden) {
        if (hidden) {
            // A finger held as the page goes away would never see its release.
            input_->Cancel();
            engine::PreferenceStore::FlushIfInstalled();
            // The page may not come back: waiting events leave now, with keepalive.
            services::PollServices();
        } else {
            engine::WebMainLoop::ResetClock();
        }
        session_->Runtime().SetPaused(hidden);
    });
    if (lifecycle_->Hidden())
        session_->Runtime().SetPaused(true);
    textEntry_ = std::make_unique<engine::WebTextEntry>(session_->Runtime(), *canvas_);
    engine::AddressOpener::Install(std::make_unique<engine::WebAddressOpener>(session_->Runtime(), *canvas_));
    needsLaterDataFromStart_ = !FirstDownloadCovers(settings.firstScene);
    // A scene of the background pack asked for before it is in (the race screen's skins button) is
    // loaded once it has arrived; the game waits on the loading screen meanwhile.
    session_->Runtime().SetSceneReadiness([this](const std::string& scene) {
        return laterDataArrived_ || engine::Resources::SceneExists(scene);
    });
    hook_ = std::make_unique<engine::WebTestHook>([this] {
        nlohmann::json summary = session_->Summary();
        const engine::Input::SafeAreaInsets insets = engine::Input::SafeArea();
        summary["safe_area"] = {insets.left, insets.bottom, insets.right, insets.top};
        summary["render_scale"] = session_->Runtime().GetService<engine::PresentationSystem>().RenderScale();
        return summary.dump();
    });
    hook_->SetCommandHandler([this](const std::string& command) {
        return services::RunAdvertCommand(session_->Runtime(), command);
    });
    hook_->SetAutopilot([this] { autopilot_ = std::make_unique<RaceBot>(session_->Runtime()); });

    // Each end of frame the presentation draws into the canvases' own framebuffers, which the browser
    // shows when the animation frame ends.
    auto bindCanvas = [](engine::WebCanvas* canvas) {
        return [canvas] {
            canvas->MakeCurrent();
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            glViewport(0, 0, canvas->Width(), canvas->Height());
            return engine::Viewport{canvas->Width(), canvas->Height()};
        };
    };
    auto& presentation = session_->Runtime().GetService<engine::PresentationSystem>();
    if (sceneCanvas_) {
        presentation.PresentInLayers(bindCanvas(sceneCanvas_.get()), bindCanvas(canvas_.get()), Patches());
    } else {
        presentation.PresentEachFrame(bindCanvas(canvas_.get()));
    }
    started_ = true;
}

WebGame::~WebGame() {
    if (session_ && canvas_) {
        canvas_->MakeCurrent();  // in layers the presentation makes each canvas current in turn
        if (auto* presentation = session_->Runtime().FindService<engine::PresentationSystem>()) {
            presentation->ReleaseGraphics();
            presentation->StopPresenting();
        }
    }
    hook_.reset();
    engine::AddressOpener::Reset();
    textEntry_.reset();
    lifecycle_.reset();
    input_.reset();
    session_.reset();
    canvas_.reset();
    patchCanvases_.clear();
    sceneCanvas_.reset();
}

std::vector<engine::PresentationSystem::InterfacePatch> WebGame::Patches() {
    patchCanvases_.resize(patchSelectors_.size());
    std::vector<engine::PresentationSystem::InterfacePatch> patches;
    for (size_t i = 0; i < patchSelectors_.size(); ++i) {
        engine::PresentationSystem::InterfacePatch entry;
        entry.cover = [this, i](const engine::PixelRect& part) {
            std::unique_ptr<engine::WebCanvas>& patch = patchCanvases_[i];
            if (!patch) {
                engine::WebCanvas::Options options;
                options.seeThrough = true;
                patch = engine::WebCanvas::Create(patchSelectors_[i], options);
                if (!patch)
                    return engine::Viewport{0, 0};  // the presentation goes on without patches
            }
            patch->MakeCurrent();
            patch->LayOver(*canvas_, part.x, part.y, part.width, part.height);
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            glViewport(0, 0, patch->Width(), patch->Height());
            return engine::Viewport{patch->Width(), patch->Height()};
        };
        entry.hide = [this, i] {
            if (patchCanvases_[i])
                patchCanvases_[i]->Hide();
        };
        entry.makeCurrent = [this, i] {
            if (patchCanvases_[i])
                patchCanvases_[i]->MakeCurrent();
        };
        patches.push_back(std::move(entry));
    }
    return patches;
}

void WebGame::FlyAutopilot() {
    if (!autopilot_)
        return;
    using Velmora::GlobalDataScript;
    if (GlobalDataScript::GameMode() != GlobalDataScript::E_GAME_MODE::PLAY) {
        autopilot_.reset();  // the race is decided: the page's touches are the game's again
        engine::Input::ReportPointer(false, engine::Input::PointerPosition());
        return;
    }
    autopilot_->BeforeFrame();
}

void WebGame::Frame(float unscaledSeconds) {
    if (!started_)
        return;
    canvas_->MakeCurrent();
    canvas_->FitToElement();
    engine::Input::SetScreenSize(canvas_->Width(), canvas_->Height());
    engine::Input::SetSafeArea(canvas_->SafeAreaInsets());
    renderScale_.FrameDone(unscaledSeconds, canvas_->PixelRatio());
    auto& presentation = session_->Runtime().GetService<engine::PresentationSystem>();
    presentation.SetRenderScale(renderScale_.Scale());
    presentation.SetInterfacePatchGrid(
        engine::WebCanvas::WholeCssPixelGrid(emscripten_get_device_pixel_ratio()));
    if (sceneCanvas_)
        sceneCanvas_->FitToElement(presentation.RenderScale());
    UpdateWaitingForData();
    // In the background nothing advances (browsers mostly stop animation frames there anyway).
    if (!lifecycle_->Hidden() && !waitingForData_) {
        input_->BeforeFrame();
        FlyAutopilot();
        session_->Runtime().AdvanceFrame(unscaledSeconds);
        textEntry_->AfterFrame();
    }
    hook_->AfterFrame(engine::Time::FrameCount(), canvas_->Width(), canvas_->Height(),
                      session_->Runtime().Paused());
}

void WebGame::UpdateWaitingForData() {
    if (!laterDataArrived_ && LaterDataArrived()) {
        laterDataArrived_ = true;
        engine::Resources::NoteFilesArrived();  // pictures drawn as checkers meanwhile are looked for again
    }
    // The level end leads to other stages, skins and screens: on a network too slow to bring the
    // background pack within a race, the game holds there until it is in.
    const bool waiting =
        !laterDataArrived_ &&
        (needsLaterDataFromStart_ || GlobalDataScript::GameMode() != GlobalDataScript::E_GAME_MODE::PLAY ||
         session_->Runtime().SceneLoadWaiting());
    if (waiting == waitingForData_)
        return;
    waitingForData_ = waiting;
    ShowWaiting(waiting);
    if (!waiting)
        engine::WebMainLoop::ResetClock();  // the wait is no game time
}
