// The demo scene rendered headless at a phone's 540 x 960: the sky above, the glider lit where the
// camera sees it, the HUD's text in its place.

#include "OffscreenFixture.h"
#include "engine/render/PngWriter.h"
#include "engine/scene/SceneEnvironment.h"
#include "engine/ui/TextWidget.h"
#include "engine/ui/UiSystem.h"

using engine::Image;
using engine::Rgba8;
using engine::Vec3;
using scene_test::Luma;

namespace {

constexpr int kWidth = 540;
constexpr int kHeight = 960;

struct Change {
    int count = 0;
    int minX = kWidth, minY = kHeight, maxX = -1, maxY = -1;  // image rows from the top
};

Change Compare(const Image& a, const Image& b) {
    Change change;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            if (scene_test::Difference(a.Pixel(x, y), b.Pixel(x, y)) > 24) {
                ++change.count;
                change.minX = std::min(change.minX, x);
                change.maxX = std::max(change.maxX, x);
                change.minY = std::min(change.minY, y);
                change.maxY = std::max(change.maxY, y);
            }
        }
    }
    return change;
}

class DemoRenderTest : public scene_test::OffscreenFixture {
protected:
    void SetUp() override {
        OffscreenFixture::SetUp();
        SetUpTarget(kWidth, kHeight);
        ASSERT_TRUE(World().LoadSceneNow("Demo"));
        Play(20);  // particles and motions under way
        picture_ = Render();
        // For a person to look at when a case fails.
        engine::PngWriter::Write(::testing::TempDir() + "demo_render_test.png", picture_);
    }
    Image picture_;
};

TEST_F(DemoRenderTest, TheSkyIsAtTheTopAndTheGroundBelow) {
    // Rows just under the HUD's top bar, and rows low on the left where grass shows.
    int skyLike = 0, grassLike = 0, samples = 0;
    for (int x = 10; x < kWidth; x += 20) {
        const Rgba8 sky = picture_.Pixel(x, 150);
        skyLike += (sky.b > sky.r + 25 && sky.b >= sky.g) ? 1 : 0;
        const Rgba8 ground = picture_.Pixel(x, 680);
        grassLike += (ground.g > ground.r + 20 && ground.g > ground.b + 20) ? 1 : 0;
        ++samples;
    }
    EXPECT_GT(skyLike, samples * 2 / 3);
    EXPECT_GT(grassLike, samples / 2);
}

TEST_F(DemoRenderTest, TheLitGliderIsWhereTheCameraSeesIt) {
    engine::FrameDrawList frame;
    World().GetService<engine::PresentationSystem>().Gather(&frame);
    engine::SceneObject* glider = World().FindByName("Glider");
    ASSERT_NE(glider, nullptr);
    // Where the camera sees the canopy's tips, its top and the pilot, in rows from the top.
    int left = kWidth, right = 0, top = kHeight, bottom = 0;
    for (const Vec3& point :
         {Vec3(-2.4f, 1.0f, 0), Vec3(2.4f, 1.0f, 0), Vec3(0, 2.4f, 0), Vec3(0, -1.3f, 0)}) {
        Vec3 screen;
        ASSERT_TRUE(frame.camera.WorldToScreen(glider->TransformPoint(point),
                                               engine::Viewport{kWidth, kHeight}, &screen));
        left = std::min(left, static_cast<int>(screen.x));
        right = std::max(right, static_cast<int>(screen.x));
        top = std::min(top, kHeight - 1 - static_cast<int>(screen.y));
        bottom = std::max(bottom, kHeight - 1 - static_cast<int>(screen.y));
    }
    ASSERT_GT(right - left, 100) << "the glider is near the camera";
    // Without shadows, so that only the glider itself differs between the two pictures.
    World().FindByName("Environment")->Get<engine::SceneEnvironment>()->SetShadowsEnabled(false);
    const Image with = Render();
    glider->FindChild("Model")->SetActive(false);
    const Image without = Render();
    int changed = 0, inside = 0;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            if (scene_test::Difference(with.Pixel(x, y), without.Pixel(x, y)) <= 24)
                continue;
            ++changed;
            inside += (x >= left - 12 && x <= right + 12 && y >= top - 12 && y <= bottom + 12) ? 1 : 0;
        }
    }
    EXPECT_GT(changed, 3000) << "the glider covers a good part of the screen";
    EXPECT_GT(inside, changed * 95 / 100) << "it is drawn where the camera sees it";
    // Lit: the canopy shows the first skin's warm orange and yellow cells, brighter on top.
    const int cx = (left + right) / 2;
    const Rgba8 cell = with.Pixel(cx, top + 6);
    EXPECT_GT(cell.r, cell.b + 60);
    EXPECT_GT(Luma(cell), 120.0f);
}

TEST_F(DemoRenderTest, TheHudTextIsDrawnInsideItsLabel) {
    engine::SceneObject* label = World().FindByPath("Hud/TopBar/ScoreLabel");
    ASSERT_NE(label, nullptr);
    const engine::UiElement* element =
        World().GetService<engine::UiSystem>().Layout(kWidth, kHeight).Find(label);
    ASSERT_NE(element, nullptr);
    label->Get<engine::TextWidget>()->SetText("");
    const Change change = Compare(picture_, Render());
    ASSERT_GT(change.count, 300) << "the glyphs of \"Score 1200\"";
    // The label's rectangle, in rows from the top; its drop shadow may reach a few pixels out.
    const float top = kHeight - element->rect.Top();
    const float bottom = kHeight - element->rect.y;
    EXPECT_GE(change.minX, element->rect.x - 4);
    EXPECT_LE(change.maxX, element->rect.Right() + 4);
    EXPECT_GE(change.minY, top - 4);
    EXPECT_LE(change.maxY, bottom + 4);
    EXPECT_GT(change.maxX - change.minX, element->rect.width / 2) << "right-aligned text of some length";
}

TEST_F(DemoRenderTest, TheJapaneseLabelIsDrawnToo) {
    engine::SceneObject* label = World().FindByPath("Hud/TopBar/StageLabel");
    ASSERT_NE(label, nullptr);
    label->Get<engine::TextWidget>()->SetText("");
    const Change change = Compare(picture_, Render());
    EXPECT_GT(change.count, 300);
    EXPECT_LT(change.maxX, kWidth / 2) << "on the left of the top bar";
    EXPECT_LT(change.maxY, 120);
}

}  // namespace
