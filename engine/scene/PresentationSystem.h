#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "FrameDrawList.h"
#include "InterfacePatchPlanner.h"
#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/ui/UiDrawCommand.h"

namespace engine {

struct DrawItem;
class ParticleEmitter;
class RenderTarget;
class SceneEnvironment;
class ShapeModel;
class SkyDome;
class SpotLamp;
class SunLight;
class ViewCamera;

// The runtime's presentation: at the end of each frame it gathers what the active scene shows (the
// models, the main camera, the lights, the environment, the sky, the particles) and the interface
// above it, and draws them with the Renderer into whatever framebuffer the backend binds. Components
// announce themselves while enabled on active objects, so hidden objects are never drawn.
//
// Gathering needs no graphics (tests read it headless); drawing needs a current GL ES 3.0 context.
class PresentationSystem : public Subsystem {
public:
    explicit PresentationSystem(Runtime& runtime);
    ~PresentationSystem() override;

    // Called by the scene components as they are enabled and disabled.
    void Register(ShapeModel* model);
    void Unregister(ShapeModel* model);
    void Register(ViewCamera* camera);
    void Unregister(ViewCamera* camera);
    void Register(SunLight* light);
    void Unregister(SunLight* light);
    void Register(SpotLamp* lamp);
    void Unregister(SpotLamp* lamp);
    void Register(SceneEnvironment* environment);
    void Unregister(SceneEnvironment* environment);
    // The sky registered last is the scene's sky.
    void Register(SkyDome* sky);
    void Unregister(SkyDome* sky);
    void Register(ParticleEmitter* emitter);
    void Unregister(ParticleEmitter* emitter);

    // A run whose frames are never drawn (headless, with no picture at the end) says so before its
    // first frame. Particle emitters then note nothing: only a drawing looks at their particles, and
    // nothing the game decides depends on them. Drawing is refused from then on (logged once), since
    // the particles would be missing.
    void PromiseNoDrawing() { noDrawing_ = true; }
    bool NoDrawingPromised() const { return noDrawing_; }

    SkyDome* CurrentSky() const { return skies_.empty() ? nullptr : skies_.back(); }
    // The frame is seen from the object tagged "MainCamera", else from the first enabled ViewCamera,
    // else from a default place above the origin looking down the course.
    Camera MainCamera(const SceneObject** from = nullptr) const;

    // What the 3D part of the frame shows, now.
    void Gather(FrameDrawList* frame) const;
    // The interface's drawing commands for a screen of this size.
    void GatherInterface(float screenWidth, float screenHeight, std::vector<UiDrawCommand>* commands);

    // Draws the scene and the interface into the bound framebuffer. False when graphics could not
    // start (logged once); then nothing is drawn.
    bool RenderNow(const Viewport& viewport);
    // From now on each end of frame calls `bindTarget` (which binds the framebuffer to draw into and
    // returns its size) and draws the frame.
    void PresentEachFrame(std::function<Viewport()> bindTarget);
    // From now on each end of frame draws the 3D view and the interface into two targets of their
    // own (a web page's two canvases, the interface's see-through one above the other): `bindScene`
    // makes the 3D view's target current and returns its size, then `bindInterface` the interface's,
    // which is cleared to see-through before the interface is drawn. The 3D view fills its target
    // whatever the render scale says: the target's size is the render scale.
    //
    // The interface's target is drawn only in frames where the interface changed; `patches` are
    // smaller see-through targets above it for the parts that change frame after frame (see
    // InterfacePatchPlanner), each with a context of its own.
    struct InterfacePatch {
        // Makes the patch's target current, lays it over `part` of the interface's target (its pixels,
        // origin bottom left), binds it and returns its size (the part's); an empty size when it has no
        // target (the interface is then drawn whole from then on).
        std::function<Viewport(const PixelRect& part)> cover;
        // Takes the patch off the screen.
        std::function<void()> hide;
        // Makes its context current (to free its graphics).
        std::function<void()> makeCurrent;
    };
    void PresentInLayers(std::function<Viewport()> bindScene, std::function<Viewport()> bindInterface,
                         std::vector<InterfacePatch> patches = {});
    // The interface patches start and end on multiples of this many pixels (see
    // InterfacePatchPlanner::SetPixelGrid).
    void SetInterfacePatchGrid(int pixels);
    void StopPresenting();
    bool Presenting() const { return static_cast<bool>(bindTarget_) || static_cast<bool>(bindScene_); }
    // The 3D view is drawn at this fraction of the target's pixels (0.05 to 1) and stretched over it;
    // the interface always at the target's own pixels.
    void SetRenderScale(float scale);
    // The 3D view lit with the shadow map the frame before drew (see Renderer::SetShadowsAFrameBehind):
    // for a window that shows frame after frame, not for single pictures.
    void SetShadowsAFrameBehind(bool behind) { shadowsBehind_ = behind; }
    // true: each end of frame (PresentEachFrame) draws its 3D view into a target of its own and shows
    // the frame before's view and interface, so the main thread hands over the next frame while a
    // software GL's raster threads finish this one, instead of waiting for them; what is on screen
    // is a frame old. The first frame, or one whose size changed, shows itself. RenderNow is as ever.
    void SetPresentAFrameBehind(bool behind) { presentBehind_ = behind; }
    float RenderScale() const { return renderScale_; }
    // Frees every GPU object; call while the GL context is still current, before it goes (in layers
    // each target's binding is called first).
    void ReleaseGraphics();

