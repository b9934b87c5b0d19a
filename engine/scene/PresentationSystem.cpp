/*
 * Collects what the registered scene components want drawn and puts it on the screen at the end of
 * the frame, the interface over the 3D view. Gather reads the components into one frame list,
 * GatherItems turns its shapes into meshes for the renderer, and the interface arrives separately
 * as a list of commands. EndOfFrame chooses between drawing directly, showing the view drawn a
 * frame earlier, and drawing scene and interface into separate layers. Graphics objects are made
 * on the first draw, so the right context must be current by then.
 */
#include "PresentationSystem.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "ParticleEmitter.h"
#include "PictureCache.h"
#include "SceneEnvironment.h"
#include "ShapeModel.h"
#include "SkyDome.h"
#include "SpotLamp.h"
#include "SunLight.h"
#include "UiPainter.h"
#include "ViewCamera.h"
#include "ViewClearance.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/render/GlHeaders.h"
#include "engine/render/MeshDetail.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/Renderer.h"
#include "engine/render/ScreenCanvas.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiSystem.h"

namespace engine {
namespace {

template <class T>
void Add(std::vector<T*>& list, T* item) {
    // Registering again moves it to the end, where "the one enabled last" is looked for.
    list.erase(std::remove(list.begin(), list.end(), item), list.end());
    list.push_back(item);
}

template <class T>
void Drop(std::vector<T*>& list, T* item) {
    list.erase(std::remove(list.begin(), list.end(), item), list.end());
}

template <class T>
void DropIf(std::vector<T*>& list, Component& component) {
    // A component of another type fails the cast and is ignored, so one component can be offered
    // to every list in turn.
    if (T* typed = dynamic_cast<T*>(&component))
        Drop(list, typed);
}

// More halvings than any mesh can take (512 segments are 6 after seven).
constexpr int kMostHalvings = 8;

bool Opaque(const ShapeDraw& shape) {
    // The two opacities multiply: a material alpha of 1 with a base colour alpha of 0.5 gives 0.5,
    // which is not opaque. The small margin below 1 absorbs rounding.
    return shape.material.alpha * shape.material.baseColor.a >= 0.999f;
}

// A 3D view drawn at `scene`'s pixels put over the whole bound framebuffer of `screen`'s size,
// replacing what was there (the interface then goes on top at the screen's own pixels): pixel for
// pixel with its edges smoothed, or stretched when it is coarser.
void PutOnScreen(RenderTarget& view, const Viewport& screen, const Viewport& scene) {
    if (scene.width == screen.width && scene.height == screen.height)
        view.DrawSmoothed(screen.width, screen.height);
    else
        view.DrawStretched(screen.width, screen.height);
}

// The 3D view's size at `scale` of the target's pixels, at least one pixel each way.
Viewport ScaledViewport(const Viewport& viewport, float scale) {
    // Written as a negation so that a NaN scale also gives the full size.
    if (!(scale < 1.0f))
        return viewport;
    Viewport scaled = viewport;
    // Adding a half rounds to the nearest pixel: 333 pixels at scale 0.5 are 166.5 and become 167.
    scaled.width = std::max(1, static_cast<int>(viewport.width * scale + 0.5f));
    scaled.height = std::max(1, static_cast<int>(viewport.height * scale + 0.5f));
    return scaled;
}

}  // namespace

// The GPU side of the 3D view and of the interface, each made on its first draw in the context it
// draws into.
struct PresentationSystem::SceneGraphics {
    Renderer renderer;
    PictureCache pictures;
    RenderTarget sceneTarget;
    // A frame behind: the views in turn (three, so that none is drawn into while the raster threads
    // may still read it), the one shown at the next end of frame (-1: none), its size and interface.
    RenderTarget behindTargets[3];
    int pending = -1;
    Viewport pendingViewport;
    // The interface and its time are kept with the waiting view, so that both shown parts come
    // from the same frame.
    std::vector<UiDrawCommand> pendingCommands;
    double pendingTime = 0.0;
    std::vector<DrawItem> items;
    bool started = false;
    bool failed = false;
};

struct PresentationSystem::InterfaceGraphics {
    ScreenCanvas canvas;
    PictureCache pictures;
    UiPainter painter;
    bool started = false;
    bool failed = false;

