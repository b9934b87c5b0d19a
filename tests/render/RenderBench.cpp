// Speed of the renderer's hot paths (Google Benchmark). GL cases need an EGL device.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/Font.h"
#include "engine/render/GlHeaders.h"
#include "engine/render/MeshGenerator.h"
#include "engine/render/OffscreenContext.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/Renderer.h"
#include "engine/render/ScreenCanvas.h"

namespace {

using namespace engine;

// Times one update plus the building of billboards. The 120 warm-up steps cover 2 seconds, so the
// timed loop does not start from an empty effect.
void ParticleRainUpdate(benchmark::State& state) {
    ParticleEffect rain(ParticleEffectSettings::Preset(ParticleStyle::Rain));
    for (int i = 0; i < 120; ++i)
        rain.Update(1.0f / 60.0f);  // reach the steady particle count
    std::vector<Billboard> billboards;
    for (auto _ : state) {
        rain.Update(1.0f / 60.0f);
        // Clearing keeps the vector's capacity, so after the first rounds its growth no longer
        // counts in the time.
        billboards.clear();
        rain.AppendBillboards(&billboards);
        benchmark::DoNotOptimize(billboards.data());
    }
    state.counters["particles"] = static_cast<double>(rain.Count());
}
BENCHMARK(ParticleRainUpdate);

// The mesh is built and destroyed inside the loop, so its memory allocation is part of the
// measured time.
void SphereGeneration(benchmark::State& state) {
    for (auto _ : state) {
        MeshData mesh = MeshGenerator::Sphere(1.0f, 32, 16);
        benchmark::DoNotOptimize(mesh.vertices.data());
    }
}
BENCHMARK(SphereGeneration);

void TextLayout(benchmark::State& state) {
    std::unique_ptr<Font> font = Font::Load(PARAGLIDER_TEST_FONT);
    // Without a font there is nothing to measure here, whereas SceneFrame goes on and merely
    // leaves out its text. Its times are therefore only comparable between machines that both have
    // the font.
    if (!font) {
        state.SkipWithError("font not installed");
        return;
    }
    std::vector<GlyphQuad> quads;
    for (auto _ : state) {
        quads.clear();
        font->Layout("ラップ 2/3  01:42.5  3位 / 8", 32.0f, TextAlign::Center, &quads);
        benchmark::DoNotOptimize(quads.data());
    }
}
BENCHMARK(TextLayout);

// One phone-sized frame: sky, shadow pass and N lit boxes, plus interface text.
void SceneFrame(benchmark::State& state) {
    std::unique_ptr<OffscreenContext> context = OffscreenContext::Create(540, 960);
    if (!context) {
        state.SkipWithError("no headless GL ES 3.0 device");
        return;
    }
    {
        // This inner block ends before the context does, so the renderer, canvas and font are
        // destroyed while their GL context still exists, also on the early return.
        Renderer renderer;
        ScreenCanvas canvas;
        std::unique_ptr<Font> font = Font::Load(PARAGLIDER_TEST_FONT);
        if (!renderer.Initialize() || !canvas.Initialize()) {
            state.SkipWithError("renderer failed to initialise");
            return;
        }
        const int count = static_cast<int>(state.range(0));
        std::vector<DrawItem> items;
        // All boxes share this one mesh, so raising the item count adds draw items but no geometry
        // to build.
        const Mesh* cube = renderer.GetMesh(MeshDesc::Box(Vec3(1.0f)));
        for (int i = 0; i < count; ++i) {
            DrawItem item;
            item.mesh = cube;
            // Places the boxes on a widening spiral around z = 10: the radius is 5 for the first
            // and about 45 for the last of 2000, with heights cycling from 0.5 to 6.5.
            const float a = static_cast<float>(i) * 0.37f;
            item.world = glm::translate(Mat4(1.0f), Vec3(std::sin(a) * (5.0f + i * 0.02f), 0.5f + (i % 7),
                                                         10.0f + std::cos(a) * (5.0f + i * 0.02f)));
            item.material.baseColor = Color{0.4f + 0.5f * std::fabs(std::sin(a)), 0.6f, 0.8f, 1.0f};
            items.push_back(item);
        }
        Camera camera;
        camera.position = Vec3(0.0f, 6.0f, -12.0f);
        camera.rotation = LookRotation(Vec3(0.0f, -0.3f, 1.0f), Vec3(0.0f, 1.0f, 0.0f));
        RenderEnvironment env;
        env.fog.enabled = true;
        for (auto _ : state) {
            context->Bind();
            renderer.RenderScene(camera, Viewport{540, 960}, env, items);
            canvas.Begin(Viewport{540, 960});
            if (font)
                canvas.DrawText(*font, "ラップ 2/3  01:42.5", 20.0f, 900.0f, 36.0f, Color{1, 1, 1, 1});
            canvas.End();
            glFinish();  // count the GPU work, not just the command submission
        }
        state.counters["items"] = count;
    }
}
// The arguments are the box counts that state.range(0) reads; comparing the two shows how the cost
// grows with the number of items.
BENCHMARK(SceneFrame)->Arg(200)->Arg(2000)->Unit(benchmark::kMillisecond);

}  // namespace
