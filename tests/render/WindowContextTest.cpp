/*
 * Checks how window pointer positions become framebuffer pixels, then opens a real window, draws
 * one frame and reads it back. The conversion is a static function and needs no display, so its
 * table of cases runs everywhere, while the window test depends on an X server.
 */
#include <gtest/gtest.h>

#include <ostream>

#include <cstdlib>

#include "engine/render/Renderer.h"
#include "engine/render/WindowContext.h"

namespace engine {
namespace {

struct PointerCase {
    const char* name;
    double x, y;
    int windowW, windowH, framebufferW, framebufferH;
    Vec2 expected;
};

// Lets failure messages name the case instead of dumping its bytes.
void PrintTo(const PointerCase& c, std::ostream* os) {
    *os << c.name;
}

class PointerConversionTest : public ::testing::TestWithParam<PointerCase> {};

TEST_P(PointerConversionTest, ConvertsToBottomLeftFramebufferPixels) {
    const PointerCase& c = GetParam();
    const Vec2 p =
        WindowContext::WindowToFramebuffer(c.x, c.y, c.windowW, c.windowH, c.framebufferW, c.framebufferH);
    EXPECT_NEAR(p.x, c.expected.x, 1e-3f);
    EXPECT_NEAR(p.y, c.expected.y, 1e-3f);
}

// HighDpi shows both steps: the framebuffer is twice the window, so (100, 200) scales to (200,
// 400), and flipping y gives 1920 - 400 = 1520. A zero-sized window must not divide by zero; it
// counts as scale 1 and height 0, hence (5, -5).
INSTANTIATE_TEST_SUITE_P(
    Cases, PointerConversionTest,
    ::testing::Values(PointerCase{"TopLeft", 0, 0, 540, 960, 540, 960, Vec2(0, 960)},
                      PointerCase{"BottomRight", 540, 960, 540, 960, 540, 960, Vec2(540, 0)},
                      PointerCase{"Middle", 270, 480, 540, 960, 540, 960, Vec2(270, 480)},
                      PointerCase{"HighDpi", 100, 200, 540, 960, 1080, 1920, Vec2(200, 1520)},
                      PointerCase{"ZeroSizedWindow", 5, 5, 0, 0, 0, 0, Vec2(5, -5)}),
    [](const ::testing::TestParamInfo<PointerCase>& info) { return std::string(info.param.name); });

// Needs an X display (e.g. run under xvfb-run); skipped on headless machines.
TEST(WindowContextTest, OpensAPortraitWindowAndPresentsAFrame) {
    if (!std::getenv("DISPLAY"))
        GTEST_SKIP() << "no DISPLAY: the window backend needs an X server";
    std::unique_ptr<WindowContext> window = WindowContext::Create();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->FramebufferWidth(), 540);
    EXPECT_EQ(window->FramebufferHeight(), 960);
    Renderer renderer;
    ASSERT_TRUE(renderer.Initialize());
    window->Bind();
    RenderEnvironment env;
    // With the sky off and no objects in the scene, the clear colour is all there is to see. Times
    // 255 it gives 51, 153 and 102, the values expected at the centre pixel.
    env.sky.enabled = false;
    env.clearColor = Color{0.2f, 0.6f, 0.4f, 1.0f};
    renderer.RenderScene(Camera{}, Viewport{window->FramebufferWidth(), window->FramebufferHeight()}, env,
                         {});
    // Read before the swap, because the back buffer's contents are undefined afterwards.
    const Image frame = window->ReadPixels();
    window->SwapBuffers();
    window->PollEvents();
    ASSERT_EQ(frame.Width(), 540);
    const Rgba8 p = frame.Pixel(270, 480);
    EXPECT_NEAR(p.r, 51, 2);
    EXPECT_NEAR(p.g, 153, 2);
    EXPECT_NEAR(p.b, 102, 2);
    EXPECT_FALSE(window->ShouldClose());
    window->RequestClose();
    EXPECT_TRUE(window->ShouldClose());
}

}  // namespace
}  // namespace engine