    // Starts the graphics in the current context the first time; false from then on when they
    // could not start (logged once, with `failure`).
    bool Start(const char* failure) {
        if (!started) {
            started = true;
            failed = !canvas.Initialize();
            if (failed)
                Log::Error(failure);
        }
        return !failed;
    }
};

PresentationSystem::PresentationSystem(Runtime& runtime) : runtime_(runtime) {
    // The interface service must already exist so that its end of frame (pointer handling) runs
    // before ours draws.
    runtime.GetService<UiSystem>();
}

// Defined here because the graphics structs are complete only in this file, and their owning
// pointers need that to delete them.
PresentationSystem::~PresentationSystem() = default;

void PresentationSystem::Register(ShapeModel* model) {
    Add(models_, model);
}
void PresentationSystem::Unregister(ShapeModel* model) {
    Drop(models_, model);
}
void PresentationSystem::Register(ViewCamera* camera) {
    Add(cameras_, camera);
}
void PresentationSystem::Unregister(ViewCamera* camera) {
    Drop(cameras_, camera);
}
void PresentationSystem::Register(SunLight* light) {
    Add(suns_, light);
}
void PresentationSystem::Unregister(SunLight* light) {
    Drop(suns_, light);
}
void PresentationSystem::Register(SpotLamp* lamp) {
    Add(spots_, lamp);
}
void PresentationSystem::Unregister(SpotLamp* lamp) {
    Drop(spots_, lamp);
}
void PresentationSystem::Register(SceneEnvironment* environment) {
    Add(environments_, environment);
}
void PresentationSystem::Unregister(SceneEnvironment* environment) {
    Drop(environments_, environment);
}
void PresentationSystem::Register(SkyDome* sky) {
    Add(skies_, sky);
}
void PresentationSystem::Unregister(SkyDome* sky) {
    Drop(skies_, sky);
}
void PresentationSystem::Register(ParticleEmitter* emitter) {
    Add(emitters_, emitter);
}
void PresentationSystem::Unregister(ParticleEmitter* emitter) {
    Drop(emitters_, emitter);
}

// Clears the component out of whichever list holds it, so that no later Gather follows a pointer
// to a destroyed object. Dropping one that is not listed changes nothing.
void PresentationSystem::ComponentDestroying(Component& component) {
    DropIf(models_, component);
    DropIf(cameras_, component);
    DropIf(suns_, component);
    DropIf(spots_, component);
    DropIf(environments_, component);
    DropIf(skies_, component);
    DropIf(emitters_, component);
}

// The tagged object wins, even without a working ViewCamera: its own placement then serves as the
// view. Next comes the first camera in the list, and last a fixed view from above and behind the
// origin. In that last case `from` receives null, which callers must expect.
Camera PresentationSystem::MainCamera(const SceneObject** from) const {
    const SceneObject* object = runtime_.FindWithTag("MainCamera");
    Camera camera;
    if (object) {
        const ViewCamera* lens = object->Get<ViewCamera>();
        camera = lens && lens->IsActiveAndEnabled() ? lens->View() : ViewCamera::ViewFrom(*object);
    } else if (!cameras_.empty()) {
        object = cameras_.front()->Object();
        camera = cameras_.front()->View();
    } else {
        camera.position = Vec3(0.0f, 3.0f, -10.0f);
        camera.rotation = QuatFromEuler(Vec3(10.0f, 0.0f, 0.0f));
    }
    if (from)
        *from = object;
    return camera;
}

// Where several environments, suns, lamps or skies compete, one is chosen; for the first three it
// is the last in the list, the one enabled most recently. The lists in `frame` are cleared and
// refilled, so it can be reused from frame to frame.
void PresentationSystem::Gather(FrameDrawList* frame) const {
    frame->camera = MainCamera(&frame->cameraObject);
    frame->environment = RenderEnvironment{};
    if (!environments_.empty()) {
        const SceneEnvironment& environment = *environments_.back();
        environment.ApplyTo(&frame->environment);
        // The shadows that matter are the ones around the player: the map's square goes with it.
        const SceneObject* followed =
            environment.ShadowFollow().empty() ? nullptr : runtime_.FindWithTag(environment.ShadowFollow());
        if (followed) {
            frame->environment.shadows.followCamera = false;
            frame->environment.shadows.center = followed->Position();
        }
    }
    // The sun comes after the environment because it overrides the light set there. It can switch
    // shadows off but not on, so an environment without shadows stays without them.
    if (!suns_.empty()) {
        frame->environment.light = suns_.back()->Light();
        if (!suns_.back()->CastsShadows())
            frame->environment.shadows.enabled = false;
    }
    if (!spots_.empty())
        frame->environment.spot = spots_.back()->Light();
    if (const SkyDome* sky = CurrentSky())
        frame->environment.sky = sky->Settings();
    frame->shapes.clear();
    for (const ShapeModel* model : models_)
        model->AppendDraws(&frame->shapes);
    const ViewCamera* lens = frame->cameraObject ? frame->cameraObject->Get<ViewCamera>() : nullptr;
    // The clearance edits the gathered shapes, so it must follow the loop over the models. It
    // applies only when the view comes from an object whose ViewCamera has a focus.
    if (lens && lens->Focus())
        ViewClearance::Apply(frame->camera.position, *lens->Focus(), &frame->shapes);
    frame->billboards.clear();
    // Asking for billboards makes an emitter simulate the steps it has noted, so this loop can
    // cost more after a stretch without drawing.
    for (const ParticleEmitter* emitter : emitters_)
        emitter->AppendBillboards(&frame->billboards);
}

void PresentationSystem::GatherInterface(float screenWidth, float screenHeight,
                                         std::vector<UiDrawCommand>* commands) {
    UiDrawList::Build(runtime_.GetService<UiSystem>(), screenWidth, screenHeight, commands);
}

bool PresentationSystem::StartScene() {
    if (noDrawing_) {
        if (!noDrawingReported_)
            Log::Error(
                "Presentation: this run promised to draw nothing, so its particles were never "
                "simulated; nothing will be drawn");
        noDrawingReported_ = true;
        return false;
    }
    if (!scene_)
        scene_ = std::make_unique<SceneGraphics>();
    SceneGraphics& g = *scene_;
    if (!g.started) {
        // Set before the attempt, so a failed start is tried and logged once and later frames just
        // return false. ReleaseGraphics discards this state, and the next draw then tries again.
        g.started = true;
        if (!g.renderer.Initialize()) {
            g.failed = true;
            Log::Error("Presentation: graphics did not start; nothing will be drawn");
        }
    }
    return !g.failed;
}

bool PresentationSystem::StartInterface() {
    if (!interface_)
        interface_ = std::make_unique<InterfaceGraphics>();
    return interface_->Start("Presentation: the interface's graphics did not start; it will not be drawn");
}

void PresentationSystem::GatherItems(const Viewport& sceneView) {
    SceneGraphics& g = *scene_;
    Gather(&frame_);
    const std::vector<ShapeDraw>& shapes = frame_.shapes;
    // Round parts that look small are drawn with coarser meshes of the same outline.
    const float halfFov = glm::radians(Clamp(frame_.camera.verticalFovDegrees, 1.0f, 179.0f)) * 0.5f;
    // This is how many pixels one unit covers at distance one: a view 720 pixels high with a 90
    // degree field of view gives 720 / (2 * 1) = 360. The clamp on the angle keeps the tangent
    // positive and finite.
    const float pixelsPerUnit = static_cast<float>(sceneView.height) / (2.0f * std::tan(halfFov));
    g.items.clear();
    g.items.reserve(shapes.size());
    // A model's parts follow one another in the list.
    for (size_t first = 0; first < shapes.size();) {
        // Finds the run of shapes with the same model as a half-open range: for models A, A, B the
        // runs are [0, 2) and [2, 3).
        size_t end = first + 1;
        while (end < shapes.size() && shapes[end].model == shapes[first].model)
            ++end;
        AddModelItems(first, end, pixelsPerUnit);
        first = end;
    }
    stats_.shapes = static_cast<int>(shapes.size());
    stats_.billboards = static_cast<int>(frame_.billboards.size());
}

void PresentationSystem::AddModelItems(size_t first, size_t end, float pixelsPerUnit) {
    SceneGraphics& g = *scene_;
    const std::vector<ShapeDraw>& shapes = frame_.shapes;
    // One mesh for the whole model saves draw calls. When that is refused, no item has been added
    // yet, so the parts can be added singly without doubling.
    if (AddOneMeshItem(first, end, pixelsPerUnit))
        return;
    for (size_t i = first; i < end; ++i) {
        const ShapeDraw& shape = shapes[i];
        DrawItem item;
        // Equal shapes of any size share one mesh, scaled to size.
        Vec3 size(1.0f);
        const MeshDesc detail =
            MeshDetail::ForView(shape.mesh, shape.world, frame_.camera.position, pixelsPerUnit);
        // UnitForm also fills `size`, so it must run before the world matrix below, which scales
        // the unit mesh back up.
        item.mesh = g.renderer.GetMesh(detail.UnitForm(&size));
        item.world = shape.world * glm::scale(Mat4(1.0f), size);
        item.material = shape.material;
        // An empty texture path gives null here, which leaves the part untextured.
        item.material.texture = g.pictures.Get(shape.texture, true);
        item.castsShadow = shape.castsShadow;
        g.items.push_back(item);
    }
}

// True means the model has been dealt with, not that an item was added; false sends the caller to
// the separate parts. Items are added only at the end, so a refusal halfway leaves the list
// untouched.
bool PresentationSystem::AddOneMeshItem(size_t first, size_t end, float pixelsPerUnit) {
    SceneGraphics& g = *scene_;
    const std::vector<ShapeDraw>& shapes = frame_.shapes;
    const ShapeModel* model = shapes[first].model;
    const ModelMeshDesc* parts = model ? model->OneMeshParts() : nullptr;
    // Every visible part must be here, opaque: the view's clearance may have faded or left out some.
    if (!parts || parts->parts.size() != end - first)
        return false;
    bool casts = false;
    // Starts at the coarsest and takes the smallest answer: parts that allow 3, 1 and 2 halvings
    // give 1 for the whole model.
    int halvings = kMostHalvings;
    for (size_t i = first; i < end; ++i) {
        if (!Opaque(shapes[i]))
            return false;
        casts = casts || shapes[i].castsShadow;
        // The whole model at the detail its most demanding part needs.
        halvings = std::min(halvings, MeshDetail::HalvingsForView(shapes[i].mesh, shapes[i].world,
                                                                  frame_.camera.position, pixelsPerUnit));
    }
    DrawItem item;
    item.mesh = g.renderer.GetModelMesh(parts, halvings, false);
    item.shadowMesh = casts ? g.renderer.GetModelMesh(parts, halvings, true) : nullptr;
    // Neither mesh exists, so there is nothing to draw; returning false would send the same parts
    // through the slower path.
    if (!item.mesh && !item.shadowMesh)
        return true;
    item.world = shapes[first].owner->WorldMatrix();
    // The parts' own colours are on the mesh's vertices; the item's colour is the model's tint.
    item.material = shapes[first].material;
    // The first part's base colour came along with its material and would tint the whole model, so
    // it is replaced. The alpha can be 1 because every part has passed the opacity test.
    item.material.baseColor = model->Tint();
    item.material.alpha = 1.0f;
    item.castsShadow = casts && item.shadowMesh;
    g.items.push_back(item);
    return true;
}

// Takes the target's full size, not the scaled size of the 3D view, so text stays sharp at a low
// render scale.
void PresentationSystem::PaintInterface(const Viewport& viewport) {
    InterfaceGraphics& g = *interface_;
    GatherInterface(static_cast<float>(viewport.width), static_cast<float>(viewport.height), &commands_);
    g.painter.Paint(g.canvas, g.pictures, commands_, viewport, Time::UnscaledNow());
    stats_.interfaceCommands = static_cast<int>(commands_.size());
}

// Both sides must have started before anything is drawn, so a failure leaves the target as it was.
// The view goes first because it covers the whole target and would wipe out the interface.
bool PresentationSystem::RenderNow(const Viewport& viewport) {
    if (!StartScene() || !StartInterface())
        return false;
    const Viewport scene = ScaledViewport(viewport, renderScale_);
    GatherItems(scene);
    DrawScene(viewport, scene);
    PaintInterface(viewport);
    return true;
}

bool PresentationSystem::RenderAFrameBehind(const Viewport& viewport) {
    if (!StartScene() || !StartInterface())
        return false;
    SceneGraphics& g = *scene_;
    const Viewport scene = ScaledViewport(viewport, renderScale_);
    // From -1 the targets go 0, 1, 2, 0. With 1 waiting to be shown, this frame draws into 2 and
    // leaves 0, shown last time, alone.
    const int next = (g.pending + 1) % 3;
    RenderTarget& drawn = g.behindTargets[next];
    if (!drawn.EnsureSize(scene.width, scene.height)) {
        // The chain is broken here, so the next frame that gets a target has no earlier view to
        // show and shows its own.
        g.pending = -1;
        return RenderNow(viewport);  // straight into the framebuffer, as it can
    }
    GatherItems(scene);
    DrawViewInto(drawn, scene);
    // The frame before, where there is one of this size; else this one, as RenderNow shows it.
    InterfaceGraphics& ui = *interface_;
    // Both the target's size and the scaled view's size must match. After a resize or a change of
    // render scale the fresh view is shown instead, and the delay begins again with the next
    // frame.
    const bool shown = g.pending >= 0 && g.pendingViewport.width == viewport.width &&
                       g.pendingViewport.height == viewport.height &&
                       g.behindTargets[g.pending].Width() == scene.width &&
                       g.behindTargets[g.pending].Height() == scene.height;
    PutOnScreen(shown ? g.behindTargets[g.pending] : drawn, viewport, scene);
    GatherInterface(static_cast<float>(viewport.width), static_cast<float>(viewport.height), &commands_);
    const double now = Time::UnscaledNow();
    if (shown)
        ui.painter.Paint(ui.canvas, ui.pictures, g.pendingCommands, viewport, g.pendingTime);
    else
        ui.painter.Paint(ui.canvas, ui.pictures, commands_, viewport, now);
    stats_.interfaceCommands = static_cast<int>(commands_.size());
    // A copy, because `commands_` is filled anew next frame while this list waits to be painted.
    g.pendingCommands = commands_;
    g.pendingTime = now;
    g.pendingViewport = viewport;
    g.pending = next;
    return true;
}

bool PresentationSystem::RenderLayers() {
    // The target is bound before StartScene because the renderer is created in whatever context is
    // current; the interface below follows the same order. The view takes the layer's own size
    // here, without the render scale.
    const Viewport sceneView = bindScene_();
    if (!StartScene())
        return false;
    GatherItems(sceneView);
    DrawScene(sceneView, sceneView);
    const Viewport interfaceView = bindInterface_();
    if (!StartInterface())
        return false;
    PaintInterfaceLayers(interfaceView);
    return true;
}

bool PresentationSystem::StartPatch(size_t index) {
    // The graphics are kept by patch index and the list only grows here, so those already started
    // keep their canvas and pictures.
    if (patchGraphics_.size() < patches_.size())
        patchGraphics_.resize(patches_.size());
    std::unique_ptr<InterfaceGraphics>& graphics = patchGraphics_[index];
    if (!graphics)
        graphics = std::make_unique<InterfaceGraphics>();
    if (!graphics->Start(
            "Presentation: an interface patch's graphics did not start; the interface is drawn whole"))
        return false;
    graphics->canvas.SetSeeThroughTarget(true);
    return true;
}

// The result lives in a shared buffer that the next call overwrites, so paint it before selecting
// again. The order of the indices is kept, and with it what lies over what.
const std::vector<UiDrawCommand>& PresentationSystem::Selected(const std::vector<size_t>& indices) {
    layerCommands_.clear();
    for (size_t i : indices)
        layerCommands_.push_back(commands_[i]);
    return layerCommands_;
}

// A patch with an empty rectangle is hidden, and one that needs no painting keeps what it already
// shows. False means that some patch could not draw, perhaps after others were painted, so the
// caller hides them all and falls back to the base.
bool PresentationSystem::PaintPatches(const InterfacePatchPlanner::Plan& plan, double now) {
    for (size_t i = 0; i < plan.patches.size() && i < patches_.size(); ++i) {
        const InterfacePatchPlanner::Patch& patch = plan.patches[i];
        if (patch.rect.Empty()) {
            patches_[i].hide();
            continue;
        }
        if (!patch.paint)
            continue;
        const Viewport part = patches_[i].cover(patch.rect);
        if (part.width <= 0 || part.height <= 0 || !StartPatch(i))
            return false;
        InterfaceGraphics& g = *patchGraphics_[i];
        glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        // The commands are placed on the whole interface while the patch covers a part of it, so
        // the painter is given the patch's corner as its origin.
        const Vec2 origin(static_cast<float>(patch.rect.x), static_cast<float>(patch.rect.y));
        g.painter.Paint(g.canvas, g.pictures, Selected(patch.commands), part, now, origin);
    }
    return true;
}

void PresentationSystem::PaintInterfaceLayers(const Viewport& viewport) {
    GatherInterface(static_cast<float>(viewport.width), static_cast<float>(viewport.height), &commands_);
    stats_.interfaceCommands = static_cast<int>(commands_.size());
    const double now = Time::UnscaledNow();
    const InterfacePatchPlanner::Plan* plan =
        &planner_.Next(commands_, viewport.width, viewport.height, now, Resources::FilesVersion());
    if (!PaintPatches(*plan, now)) {
        // A patch cannot draw: from now on the base holds the whole interface.
        for (InterfacePatch& patch : patches_)
            patch.hide();
        InterfacePatchPlanner::Settings none;
        none.patches = 0;
        // The planner is replaced for good, so later frames do not try the patches again until
        // PresentInLayers sets them up anew. The old plan came from the replaced planner, so
        // `plan` has to be fetched again.
        planner_ = InterfacePatchPlanner(none);
        plan = &planner_.Next(commands_, viewport.width, viewport.height, now, Resources::FilesVersion());
    }
    // Nothing in the base has to change, so its layer keeps the picture painted earlier.
    if (!plan->paintBase)
        return;
    // Painting the patches may have left another target bound. The base is then cleared to full
    // transparency so that the 3D layer shows through wherever no command paints.
    bindInterface_();
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    InterfaceGraphics& g = *interface_;
    g.canvas.SetSeeThroughTarget(true);
    g.painter.Paint(g.canvas, g.pictures, Selected(plan->baseCommands), viewport, now);
}

void PresentationSystem::SetRenderScale(float scale) {
    // A scale of 0 becomes 0.05 and 2 becomes 1: the view can be coarser than the target but not
    // finer.
    renderScale_ = std::clamp(scale, 0.05f, 1.0f);
}

void PresentationSystem::DrawScene(const Viewport& viewport, const Viewport& scene) {
    SceneGraphics& g = *scene_;
    // Without an offscreen target the render scale cannot be applied, so the view is drawn at the
    // target's full size.
    if (!g.sceneTarget.EnsureSize(scene.width, scene.height)) {
        // Straight into the bound framebuffer, with the edges it gives.
        DrawGathered(viewport);
        return;
    }
    DrawViewInto(g.sceneTarget, scene);
    PutOnScreen(g.sceneTarget, viewport, scene);
}

void PresentationSystem::DrawGathered(const Viewport& view) {
    SceneGraphics& g = *scene_;
    // Passed on before each scene so that a changed setting takes effect with the next one drawn.
    // The counts below are read afterwards because they describe the scene just rendered.
    g.renderer.SetShadowsAFrameBehind(shadowsBehind_);
    g.renderer.RenderScene(frame_.camera, view, frame_.environment, g.items, frame_.billboards);
    stats_.triangles = g.renderer.LastFrameStats().triangles;
    stats_.drawCalls = g.renderer.LastFrameStats().drawCalls;
}

void PresentationSystem::DrawViewInto(RenderTarget& target, const Viewport& scene) {
    GLint bound = 0;
    // The caller's framebuffer need not be number 0, so it is looked up and bound again
    // afterwards; otherwise the following PutOnScreen would draw into the offscreen target itself.
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    target.Bind();
    DrawGathered(scene);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(bound));
}

