// The presentation drawing with GL: the sky's rotation, hidden objects, pictures and text.

#include <cmath>

#include "OffscreenFixture.h"
#include "engine/scene/ShapeModel.h"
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

// A red band across the upper part of the view, and a black interface panel low in the middle whose
// edges fall on whole pixels (x 40..140, y 206..306 from the top).
constexpr const char* kBandAndPanel = R"({"name": "World", "children": [
    { "name": "Eye", "tag": "MainCamera", "position": [0, 0, -6], "components": [ {"type": "ViewCamera"} ] },
    { "name": "Band", "position": [0, 1.2, 0], "components": [ {"type": "ShapeModel", "Parts": [
        {"shape": "box", "size": [6, 1, 1], "color": [1, 0, 0, 1], "unlit": true} ]} ] },
    { "name": "Hud", "components": [ {"type": "UiCanvas"} ], "children": [
        { "name": "Panel", "components": [ {"type": "UiRect", "Anchor": [0.5, 0.2], "Size": [600, 600]},
                                           {"type": "ImageWidget", "Color": [0, 0, 0, 1]} ] } ] } ] })";

TEST_F(SceneRenderTest, ACoarserViewIsStretchedUprightOverTheFrameAndTheInterfaceStaysSharp) {
    Build(kBandAndPanel);
    auto& presentation = World().GetService<engine::PresentationSystem>();
    const Image full = Render();
    presentation.SetRenderScale(0.25f);
    const Image coarse = Render();
    presentation.SetRenderScale(1.0f);
    EXPECT_EQ(scene_test::Difference(Render().Pixel(90, 104), full.Pixel(90, 104)), 0) << "back to full size";

    // The same picture, only blurrier: upright (the band still at the top) and covering the frame.
    double difference = 0.0;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x)
            difference += std::abs(Luma(full.Pixel(x, y)) - Luma(coarse.Pixel(x, y)));
    }
    EXPECT_LT(difference / (kWidth * kHeight), 12.0);
    for (const Image* image : {&full, &coarse}) {
        const engine::Rgba8 band = image->Pixel(90, 104);
        EXPECT_GT(band.r, 200);
        EXPECT_LT(band.g, 60);
    }
    // ...and coarser: the band's edges are smeared over more rows.
    auto smearedRows = [](const Image& image) {
        int rows = 0;
        for (int y = 60; y < 150; ++y) {
            const engine::Rgba8 p = image.Pixel(90, y);
            rows += std::abs(int(p.r) - int(p.b)) > 20 && (p.g > 15 || p.b > 15) && p.r < 245 ? 1 : 0;
        }
        return rows;
    };
    EXPECT_GT(smearedRows(coarse), smearedRows(full) + 2);
    // The panel's edge is as sharp as at full size: its first column is wholly black, the sky
    // just outside wholly not.
    for (const Image* image : {&full, &coarse}) {
        EXPECT_LT(scene_test::Difference(image->Pixel(40, 256), engine::Rgba8{0, 0, 0, 255}), 8);
        EXPECT_GT(Luma(image->Pixel(39, 256)), 60.0f);
    }
}

// The same ball near the camera and far down the view: far, it is drawn with fewer triangles, and the
// picture of the near one is no coarser for it.
TEST_F(SceneRenderTest, AFarRoundPartIsDrawnWithFewerTriangles) {
    engine::SceneObject* world = Build(R"({"name": "World", "children": [
        { "name": "Eye", "tag": "MainCamera", "components": [ {"type": "ViewCamera", "Far": 5000} ] },
        { "name": "Ball", "position": [0, 0, 4], "components": [ {"type": "ShapeModel", "Parts": [
            {"shape": "sphere", "radius": 1, "segments": 24, "rings": 16, "color": [1, 0, 0, 1]} ]} ] } ] })");
    auto& presentation = World().GetService<engine::PresentationSystem>();
    Render();
    const int near = presentation.LastStats().triangles;
    EXPECT_EQ(near, 24 * 30) << "close by, every triangle of the sphere";
    world->FindChild("Ball")->SetLocalPosition(engine::Vec3(0, 0, 1500));
    Render();
    const int far = presentation.LastStats().triangles;
    EXPECT_GT(far, 0) << "still drawn";
    EXPECT_LE(far, near / 4);
}

}  // namespace