    struct Stats {
        int shapes = 0;
        int billboards = 0;
        int interfaceCommands = 0;
        // Triangles drawn for the 3D view (see Renderer::FrameStats).
        int triangles = 0;
        // GL draws for the 3D view's items (see Renderer::FrameStats).
        int drawCalls = 0;
    };
    const Stats& LastStats() const { return stats_; }

    void EndOfFrame() override;
    void ComponentDestroying(Component& component) override;

private:
    struct SceneGraphics;
    struct InterfaceGraphics;

    // Each false, logged once, when its graphics cannot start in the current context.
    bool StartScene();
    bool StartInterface();
    // `sceneView`: the pixels the 3D view is drawn at, which decide how much detail a part needs.
    void GatherItems(const Viewport& sceneView);
    // The draw items of one model's shapes, frame_.shapes[first] to [end).
    void AddModelItems(size_t first, size_t end, float pixelsPerUnit);
    // One item for the whole model, when it is drawn as one mesh (ShapeModel::OneMesh) and all of it
    // shows opaque now; false when its parts are to be drawn one by one.
    bool AddOneMeshItem(size_t first, size_t end, float pixelsPerUnit);
    // The 3D view drawn at `scene`'s pixels into a target of its own (one sample a pixel, with its
    // own depth), then over the bound framebuffer of `viewport`'s size: pixel for pixel with its
    // edges smoothed, which costs a software GL far less than multisampling, or stretched when it is
    // coarser.
    void DrawScene(const Viewport& viewport, const Viewport& scene);
    // The gathered frame drawn into the bound framebuffer at `view`, its figures kept in the stats.
    void DrawGathered(const Viewport& view);
    // The same into `target`, leaving bound the framebuffer that was.
    void DrawViewInto(RenderTarget& target, const Viewport& scene);
    void PaintInterface(const Viewport& viewport);
    bool RenderLayers();
    // The layers' interface: what changed since the frame before, into the base and the patches.
    void PaintInterfaceLayers(const Viewport& viewport);
    // False when the patch's graphics cannot start in its context (logged once).
    bool StartPatch(size_t index);
    // The patches the plan draws; false when one cannot draw.
    bool PaintPatches(const InterfacePatchPlanner::Plan& plan, double now);
    // The commands of the frame at `indices`, in order (in a list of its own, until the next call).
    const std::vector<UiDrawCommand>& Selected(const std::vector<size_t>& indices);
    // PresentEachFrame's drawing with SetPresentAFrameBehind.
    bool RenderAFrameBehind(const Viewport& viewport);

    Runtime& runtime_;
    std::vector<ShapeModel*> models_;
    std::vector<ViewCamera*> cameras_;
    std::vector<SunLight*> suns_;
    std::vector<SpotLamp*> spots_;
    std::vector<SceneEnvironment*> environments_;
    std::vector<SkyDome*> skies_;
    std::vector<ParticleEmitter*> emitters_;
    std::function<Viewport()> bindTarget_;
    std::function<Viewport()> bindScene_;
    std::function<Viewport()> bindInterface_;
    std::vector<InterfacePatch> patches_;
    std::unique_ptr<SceneGraphics> scene_;
    std::unique_ptr<InterfaceGraphics> interface_;
    std::vector<std::unique_ptr<InterfaceGraphics>> patchGraphics_;
    InterfacePatchPlanner planner_;
    int patchGrid_ = 1;
    FrameDrawList frame_;
    std::vector<UiDrawCommand> commands_;
    std::vector<UiDrawCommand> layerCommands_;  // the part of commands_ one layer draws
    Stats stats_;
    float renderScale_ = 1.0f;
    bool shadowsBehind_ = false;
    bool presentBehind_ = false;
    bool noDrawing_ = false;
    bool noDrawingReported_ = false;
};

}  // namespace engine
