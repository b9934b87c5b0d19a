// Renders a typical race frame (course, glider, gates, particles, interface) and saves it as a PNG, so
// a person can judge the look. Headless by default; --window N shows N animated frames in a GLFW window
// (saving the last); --samples N sets multisampling (default 4).
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Log.h"
#include "engine/render/OffscreenContext.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/PngWriter.h"
#include "engine/render/Renderer.h"
#include "engine/render/ScreenCanvas.h"
#include "engine/render/WindowContext.h"

namespace {

using namespace engine;

constexpr int kWidth = 540;
constexpr int kHeight = 960;

// Applies scale first, then rotation, then translation. The scale therefore acts along the mesh's
// own axes, and the position is not affected by the other two.
Mat4 Place(const Vec3& position, const Vec3& euler = Vec3(0.0f), const Vec3& scale = Vec3(1.0f)) {
    return glm::translate(Mat4(1.0f), position) * glm::mat4_cast(QuatFromEuler(euler)) *
           glm::scale(Mat4(1.0f), scale);
}

// Soft two-tone grass so the ground does not look like flat paint.
Image GrassImage() {
    Image image(64, 64);
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            // The two waves add at most 0.25 each, so n stays within 0..1 and g within 190..240.
            // An n of 0.5 gives g = 215 and the pixel (161, 215, 129).
            const float n =
                0.5f + 0.25f * std::sin(x * 0.4f) * std::cos(y * 0.3f) + 0.25f * std::sin((x + y) * 0.9f);
            const auto g = static_cast<std::uint8_t>(190 + 50 * n);
            image.SetPixel(
                x, y,
                Rgba8{static_cast<std::uint8_t>(g * 0.75f), g, static_cast<std::uint8_t>(g * 0.6f), 255});
        }
    }
    return image;
}

// What must persist between frames. Draw items borrow the grass texture as a raw pointer, so the
// scene has to outlive the rendering of the items built from it.
struct DemoScene {
    std::unique_ptr<Texture> grass;
    std::unique_ptr<Font> font;
    ParticleEffect sparkles{ParticleEffectSettings::Preset(ParticleStyle::Sparkles)};
    ParticleEffect wind{ParticleEffectSettings::Preset(ParticleStyle::WindStreaks)};
    ParticleEffect trail{ParticleEffectSettings::Preset(ParticleStyle::Trail)};
};

// Covers items with a plain colour only; the ground is filled in by hand because it also needs a
// texture, a UV scale and its shadow turned off.
void Add(std::vector<DrawItem>& items, Renderer& renderer, const MeshDesc& mesh, const Mat4& world,
         const Color& color, bool unlit = false) {
    DrawItem item;
    item.mesh = renderer.GetMesh(mesh);
    item.world = world;
    item.material.baseColor = color;
    item.material.unlit = unlit;
    items.push_back(item);
}