namespace {

// A glider close up, from behind and above, from below and from the side: drawn as one mesh
// without its hidden faces, it looks as it does drawn part by part, in one draw and with far
// fewer triangles; faded, it is drawn part by part again.
TEST_F(SceneRenderTest, AGliderDrawnAsOneMeshLooksAsItsPartsDo) {
    engine::SceneObject* world = Build(R"({"name": "World", "children": [
        { "name": "Sun", "rotation": [50, 30, 0], "components": [ {"type": "SunLight"} ] },
        { "name": "Eye", "tag": "MainCamera", "components": [ {"type": "ViewCamera"} ] },
        { "name": "Glider", "template": "Glider/Skins/Skin5", "position": [0, 0, 0] } ] })");
    engine::SceneObject* eye = world->FindChild("Eye");
    auto* model = world->FindChild("Glider")->Get<engine::ShapeModel>();
    ASSERT_NE(model, nullptr);
    ASSERT_TRUE(model->OneMesh()) << "the skins are drawn as one mesh";
    auto& presentation = World().GetService<engine::PresentationSystem>();
    const struct {
        engine::Vec3 position, angles;
    } views[] = {{{0, 3.5f, -6}, {20, 0, 0}}, {{0, -4, -4}, {-50, 0, 0}}, {{7, 0.5f, 0}, {0, -90, 0}}};
    for (const auto& view : views) {
        eye->SetLocalPosition(view.position);
        eye->SetLocalEulerAngles(view.angles);
        model->SetOneMesh(true);
        const Image whole = Render();
        const engine::PresentationSystem::Stats one = presentation.LastStats();
        model->SetOneMesh(false);
        const Image parts = Render();
        const engine::PresentationSystem::Stats byParts = presentation.LastStats();
        int differing = 0, drawn = 0;
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                differing += scene_test::Difference(whole.Pixel(x, y), parts.Pixel(x, y)) > 24 ? 1 : 0;
                drawn += scene_test::Difference(parts.Pixel(x, y), parts.Pixel(0, 0)) > 24 ? 1 : 0;
            }
        }
        EXPECT_GT(drawn, kWidth * kHeight / 20) << "the glider fills the view";
        EXPECT_LE(differing, drawn / 200) << "from " << view.position.x << ", " << view.position.y;
        EXPECT_EQ(one.drawCalls, 1);
        EXPECT_GT(byParts.drawCalls, 5);
        EXPECT_LT(one.triangles, byParts.triangles * 2 / 3);
    }
    model->SetOneMesh(true);
    model->SetAlpha(0.5f);
    Render();
    EXPECT_GT(presentation.LastStats().drawCalls, 5) << "see-through, the parts are drawn one by one";
}

}  // namespace

namespace {

// Presenting a frame behind, each end of frame shows the frame before's view and interface; the
// first shows itself.
TEST_F(SceneRenderTest, AFrameBehindTheScreenShowsTheFrameBefore) {
    engine::SceneObject* world = Build(R"({"name": "World", "children": [
        { "name": "Eye", "tag": "MainCamera", "position": [0, 0, -6], "components": [ {"type": "ViewCamera"} ] },
        { "name": "Box", "components": [ {"type": "ShapeModel", "Parts": [
            {"name": "box", "shape": "box", "size": [3, 3, 3], "color": [1, 0, 0, 1], "unlit": true} ]} ] } ] })");
    auto& presentation = World().GetService<engine::PresentationSystem>();
    engine::OffscreenContext* target = context_.get();
    presentation.PresentEachFrame([target] {
        target->Bind();
        return engine::Viewport{target->Width(), target->Height()};
    });
    presentation.SetPresentAFrameBehind(true);
    auto* box = world->FindChild("Box")->Get<engine::ShapeModel>()->FindPart("box");
    const auto centre = [&] {
        Play(1);
        return context_->ReadPixels().Pixel(kWidth / 2, kHeight / 2);
    };
    EXPECT_GT(centre().r, 200) << "the first frame shows itself";
    box->color = engine::Color{0, 0, 1, 1};
    EXPECT_GT(centre().r, 200) << "the frame before, still red";
    EXPECT_GT(centre().b, 200) << "now the blue one";
    presentation.SetPresentAFrameBehind(false);
    box->color = engine::Color{0, 1, 0, 1};
    EXPECT_GT(centre().g, 200) << "each frame shows itself again";
    presentation.StopPresenting();
}

}  // namespace
