#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/render/DrawItem.h"
#include "engine/render/Font.h"
#include "engine/render/Image.h"
#include "engine/render/OffscreenContext.h"
#include "engine/render/RenderEnvironment.h"
#include "engine/render/Renderer.h"
#include "engine/render/ScreenCanvas.h"

namespace engine::test {

// Shared headless GL state for the GL tests of one suite: a 270x480 EGL offscreen target (a phone
// screen at half size), a renderer, an interface canvas and the Japanese-capable font. Tests skip,
// with the reason, when the machine has no EGL device.
class OffscreenTestBase : public ::testing::Test {
public:
    static constexpr int kWidth = 270;
    static constexpr int kHeight = 480;

    static void SetUpTestSuite();
    static void TearDownTestSuite();

protected:
    void SetUp() override;

    static OffscreenContext& Context() { return *state_->context; }
    static Renderer& Render() { return *state_->renderer; }
    static ScreenCanvas& Canvas() { return *state_->canvas; }
    // Null if the font file is not installed; tests that need it skip.
    static Font* TextFont() { return state_->font.get(); }
    static Viewport View() { return Viewport{kWidth, kHeight}; }

    // Camera at (0, 4, -10) looking at `target`.
    static Camera CameraLookingAt(const Vec3& target, const Vec3& position = Vec3(0.0f, 4.0f, -10.0f));
    // A calm, clear daytime environment with sun and clouds hidden, so pixel checks are predictable.
    static RenderEnvironment PlainEnvironment();
    static DrawItem Item(const MeshDesc& mesh, const Vec3& position, const Color& color,
                         const Vec3& eulerDegrees = Vec3(0.0f), bool unlit = false);
    // Renders the 3D scene into the offscreen target and reads it back.
    static Image RenderToImage(const Camera& camera, const RenderEnvironment& environment,
                               const std::vector<DrawItem>& items,
                               const std::vector<Billboard>& billboards = {});

private:
    struct State {
        std::unique_ptr<OffscreenContext> context;  // first in, last out: GL objects die before it
        std::unique_ptr<Renderer> renderer;
        std::unique_ptr<ScreenCanvas> canvas;
        std::unique_ptr<Font> font;
    };
    static std::unique_ptr<State> state_;
    static std::string skipReason_;
};

// Pixel helpers shared by the GL tests.
float Luma(const Rgba8& c);
// Largest channel difference, 0..255.
int ChannelDistance(const Rgba8& a, const Rgba8& b);
Rgba8 ToRgba8(const Color& c);
// Image row (from the top) of a pixel whose y is counted from the bottom, as in GL and ScreenCanvas.
int RowFromTop(float yFromBottom, int height);

}  // namespace engine::test
