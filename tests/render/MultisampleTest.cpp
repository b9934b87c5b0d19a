/*
 * Checks that drawing into a multisampled offscreen target gives the expected picture, once for
 * text and once for a scene. The text test draws the same letter with 0 and 4 requested samples
 * and compares lit area and vertical extent; the scene test reads back two pixels. Both skip when
 * no headless device is available. The GL objects live in an inner scope so that they are
 * destroyed while their context still exists.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/render/GlHeaders.h"
#include "engine/render/OffscreenContext.h"
#include "engine/render/Renderer.h"
#include "engine/render/ScreenCanvas.h"

namespace engine {
namespace {

struct InkCount {
    int pixels = 0;
    int top = -1, bottom = -1;
};

// Draws a large "F" over black in a fresh context and counts the lit pixels.
InkCount DrawLetter(int samples, int* actualSamples) {
    InkCount ink;
    std::unique_ptr<OffscreenContext> context = OffscreenContext::Create(200, 200, samples);
    // Leaves *actualSamples at the caller's -1, so a failed context is not mistaken for one with 0
    // samples.
    if (!context)
        return ink;
    *actualSamples = context->Samples();
    {
        ScreenCanvas canvas;
        std::unique_ptr<Font> font = Font::Load(PARAGLIDER_TEST_FONT);
        if (!canvas.Initialize() || !font)
            return ink;
        context->Bind();
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        canvas.Begin(Viewport{200, 200});
        canvas.DrawText(*font, "F", 40.0f, 40.0f, 140.0f, Color{1, 1, 1, 1});
        canvas.End();
        const Image image = context->ReadPixels();
        for (int y = 0; y < image.Height(); ++y) {
            for (int x = 0; x < image.Width(); ++x) {
                if (image.Pixel(x, y).r <= 128)
                    continue;
                ++ink.pixels;
                // Rows are visited in increasing y, so the first lit one is the top and the last
                // one stored is the bottom.
                if (ink.top < 0)
                    ink.top = y;
                ink.bottom = y;
            }
        }
    }  // GL objects go before their context
    return ink;
}

// Phones and desktop windows usually render multisampled; some drivers sample single-channel
// textures wrongly there, which once garbled all text. The glyphs must look the same either way.
TEST(MultisampleTest, TextLooksTheSameWithAndWithoutMultisampling) {
    std::string reason;
    if (!OffscreenContext::IsAvailable(&reason))
        GTEST_SKIP() << "no headless GL ES 3.0 device: " << reason;
    int plainSamples = -1, multiSamples = -1;
    const InkCount plain = DrawLetter(0, &plainSamples);
    const InkCount multi = DrawLetter(4, &multiSamples);
    ASSERT_EQ(plainSamples, 0);
    // Four samples are only a request; 0 here means a plain target, and the test would compare the
    // drawing with itself.
    if (multiSamples == 0)
        GTEST_SKIP() << "the GL device offers no multisampling";
    ASSERT_GT(plain.pixels, 500);
    // Edge pixels may fall on the other side of the 128 threshold, so the area may differ by a
    // tenth: 200 pixels for a plain count of 2000.
    EXPECT_NEAR(multi.pixels, plain.pixels, plain.pixels * 0.1);
    EXPECT_NEAR(multi.top, plain.top, 2);
    EXPECT_NEAR(multi.bottom, plain.bottom, 2);
}

TEST(MultisampleTest, SceneRendersIntoAMultisampledTarget) {
    std::string reason;
    if (!OffscreenContext::IsAvailable(&reason))
        GTEST_SKIP() << "no headless GL ES 3.0 device: " << reason;
    std::unique_ptr<OffscreenContext> context = OffscreenContext::Create(120, 200, 4);
    ASSERT_NE(context, nullptr);
    {
        Renderer renderer;
        ASSERT_TRUE(renderer.Initialize());
        RenderEnvironment env;
        env.sky.sunVisible = false;
        env.sky.cloudCover = 0.0f;
        Camera camera;
        camera.position = Vec3(0.0f, 2.0f, -6.0f);
        DrawItem box;
        box.mesh = renderer.GetMesh(MeshDesc::Box(Vec3(2.0f)));
        box.world = Mat4(1.0f);
        // The fourth column of a glm matrix is the translation: the box sits at the camera's
        // height, 6 units ahead, and so covers the centre pixel (60, 100).
        box.world[3] = Vec4(0.0f, 2.0f, 0.0f, 1.0f);
        box.material.baseColor = Color{1.0f, 0.0f, 0.0f, 1.0f};
        // Unlit keeps lighting out of the colour, so the red can be checked almost exactly.
        box.material.unlit = true;
        context->Bind();
        renderer.RenderScene(camera, Viewport{120, 200}, env, {box});
        const Image image = context->ReadPixels();
        const Rgba8 centre = image.Pixel(60, 100);
        EXPECT_GT(centre.r, 250);
        EXPECT_LT(centre.g, 5);
        const Rgba8 top = image.Pixel(60, 0);
        EXPECT_GT(top.b, top.r);  // sky
    }
}

}  // namespace
}  // namespace engine