void PresentationSystem::PresentEachFrame(std::function<Viewport()> bindTarget) {
    bindTarget_ = std::move(bindTarget);
    if (scene_)
        scene_->pending = -1;  // a new target has no frame before
    bindScene_ = nullptr;
    bindInterface_ = nullptr;
}

// Clears the single target because EndOfFrame looks at that first and would not reach the layers.
// The planner is made afresh for this number of patches, so its pixel grid and text measure have
// to be set on it again.
void PresentationSystem::PresentInLayers(std::function<Viewport()> bindScene,
                                         std::function<Viewport()> bindInterface,
                                         std::vector<InterfacePatch> patches) {
    bindTarget_ = nullptr;
    bindScene_ = std::move(bindScene);
    bindInterface_ = std::move(bindInterface);
    patches_ = std::move(patches);
    InterfacePatchPlanner::Settings settings;
    settings.patches = static_cast<int>(patches_.size());
    planner_ = InterfacePatchPlanner(settings);
    planner_.SetPixelGrid(patchGrid_);
    // Texts are measured with the fonts the interface draws them in, to fit the patches closely.
    planner_.SetTextMeasure([this](const UiDrawCommand& text, float* width, float* height) {
        // Looked up at each call because the interface's graphics may not exist yet or may have
        // been released. Without a font, or below size 1, false tells the planner that there is no
        // measurement.
        Font* font = interface_ ? interface_->painter.GetFont(text.font) : nullptr;
        if (!font || text.fontSize < 1.0f)
            return false;
        const TextMetrics metrics = font->Measure(text.text, text.fontSize);
        *width = metrics.width;
        *height = metrics.height;
        return true;
    });
}

