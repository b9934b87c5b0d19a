// The presentation drawing with GL: the sky's rotation, hidden objects, pictures and text.

#include "OffscreenFixture.h"
#include "engine/scene/SkyDome.h"
#include "engine/ui/TextWidget.h"

using engine::Image;
using scene_test::Luma;

namespace {

constexpr int kWidth = 180;
constexpr int kHeight = 320;

class SceneRenderTest : public scene_test::OffscreenFixture {
protected:
    void SetUp() override {
        OffscreenFixture::SetUp();
        SetUpTarget(kWidth, kHeight);
    }
    engine::Rgba8 Centre(const Image& image) const { return image.Pixel(kWidth / 2, kHeight / 2); }
};

// The sun shines from behind the start (its light travels along +z and down); a camera looking up
// and back toward it sees the sun's disc in the middle of the picture.
constexpr const char* kSunnySky = R"({"name": "World", "children": [
    { "name": "Sun", "rotation": [20, 0, 0], "components": [ {"type": "SunLight"} ] },
    { "name": "Sky", "components": [ {"type": "SkyDome", "CloudCover": 0, "SunSize": 6} ] },
    { "name": "Eye", "tag": "MainCamera", "rotation": [-20, 180, 0], "components": [ {"type": "ViewCamera", "FieldOfView": 40} ] } ] })";

TEST_F(SceneRenderTest, TurningTheSkysRotationTurnsTheRenderedSky) {
    Build(kSunnySky);
    engine::SkyDome* sky = engine::SkyDome::Current();
    ASSERT_NE(sky, nullptr);
    const Image facingSun = Render();
    const float sunLuma = Luma(Centre(facingSun));
    const float skyLuma = Luma(facingSun.Pixel(kWidth / 2, kHeight / 8));
    ASSERT_GT(sunLuma, skyLuma + 25.0f) << "the sun is in the middle at rotation 0";

    sky->SetFloat("_Rotation", 90.0f);
    const Image turned = Render();
    EXPECT_LT(Luma(Centre(turned)), sunLuma - 25.0f) << "the sun has moved away";

    // A quarter turn of the sky carries the sun a quarter turn round, from behind the start to the
    // left of it: the camera follows it there.
    SceneFixture::World().FindByName("Eye")->SetLocalEulerAngles(engine::Vec3(-20, -90, 0));
    EXPECT_GT(Luma(Centre(Render())), sunLuma - 10.0f);
}

TEST_F(SceneRenderTest, HiddenObjectsAreNotDrawn) {
    Build(R"({"name": "World", "children": [
        { "name": "Eye", "tag": "MainCamera", "position": [0, 0, -6], "rotation": [-5, 0, 0],
          "components": [ {"type": "ViewCamera"} ] },
        { "name": "RedBox", "components": [ {"type": "ShapeModel", "Parts": [
            {"shape": "box", "size": [2, 2, 2], "color": [1, 0, 0, 1], "unlit": true} ]} ] } ] })");
    const engine::Rgba8 shown = Centre(Render());
    EXPECT_GT(shown.r, 200);
    EXPECT_LT(shown.g, 40);
    World().FindByName("RedBox")->SetActive(false);
    const engine::Rgba8 hidden = Centre(Render());
    EXPECT_LT(hidden.r, 200) << "only sky is left";
    EXPECT_GT(hidden.b, hidden.r);
}

TEST_F(SceneRenderTest, PicturesAndTextDrawInTheirRectanglesAboveTheScene) {
    Build(R"({"name": "Hud", "components": [ {"type": "UiCanvas"} ], "children": [
        { "name": "Panel", "components": [ {"type": "UiRect", "Anchor": [0.5, 0.5], "Size": [800, 400]},
                                           {"type": "ImageWidget", "Color": [0, 0, 0, 1]} ],
          "children": [ { "name": "Label", "components": [ {"type": "TextWidget", "Text": "あいう ABC", "FontSize": 120} ] } ] },
        { "name": "Missing", "components": [ {"type": "UiRect", "Anchor": [0.5, 0.15], "Size": [400, 200]},
                                             {"type": "ImageWidget", "Picture": "Nowhere/none"} ] } ] })");
    const Image image = Render();
    // A sixth of the reference size: the panel spans x 23..157, y 127..193 (from the top).
    int bright = 0, insideDark = 0;
    for (int y = 129; y < 191; ++y) {
        for (int x = 25; x < 155; ++x) {
            const float l = Luma(image.Pixel(x, y));
            bright += l > 160 ? 1 : 0;
            insideDark += l < 20 ? 1 : 0;
        }
    }
    EXPECT_GT(bright, 150) << "the label's glyphs are on the panel";
    EXPECT_GT(insideDark, bright) << "around them the panel is black";
    // A picture that is missing shows the magenta checker, with one log line however often drawn.
    Render();
    int magenta = 0;
    for (int y = 257; y < 287; ++y) {
        for (int x = 60; x < 120; ++x) {
            const engine::Rgba8 p = image.Pixel(x, y);
            magenta += (p.r > 200 && p.b > 200 && p.g < 80) ? 1 : 0;
        }
    }
    EXPECT_GT(magenta, 100);
    EXPECT_EQ(LogCount(engine::LogLevel::Error, "No picture at Nowhere/none"), 1);
}

}  // namespace
