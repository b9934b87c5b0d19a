#include <gtest/gtest.h>

#include <set>

#include "OffscreenTestBase.h"
#include "engine/render/GlHeaders.h"
#include "engine/render/RenderTarget.h"

namespace engine::test {
namespace {

constexpr Rgba8 kRed{255, 0, 0, 255};
constexpr Rgba8 kGreen{0, 255, 0, 255};

class RenderTargetTest : public OffscreenTestBase {
protected:
    static std::vector<DrawItem> Boxes();
    static Image DrawStretchedFrom(float scale, int samples, int* actualSamples, bool smoothed = false);
};

// A near red box in front of a larger far green one in the middle of the view, turned so that its
// edges are slanted; unlit, so each pixel is red, green, sky or a blend at an edge.
std::vector<DrawItem> RenderTargetTest::Boxes() {
    return {Item(MeshDesc::Box(Vec3(1.4f)), Vec3(0.0f, 2.0f, -4.0f), Color{1, 0, 0, 1},
                 Vec3(0.0f, 0.0f, 20.0f), true),
            Item(MeshDesc::Box(Vec3(6.0f)), Vec3(0.0f, 2.0f, 4.0f), Color{0, 1, 0, 1}, Vec3(0.0f), true)};
}

// Draws the boxes into a target of `scale` times the screen with `samples`, then stretches it over
// the screen, which was filled with magenta first.
Image RenderTargetTest::DrawStretchedFrom(float scale, int samples, int* actualSamples, bool smoothed) {
    RenderTarget target;
    const int width = static_cast<int>(kWidth * scale);
    const int height = static_cast<int>(kHeight * scale);
    if (!target.EnsureSize(width, height, samples))
        return Image();
    *actualSamples = target.Samples();
    const Camera camera = CameraLookingAt(Vec3(0.0f, 2.0f, 0.0f), Vec3(0.0f, 2.0f, -10.0f));
    target.Bind();
    Render().RenderScene(camera, Viewport{width, height}, PlainEnvironment(), Boxes());
    target.Resolve();
    Context().Bind();
    glClearColor(1.0f, 0.0f, 1.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (smoothed)
        target.DrawSmoothed(kWidth, kHeight);
    else
        target.DrawStretched(kWidth, kHeight);
    return Context().ReadPixels();
}

// Colours along a row through the red box's slanted sides: plain red, green and sky, plus blends
// where the edges are smoothed.
int ColoursAlongRow(const Image& image, int row) {
    std::set<int> colours;
    for (int x = 0; x < image.Width(); ++x) {
        const Rgba8 p = image.Pixel(x, row);
        colours.insert((p.r << 16) | (p.g << 8) | p.b);
    }
    return static_cast<int>(colours.size());
}

TEST_F(RenderTargetTest, TheViewDrawnIntoATargetCoversTheScreenUprightWithDepthAtAnyScaleAndSampleCount) {
    struct Case {
        float scale;
        int samples;
    };
    for (const Case& c : {Case{1.0f, 1}, Case{1.0f, 4}, Case{0.5f, 1}, Case{0.5f, 4}}) {
        SCOPED_TRACE(testing::Message() << "scale " << c.scale << ", " << c.samples << " samples");
        int samples = 0;
        const Image image = DrawStretchedFrom(c.scale, c.samples, &samples);
        ASSERT_FALSE(image.Empty());
        int magenta = 0;
        for (int y = 0; y < image.Height(); ++y) {
            for (int x = 0; x < image.Width(); ++x) {
                const Rgba8 p = image.Pixel(x, y);
                magenta += p.r > 200 && p.b > 200 && p.g < 60 ? 1 : 0;
            }
        }
        EXPECT_EQ(magenta, 0) << "the stretched view leaves some of the screen as it was";
        // The near box hides the far one in the middle of the view; around it the far one shows.
        const int centreY = kHeight / 2;
        EXPECT_LE(ChannelDistance(image.Pixel(kWidth / 2, centreY), kRed), 8);
        EXPECT_LE(ChannelDistance(image.Pixel(kWidth / 2, centreY - 95), kGreen), 8);
        EXPECT_LE(ChannelDistance(image.Pixel(kWidth / 2, centreY + 95), kGreen), 8);
        // Upright: the sky at the top, the ground at the bottom.
        const Rgba8 top = image.Pixel(kWidth / 2, 5);
        const Rgba8 bottom = image.Pixel(kWidth / 2, kHeight - 5);
        EXPECT_GT(top.b, top.r + 60);
        EXPECT_LT(bottom.b, bottom.r + 30);
    }
}

TEST_F(RenderTargetTest, AMultisampledTargetSmoothsTheEdgesItResolves) {
    int plainSamples = 0, multiSamples = 0;
    const Image plain = DrawStretchedFrom(1.0f, 1, &plainSamples);
    const Image multi = DrawStretchedFrom(1.0f, 4, &multiSamples);
    ASSERT_FALSE(plain.Empty());
    ASSERT_FALSE(multi.Empty());
    if (multiSamples < 2)
        GTEST_SKIP() << "this GL offers no multisampled buffers";
    EXPECT_EQ(plainSamples, 1);
    const int row = kHeight / 2 - 20;
    EXPECT_LE(ColoursAlongRow(plain, row), 3) << "without samples each pixel is red or green";
    EXPECT_GT(ColoursAlongRow(multi, row), ColoursAlongRow(plain, row)) << "the slanted edges are blended";
}

TEST_F(RenderTargetTest, SmoothingBlendsTheSlantedEdgesAndLeavesFlatAreasAsTheyAre) {
    int samples = 0;
    const Image sharp = DrawStretchedFrom(1.0f, 1, &samples);
    const Image smoothed = DrawStretchedFrom(1.0f, 1, &samples, true);
    ASSERT_FALSE(sharp.Empty());
    ASSERT_FALSE(smoothed.Empty());
    const int row = kHeight / 2 - 20;
    EXPECT_LE(ColoursAlongRow(sharp, row), 3);
    EXPECT_GT(ColoursAlongRow(smoothed, row), ColoursAlongRow(sharp, row) + 1)
        << "the slanted edges are blended";
    // Inside the boxes and in the sky nothing changes, to the bit.
    int changedInside = 0, changedOnEdges = 0;
    for (int y = 1; y + 1 < kHeight; ++y) {
        for (int x = 1; x + 1 < kWidth; ++x) {
            const Rgba8 p = sharp.Pixel(x, y);
            bool flat = true;
            for (const auto& [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}})
                flat = flat && ChannelDistance(sharp.Pixel(x + dx, y + dy), p) == 0;
            const bool changed = ChannelDistance(smoothed.Pixel(x, y), p) != 0;
            (flat ? changedInside : changedOnEdges) += changed ? 1 : 0;
        }
    }
    EXPECT_EQ(changedInside, 0);
    EXPECT_GT(changedOnEdges, 100);
}

TEST_F(RenderTargetTest, SmoothingOntoAFramebufferOfAnotherSizeStretches) {
    RenderTarget target;
    ASSERT_TRUE(target.EnsureSize(kWidth / 2, kHeight / 2));
    const Camera camera = CameraLookingAt(Vec3(0.0f, 2.0f, 0.0f), Vec3(0.0f, 2.0f, -10.0f));
    target.Bind();
    Render().RenderScene(camera, Viewport{kWidth / 2, kHeight / 2}, PlainEnvironment(), Boxes());
    Context().Bind();
    glClearColor(1.0f, 0.0f, 1.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    target.DrawSmoothed(kWidth, kHeight);
    const Image image = Context().ReadPixels();
    EXPECT_LE(ChannelDistance(image.Pixel(kWidth / 2, kHeight / 2), kRed), 8) << "the view covers the screen";
    EXPECT_GT(ChannelDistance(image.Pixel(kWidth - 2, kHeight - 2), Rgba8{255, 0, 255, 255}), 60)
        << "the corner is no longer the magenta fill";
}

}  // namespace
}  // namespace engine::test