// Builds the whole item list anew on each call. Only the glider's place and bank and the crystal's
// spin depend on the arguments; the positions of the rest come from the loop index through sines,
// so the course looks the same in every frame and every run.
std::vector<DrawItem> BuildCourse(Renderer& renderer, DemoScene& scene, const Vec3& glider, float time) {
    std::vector<DrawItem> items;
    DrawItem ground;
    ground.mesh = renderer.GetMesh(MeshDesc::Plane(800.0f, 800.0f, 8));
    ground.world = Place(Vec3(0.0f, 0.0f, 200.0f));
    ground.material.baseColor = Color{0.55f, 0.78f, 0.42f, 1.0f};
    ground.material.texture = scene.grass.get();
    ground.material.uvScale = Vec2(60.0f, 60.0f);
    ground.castsShadow = false;
    items.push_back(ground);

    // Rolling hills either side of the course.
    const MeshDesc hill = MeshDesc::Sphere(1.0f, 32, 16);
    // Centres lie below the ground, so only the caps of the scaled spheres show: with a vertical
    // radius of 18, the hill at y = -6 rises to 12 and the one at y = -14 to 4.
    const Vec3 hills[] = {{-45, -6, 60}, {50, -10, 90}, {-70, -12, 150}, {35, -8, 190}, {-20, -14, 260}};
    for (const Vec3& h : hills) {
        Add(items, renderer, hill, Place(h, Vec3(0.0f), Vec3(28.0f, 18.0f, 30.0f)),
            Color{0.42f, 0.68f, 0.36f, 1});
    }
    // Trees: a trunk and a cone of leaves.
    for (int i = 0; i < 22; ++i) {
        // Even trees stand left and odd ones right. The sine varies their distance from the middle
        // between 9 and 16, which keeps the lane of the gates free, and z runs from 8 to 197.
        const float side = (i % 2 == 0) ? -1.0f : 1.0f;
        const Vec3 base(side * (9.0f + 7.0f * std::fabs(std::sin(i * 1.7f))), 0.0f, 8.0f + i * 9.0f);
        Add(items, renderer, MeshDesc::Cylinder(0.25f, 1.6f, 10), Place(base + Vec3(0, 0.8f, 0)),
            Color{0.45f, 0.3f, 0.2f, 1});
        Add(items, renderer, MeshDesc::Cone(1.3f, 3.4f, 14), Place(base + Vec3(0, 3.2f, 0)),
            Color{0.2f, 0.5f + 0.1f * std::sin(i * 2.3f), 0.28f, 1});
    }
    // Race gates: upright rings on posts, alternating colours.
    const Color gateColors[] = {{1.0f, 0.35f, 0.3f, 1}, {1.0f, 0.8f, 0.2f, 1}, {0.3f, 0.6f, 1.0f, 1}};
    for (int i = 0; i < 5; ++i) {
        // Ring centres stay between 5 and 9 high, so the post height computed below, centre minus
        // 3.2, is always positive.
        const Vec3 center(std::sin(i * 1.3f) * 4.0f, 7.0f + std::sin(i * 0.9f) * 2.0f, 22.0f + i * 26.0f);
        Add(items, renderer, MeshDesc::Torus(3.2f, 0.35f, 40, 12), Place(center, Vec3(90.0f, 0.0f, 0.0f)),
            gateColors[i % 3]);
        // The post runs from the ground to the bottom of the ring. For the first gate, centred at
        // 7, it is 3.8 high and placed at 1.9, half its height.
        Add(items, renderer, MeshDesc::Cylinder(0.18f, center.y - 3.2f, 8),
            Place(Vec3(center.x, (center.y - 3.2f) * 0.5f, center.z)), Color{0.9f, 0.9f, 0.92f, 1});
    }
    // Floating bonus crystal.
    Add(items, renderer, MeshDesc::Box(Vec3(0.9f)),
        Place(Vec3(-2.0f, 8.5f, 40.0f), Vec3(45.0f, time * 60.0f, 45.0f)), Color{0.6f, 1.0f, 0.95f, 1}, true);

    // The glider: a curved canopy (flattened sphere) with a white rim, lines to the pilot, the pilot.
    const Mat4 body = Place(glider, Vec3(0.0f, 0.0f, std::sin(time) * 8.0f));
    // Multiplying by body on the left keeps the parts together: they all bank by up to 8 degrees
    // around the pilot's position and move with the glider.
    Add(items, renderer, MeshDesc::Sphere(1.0f, 32, 12),
        body * Place(Vec3(0, 3.0f, 0), Vec3(0.0f), Vec3(3.6f, 0.42f, 1.1f)), Color{1.0f, 0.42f, 0.22f, 1});
    // Slightly wider and deeper than the canopy and set 0.15 lower, so it shows as a rim: it
    // reaches down to 2.55, the canopy only to 2.58.
    Add(items, renderer, MeshDesc::Sphere(1.0f, 32, 12),
        body * Place(Vec3(0, 2.85f, 0), Vec3(0.0f), Vec3(3.65f, 0.3f, 1.12f)), Color{1.0f, 0.95f, 0.9f, 1});
    for (float x : {-2.4f, -1.2f, 1.2f, 2.4f}) {
        // A cylinder from the pilot's shoulders (0, 0.4) up to the canopy at (x, 2.8).
        const Vec3 from(0.0f, 0.4f, 0.0f), to(x, 2.8f, 0.0f);
        const float length = glm::distance(from, to);
        // The cylinder stands along y and is turned about z. For x = 2.4 both differences are 2.4,
        // so atan2(-2.4, 2.4) gives -45 degrees, which leans the top towards +x.
        const float roll = glm::degrees(std::atan2(-(to.x - from.x), to.y - from.y));
        // A cylinder of height 1 is stretched by the scale to the line's length, about 3.39 for
        // the outer lines and 2.68 for the inner ones, so all four use the same mesh description.
        Add(items, renderer, MeshDesc::Cylinder(0.025f, 1.0f, 6),
            body * Place((from + to) * 0.5f, Vec3(0.0f, 0.0f, roll), Vec3(1.0f, length, 1.0f)),
            Color{0.15f, 0.15f, 0.2f, 1});
    }
    Add(items, renderer, MeshDesc::Box(Vec3(0.45f, 0.7f, 0.4f)), body * Place(Vec3(0, 0, 0)),
        Color{0.2f, 0.35f, 0.75f, 1});
    Add(items, renderer, MeshDesc::Sphere(0.2f, 16, 8), body * Place(Vec3(0, 0.5f, 0)),
        Color{1.0f, 0.85f, 0.2f, 1});
    return items;
}

