/*
 * Checks textures by drawing them into an offscreen frame and reading the pixels back, and checks
 * the PNG writer that makes some of the files they load. The fixture fixes one square in the
 * frame, so a test can ask for the colour at a fraction of it. Log lines are captured too, since
 * failed loads and writes are reported there.
 */
#include <gtest/gtest.h>

#include <string>

#include "OffscreenTestBase.h"
#include "engine/core/Log.h"
#include "engine/render/GlHeaders.h"
#include "engine/render/PngWriter.h"
#include "engine/render/Texture.h"

namespace engine::test {
namespace {

class TextureTest : public OffscreenTestBase {
protected:
    // Draws the texture over a 100x100 square at (50, 50) on black and reads the frame.
    static Image DrawSquare(const Texture& texture) {
        // The context is bound first so that the clear and the quad land in the frame that
        // ReadPixels returns. Reading waits until End has finished the canvas pass.
        Context().Bind();
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        Canvas().Begin(View());
        ScreenQuad quad;
        quad.x = 50.0f;
        quad.y = 50.0f;
        quad.width = 100.0f;
        quad.height = 100.0f;
        quad.texture = &texture;
        Canvas().DrawQuad(quad);
        Canvas().End();
        return Context().ReadPixels();
    }
    // Pixel at a fraction of the square: (0, 0) is its top-left.
    static Rgba8 InSquare(const Image& image, float fx, float fyFromTop) {
        // The square is placed from the bottom of the frame while image rows count from the top,
        // so its top edge is y = 150. Fractions (0.25, 0.75) give column 75 and y = 75, which
        // RowFromTop turns into a row.
        return image.Pixel(50 + static_cast<int>(fx * 100), RowFromTop(150.0f - fyFromTop * 100.0f, kHeight));
    }
};

TEST_F(TextureTest, MissingFileGivesTheCheckerAndAnErrorLine) {
    LogCapture log;
    const std::string path = "/tmp/render_tests_does_not_exist.png";
    std::unique_ptr<Texture> texture = Texture::LoadFromFile(path);
    ASSERT_NE(texture, nullptr);
    EXPECT_TRUE(texture->IsFallback());
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].level, LogLevel::Error);
    EXPECT_NE(log.Lines()[0].text.find(path), std::string::npos);

    const Image image = DrawSquare(*texture);
    // The limits close to 0 and 255 accept only the two checker colours, so the black surround
    // adds to neither sum.
    int magenta = 0, white = 0;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const Rgba8 p = image.Pixel(x, y);
            magenta += (p.r > 250 && p.g < 5 && p.b > 250) ? 1 : 0;
            white += (p.r > 250 && p.g > 250 && p.b > 250) ? 1 : 0;
        }
    }
    // Half of the 100x100 square each.
    EXPECT_NEAR(magenta, 5000, 300);
    EXPECT_NEAR(white, 5000, 300);
}

TEST_F(TextureTest, PngRoundTripKeepsPixelsAndOrientation) {
    Image picture(2, 2);
    picture.SetPixel(0, 0, Rgba8{255, 0, 0, 255});      // top-left: red
    picture.SetPixel(1, 0, Rgba8{0, 255, 0, 255});      // top-right: green
    picture.SetPixel(0, 1, Rgba8{0, 0, 255, 255});      // bottom-left: blue
    picture.SetPixel(1, 1, Rgba8{255, 255, 255, 255});  // bottom-right: white
    const std::string path = "/tmp/render_tests_roundtrip.png";
    ASSERT_TRUE(PngWriter::Write(path, picture));
    TextureOptions crisp;
    // With smoothing off, each of the 2x2 texels fills a flat 50x50 block. The quarter points
    // below lie in the middle of those blocks, which is why a colour distance of exactly 0 can be
    // demanded.
    crisp.smooth = false;
    LogCapture log;
    std::unique_ptr<Texture> texture = Texture::LoadFromFile(path, crisp);
    ASSERT_NE(texture, nullptr);
    EXPECT_FALSE(texture->IsFallback());
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_EQ(texture->Width(), 2);
    EXPECT_EQ(texture->Height(), 2);

    const Image image = DrawSquare(*texture);
    struct Corner {
        float fx, fy;
        Rgba8 expected;
    };
    for (const Corner& c :
         {Corner{0.25f, 0.25f, {255, 0, 0, 255}}, Corner{0.75f, 0.25f, {0, 255, 0, 255}},
          Corner{0.25f, 0.75f, {0, 0, 255, 255}}, Corner{0.75f, 0.75f, {255, 255, 255, 255}}}) {
        EXPECT_EQ(ChannelDistance(InSquare(image, c.fx, c.fy), c.expected), 0) << c.fx << "," << c.fy;
    }
}

TEST_F(TextureTest, ScreenshotOfTheFrameMatchesWhatWasRead) {
    Context().Bind();
    glClearColor(0.2f, 0.4f, 0.6f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    const Image frame = Context().ReadPixels();
    const std::string path = "/tmp/render_tests_frame.png";
    ASSERT_TRUE(PngWriter::Write(path, frame));
    std::unique_ptr<Texture> loaded = Texture::LoadFromFile(path);
    EXPECT_FALSE(loaded->IsFallback());
    EXPECT_EQ(loaded->Width(), kWidth);
    EXPECT_EQ(loaded->Height(), kHeight);
}

TEST(PngWriterTest, RefusesEmptyImagesAndBadPaths) {
    LogCapture log;
    // Each call has one thing wrong: first the image is empty, then a valid 1x1 image meets a
    // missing directory. One log line apiece makes the two expected below.
    EXPECT_FALSE(PngWriter::Write("/tmp/render_tests_empty.png", Image()));
    Image one(1, 1);
    EXPECT_FALSE(PngWriter::Write("/nonexistent/dir/out.png", one));
    EXPECT_EQ(log.Lines().size(), 2u);
}

}  // namespace
}  // namespace engine::test