void PresentationSystem::SetInterfacePatchGrid(int pixels) {
    // Setting the same grid again must not make the planner forget its state, so a caller may
    // repeat it freely.
    if (pixels == patchGrid_)
        return;
    patchGrid_ = pixels;
    planner_.SetPixelGrid(pixels);
    planner_.Forget();
}

// Ends the drawing but keeps the graphics. In layers, call ReleaseGraphics before this, since it
// needs these callbacks and patches to make the right contexts current.
void PresentationSystem::StopPresenting() {
    bindTarget_ = nullptr;
    bindScene_ = nullptr;
    bindInterface_ = nullptr;
    patches_.clear();
}

// With a single target the caller must have its context current already, as nothing is bound here
// for that case. Afterwards the pointers are empty, so a later draw creates everything again.
void PresentationSystem::ReleaseGraphics() {
    // In layers each part goes while its own context is current.
    if (bindScene_)
        bindScene_();
    scene_.reset();
    if (bindInterface_)
        bindInterface_();
    interface_.reset();
    for (size_t i = 0; i < patchGraphics_.size(); ++i) {
        if (patchGraphics_[i] && i < patches_.size()) {
            // Deleting GL objects acts on the current context, so the patch's own is selected
            // before its graphics go.
            patches_[i].makeCurrent();
            patchGraphics_[i].reset();
        }
    }
    patchGraphics_.clear();
    planner_.Forget();
}

void PresentationSystem::EndOfFrame() {
    // Showing a frame late applies to a single target only; layers ignore the setting. With no
    // target set, or just one of the two layers, the frame ends without drawing.
    if (bindTarget_ && presentBehind_)
        RenderAFrameBehind(bindTarget_());
    else if (bindTarget_)
        RenderNow(bindTarget_());
    else if (bindScene_ && bindInterface_)
        RenderLayers();
}

}  // namespace engine