RenderEnvironment Environment(float skyRotation) {
    RenderEnvironment env;
    env.light.direction = Vec3(-0.45f, -0.7f, 0.55f);
    env.light.intensity = 1.05f;
    env.ambient = Color{0.42f, 0.47f, 0.56f, 1};
    env.sky.zenithColor = Color{0.18f, 0.42f, 0.86f, 1};
    env.sky.horizonColor = Color{0.74f, 0.87f, 0.98f, 1};
    env.sky.cloudCover = 0.5f;
    env.sky.rotationDegrees = skyRotation;
    env.fog.enabled = true;
    // Nearly the horizon colour of the sky, so distant ground fades into it without a visible
    // edge. Change the two together.
    env.fog.color = Color{0.74f, 0.86f, 0.96f, 1};
    env.fog.start = 60.0f;
    env.fog.end = 330.0f;
    env.shadows.enabled = true;
    env.shadows.halfExtent = 40.0f;
    env.shadows.mapSize = 2048;
    return env;
}

// y counts from the bottom, so h - 110 puts the dark strip at the top of the screen. Positions
// derive from the view size, and later calls draw over earlier ones.
void DrawInterface(ScreenCanvas& canvas, Font* font, const Viewport& view, float time) {
    canvas.Begin(view);
    const float w = static_cast<float>(view.width);
    const float h = static_cast<float>(view.height);
    canvas.DrawRect(0, h - 110, w, 110, Color{0.05f, 0.1f, 0.2f, 0.35f});
    // Speed gauge: track, fill, frame.
    ScreenQuad track;
    track.x = 30;
    track.y = 40;
    track.width = w - 60;
    track.height = 26;
    track.color = Color{0.1f, 0.12f, 0.2f, 0.55f};
    canvas.DrawQuad(track);
    // Copying the track keeps both bars on the same rectangle; only the colour and the filled part
    // differ. The fraction swings between 0.52 and 0.72 with time.
    ScreenQuad fill = track;
    fill.color = Color{1.0f, 0.72f, 0.2f, 0.95f};
    fill.fillFraction = 0.62f + 0.1f * std::sin(time);
    canvas.DrawQuad(fill);
    // A missing font only drops the text; the strip and the gauge are still drawn.
    if (font) {
        const Color white{1, 1, 1, 1};
        canvas.DrawText(*font, "ラップ 2/3", 24, h - 60, 38, white);
        canvas.DrawText(*font, "01:42.5", w - 24, h - 60, 38, white, TextAlign::Right);
        canvas.DrawText(*font, "3位 / 8", 24, h - 96, 24, Color{1.0f, 0.9f, 0.5f, 1});
        canvas.DrawText(*font, "スピード 62 km/h", 30, 78, 24, white);
        canvas.DrawText(*font, "ゲートを通過!", w / 2, h * 0.62f, 44, Color{1.0f, 0.95f, 0.6f, 1},
                        TextAlign::Center);
    }
    canvas.End();
}

// Groups everything that holds GL objects, so main can destroy it in one step while the context
// still exists.
struct Frame {
    Renderer renderer;
    ScreenCanvas canvas;
    DemoScene scene;
};

// Draws one frame for a given time into the target bound by the caller; Setup must have succeeded
// first. The interface comes last so that it lies over the 3D scene.
void RenderFrame(Frame& f, const Viewport& view, float time) {
    const Vec3 glider(std::sin(time * 0.5f) * 1.5f, 8.0f, 12.0f + time * 2.0f);
    Camera camera;
    camera.position = glider + Vec3(-3.0f, 3.5f, -15.0f);
    // Camera and target both move with the glider, so the view direction stays (3, -3, 33) and
    // only the camera's position changes from frame to frame.
    camera.rotation = LookRotation(glider + Vec3(0.0f, 0.5f, 18.0f) - camera.position, Vec3(0, 1, 0));
    camera.verticalFovDegrees = 58.0f;
    camera.farPlane = 800.0f;
    f.scene.sparkles.SetEmitterPosition(Vec3(-2.0f, 8.5f, 40.0f));
    f.scene.wind.SetEmitterPosition(glider + Vec3(0.0f, 1.0f, 10.0f));
    f.scene.trail.SetEmitterPosition(glider + Vec3(0.0f, 2.6f, -1.0f));
    std::vector<Billboard> billboards;
    f.scene.sparkles.AppendBillboards(&billboards);
    f.scene.wind.AppendBillboards(&billboards);
    f.scene.trail.AppendBillboards(&billboards);
    const std::vector<DrawItem> items = BuildCourse(f.renderer, f.scene, glider, time);
    f.renderer.RenderScene(camera, view, Environment(time * 3.0f), items, billboards);
    DrawInterface(f.canvas, f.scene.font.get(), view, time);
}

// Needs a GL context that was created before. Returns false if the renderer or the canvas fails to
// initialise, while a missing font is accepted.
bool Setup(Frame& f) {
    if (!f.renderer.Initialize() || !f.canvas.Initialize())
        return false;
    f.scene.grass = Texture::FromImage(GrassImage());
    f.scene.font = Font::Load(PARAGLIDER_TEST_FONT);
    // Let the effects fill up as if the race had been running.
    for (int i = 0; i < 90; ++i) {
        f.scene.sparkles.Update(1.0f / 60.0f);
        f.scene.wind.Update(1.0f / 60.0f);
        f.scene.trail.Update(1.0f / 60.0f);
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    std::string output = "/tmp/render_demo.png";
    int windowFrames = 0;
    int samples = 4;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--window") == 0) {
            // As the last argument, --window means 600 frames; otherwise the next argument is
            // taken as the count. A count of 0 or less selects the offscreen path.
            windowFrames = (i + 1 < argc) ? std::atoi(argv[++i]) : 600;
        } else if (std::strcmp(argv[i], "--samples") == 0 && i + 1 < argc) {
            samples = std::atoi(argv[++i]);
        } else {
            output = argv[i];
        }
    }
    if (windowFrames > 0) {
        WindowSettings settings;
        settings.samples = samples;
        std::unique_ptr<WindowContext> window = WindowContext::Create(settings);
        if (!window)
            return 1;
        // Declared after the window, so an early return also destroys the GL objects before their
        // context.
        auto frame = std::make_unique<Frame>();
        if (!Setup(*frame))
            return 1;
        window->SetPointerCallback([](const PointerEvent& e) {
            if (e.type != PointerEvent::Type::Move) {
                Log::Info("pointer " + std::string(e.type == PointerEvent::Type::Down ? "down" : "up") +
                          " at " + std::to_string(e.position.x) + "," + std::to_string(e.position.y));
            }
        });
        for (int n = 0; n < windowFrames && !window->ShouldClose(); ++n) {
            window->PollEvents();
            window->Bind();
            // The framebuffer size is read again for each frame, so the view follows a resized
            // window.
            RenderFrame(*frame, Viewport{window->FramebufferWidth(), window->FramebufferHeight()},
                        static_cast<float>(window->TimeSeconds()));
            // Reads the pixels before the swap, since the back buffer's contents are undefined
            // afterwards. Only the last planned frame is saved, so closing the window early writes
            // no image.
            if (n + 1 == windowFrames)
                PngWriter::Write(output, window->ReadPixels());
            window->SwapBuffers();
        }
        frame.reset();  // GL objects go before the context
        return 0;
    }
    std::unique_ptr<OffscreenContext> context = OffscreenContext::Create(kWidth, kHeight, samples);
    if (!context)
        return 1;
    Log::Info("render_demo: " + context->Description());
    auto frame = std::make_unique<Frame>();
    if (!Setup(*frame))
        return 1;
    context->Bind();
    // A fixed time makes the pose repeatable: at 1.5 the glider is at z = 15, banked by almost 8
    // degrees.
    RenderFrame(*frame, Viewport{kWidth, kHeight}, 1.5f);
    // The result is kept for the exit code, so a script can tell from a 1 that the image was not
    // written.
    const bool ok = PngWriter::Write(output, context->ReadPixels());
    frame.reset();
    if (ok)
        Log::Info("render_demo: wrote " + output);
    return ok ? 0 : 1;
}
