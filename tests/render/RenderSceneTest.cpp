#include <gtest/gtest.h>

#include <ostream>

#include <cmath>
#include <string>

#include "OffscreenTestBase.h"
#include "engine/render/GlHeaders.h"
#include "engine/render/Mesh.h"

namespace engine::test {
namespace {

// The channels fall in the order red, green, blue. LitBoxTest relies on that order to tell the box
// from sky and ground, so a new colour must keep it.
constexpr Color kOrange{0.9f, 0.5f, 0.2f, 1.0f};
// Green is twice blue here, which is what the sky test checks at the bottom of the screen to know
// it hit the ground.
constexpr Color kGrass{0.35f, 0.6f, 0.3f, 1.0f};

class RenderSceneTest : public OffscreenTestBase {
protected:
    // The plane is 200 by 200 around the origin, so it reaches 100 units each way. It is marked as
    // not casting, which leaves only the boxes in the shadowCasters counts that tests compare.
    static DrawItem Ground() {
        DrawItem ground = Item(MeshDesc::Plane(200.0f, 200.0f), Vec3(0.0f), kGrass);
        ground.castsShadow = false;
        return ground;
    }
    // Projects the world point with the camera and View() that drew the image, then reads that
    // pixel. It returns a value, so it can use only EXPECT and not ASSERT: a bad point is reported
    // as a failure but the read still follows.
    static Rgba8 PixelAt(const Image& image, const Camera& camera, const Vec3& world) {
        Vec3 s;
        EXPECT_TRUE(camera.WorldToScreen(world, View(), &s));
        // A point off screen would read as black in every image and prove nothing.
        EXPECT_TRUE(s.x >= 0 && s.x < kWidth && s.y >= 0 && s.y < kHeight)
            << "off screen: " << s.x << "," << s.y;
        // The cast drops the fraction, so x = 12.7 reads column 12. The range check above keeps
        // the column below kWidth.
        return image.Pixel(static_cast<int>(s.x), RowFromTop(s.y, image.Height()));
    }
};

// Fraction t along the horizon->zenith colour segment that best explains `c`, and how far off it is.
void OnSkyGradient(const Rgba8& c, const Color& horizon, const Color& zenith, float* t, float* offBy) {
    // Projects the colour onto the line from horizon to zenith. With horizon (0.75, 0.85, 0.95)
    // and zenith (0.15, 0.35, 0.85), the colour (0.45, 0.6, 0.9) gives 0.31 / 0.62, so t is 0.5
    // and offBy is 0. The two end colours must differ, or the division is by zero.
    const Vec3 h(horizon.r, horizon.g, horizon.b);
    const Vec3 z(zenith.r, zenith.g, zenith.b);
    // Pixel bytes are scaled to 0..1 so they compare directly with the Color channels.
    const Vec3 p(c.r / 255.0f, c.g / 255.0f, c.b / 255.0f);
    *t = Clamp(glm::dot(p - h, z - h) / glm::dot(z - h, z - h), 0.0f, 1.0f);
    *offBy = glm::length(p - (h + (z - h) * *t));
}

// One palette and camera pitch. The two colours have to be clearly apart, because positions in the
// sky are measured along the segment between them.
struct SkyCase {
    const char* name;
    Color zenith;
    Color horizon;
    float pitchUpDegrees;
    float minTopFraction;  // how far toward the zenith colour the top row must be
};

// Lets failure messages name the case instead of dumping its bytes.
void PrintTo(const SkyCase& c, std::ostream* os) {
    *os << c.name;
}

// The first base brings the scene helpers and the second brings GetParam, so one test body runs
// once per palette.
class SkyGradientTest : public RenderSceneTest, public ::testing::WithParamInterface<SkyCase> {};

// Measures how far toward the zenith colour the sky is at the top row and again just above the
// horizon, and requires a clear drop between the two. Checking the distance from the gradient as
// well keeps an unrelated colour from passing through its projection alone.
TEST_P(SkyGradientTest, TopOfTheScreenShowsTheSkyTowardItsZenithColour) {
    const SkyCase& c = GetParam();
    RenderEnvironment env = PlainEnvironment();
    env.sky.zenithColor = c.zenith;
    env.sky.horizonColor = c.horizon;
    Camera camera;
    camera.position = Vec3(0.0f, 4.0f, -10.0f);
    camera.rotation = QuatFromEuler(Vec3(-c.pitchUpDegrees, 0.0f, 0.0f));  // negative pitch is nose up
    const Image image = RenderToImage(camera, env, {Ground()});

    // Both start at values that would fail the checks below; OnSkyGradient overwrites them on each
    // call.
    float topT = 0.0f, offBy = 1.0f;
    // Samples near both edges and in the middle, so a gradient that is right only at the centre
    // fails. After the loop topT holds the value of the right-hand column, and that is the one
    // compared with lowT.
    for (int x : {5, kWidth / 2, kWidth - 5}) {
        OnSkyGradient(image.Pixel(x, 0), c.horizon, c.zenith, &topT, &offBy);
        // On the 0..1 scale 0.03 is a little under 8 steps of 255, enough for rounding but not for
        // a different hue.
        EXPECT_LT(offBy, 0.03f) << "top row at x=" << x << " is not a sky colour";
        EXPECT_GE(topT, c.minTopFraction) << "top row at x=" << x;
    }
    // Lower in the sky (just above the horizon) the colour is nearer the horizon colour.
    Vec3 horizon;
    // The direction rises 0.02 per unit forward, about 1.1 degrees above level, so the point sits
    // just over the horizon whatever the camera height. The row read next comes from this
    // projection, hence ASSERT.
    ASSERT_TRUE(camera.WorldToScreen(camera.position + Vec3(0.0f, 0.02f, 1.0f) * 1000.0f, View(), &horizon));
    float lowT = 1.0f;
    // Rows count downward, so subtracting 3 moves three rows up, away from the ground's edge.
    OnSkyGradient(image.Pixel(kWidth / 2, RowFromTop(horizon.y, kHeight) - 3), c.horizon, c.zenith, &lowT,
                  &offBy);
    EXPECT_LT(offBy, 0.03f);
    EXPECT_LT(lowT, topT - 0.2f);
    // And the ground plane covers the bottom of the screen, not sky.
    const Rgba8 bottom = image.Pixel(kWidth / 2, kHeight - 2);
    EXPECT_GT(bottom.g, bottom.b);
}

INSTANTIATE_TEST_SUITE_P(
    Palettes, SkyGradientTest,
    ::testing::Values(SkyCase{"DayLevel", {0.15f, 0.35f, 0.85f, 1}, {0.75f, 0.85f, 0.95f, 1}, 10.0f, 0.45f},
                      SkyCase{
                          "DayLookingUp", {0.15f, 0.35f, 0.85f, 1}, {0.75f, 0.85f, 0.95f, 1}, 25.0f, 0.75f},
                      SkyCase{"Sunset", {0.25f, 0.2f, 0.5f, 1}, {1.0f, 0.6f, 0.3f, 1}, 25.0f, 0.75f}),
    [](const ::testing::TestParamInfo<SkyCase>& info) { return std::string(info.param.name); });

struct LightCase {
    const char* name;
    // The way the light travels, not the way to its source: a negative x lights the faces that
    // look toward +x.
    Vec3 lightDirection;
    // Right and left are meant as seen on the screen; the test confirms that the face on the +x
    // side lands there.
    bool rightFaceBrighter;
};

// Lets failure messages name the case instead of dumping its bytes.
void PrintTo(const LightCase& c, std::ostream* os) {
    *os << c.name;
}

class LitBoxTest : public RenderSceneTest, public ::testing::WithParamInterface<LightCase> {};

// Shows two neighbouring sides of one box in a single image and compares their brightness, so the
// result does not depend on the absolute light level, only on which side the light strikes.
TEST_P(LitBoxTest, FaceTowardTheLightIsBrighter) {
    RenderEnvironment env = PlainEnvironment();
    env.light.direction = GetParam().lightDirection;
    env.shadows.enabled = true;
    const Camera camera = CameraLookingAt(Vec3(0.0f, 1.0f, 0.0f));
    // Turned 45 degrees so two side faces face the camera: normals (+-0.707, 0, -0.707).
    const std::vector<DrawItem> items = {
        Ground(), Item(MeshDesc::Box(Vec3(2.0f)), Vec3(0, 1, 0), kOrange, Vec3(0.0f, 45.0f, 0.0f))};
    const Image image = RenderToImage(camera, env, items);
    const float s = std::sqrt(0.5f);
    // The box is 2 wide, so a face centre lies 1 unit from the box centre along its normal. Going
    // 0.9 along it gives about (0.64, 1, -0.64), just inside the surface, which projects well
    // within the face and away from its edges.
    const Vec3 rightFace = Vec3(0, 1, 0) + Vec3(s, 0, -s) * 0.9f;
    const Vec3 leftFace = Vec3(0, 1, 0) + Vec3(-s, 0, -s) * 0.9f;
    Vec3 rightScreen, leftScreen;
    ASSERT_TRUE(camera.WorldToScreen(rightFace, View(), &rightScreen));
    ASSERT_TRUE(camera.WorldToScreen(leftFace, View(), &leftScreen));
    // Ties the names to the picture: if the faces swapped sides, the brightness comparison below
    // would be testing the wrong one.
    EXPECT_GT(rightScreen.x, kWidth / 2.0f);
    EXPECT_LT(leftScreen.x, kWidth / 2.0f);
    const Rgba8 right = PixelAt(image, camera, rightFace);
    const Rgba8 left = PixelAt(image, camera, leftFace);
    // Both are the orange box, not sky or ground.
    for (const Rgba8& p : {right, left}) {
        EXPECT_GT(p.r, p.g);
        EXPECT_GT(p.g, p.b);
    }
    // Picks the pair by the case's flag, so the one comparison serves lights from either side.
    const float lit = GetParam().rightFaceBrighter ? Luma(right) : Luma(left);
    const float dark = GetParam().rightFaceBrighter ? Luma(left) : Luma(right);
    EXPECT_GT(lit, dark + 40.0f) << "lit " << lit << " dark " << dark;
}

// A face is lit when its normal points against the light direction. For FromFrontRight the right
// face gives 0.6 * 0.707 + 0.3 * 0.707 = 0.64, while the left gives -0.42 + 0.21 = -0.21 and is
// turned away. A new case needs one side lit and the other clearly darker.
INSTANTIATE_TEST_SUITE_P(Lights, LitBoxTest,
                         ::testing::Values(LightCase{"FromPlusX", Vec3(-1.0f, -0.5f, 0.0f), true},
                                           LightCase{"FromMinusX", Vec3(1.0f, -0.5f, 0.0f), false},
                                           LightCase{"FromFrontRight", Vec3(-0.6f, -0.5f, 0.3f), true}),
                         [](const ::testing::TestParamInfo<LightCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(RenderSceneTest, PlusXAppearsOnTheRightAndPlusYAtTheTop) {
    // Checked from the picture alone (not through Camera's own projection): the renderer must not
    // mirror the left-handed world.
    RenderEnvironment env = PlainEnvironment();
    // With the sky off and a black clear colour, the cubes are the only things that can pass the
    // strong-colour tests in the scan below.
    env.sky.enabled = false;
    env.clearColor = Color{0.0f, 0.0f, 0.0f, 1.0f};
    const Camera camera = CameraLookingAt(Vec3(0.0f, 4.0f, 10.0f));
    const Color red{1, 0, 0, 1}, blue{0, 0, 1, 1}, green{0, 1, 0, 1};
    const MeshDesc cube = MeshDesc::Box(Vec3(1.0f));
    const Image image = RenderToImage(
        camera, env,
        {Item(cube, Vec3(3, 4, 0), red, Vec3(0.0f), true), Item(cube, Vec3(-3, 4, 0), blue, Vec3(0.0f), true),
         Item(cube, Vec3(0, 7, 0), green, Vec3(0.0f), true)});
    // Sums of the pixel positions of one colour; dividing by count gives the centre of that cube
    // in the picture.
    struct Found {
        double x = 0, y = 0;
        int count = 0;
    };
    Found r, b, g;
    for (int y = 0; y < image.Height(); ++y) {
        for (int x = 0; x < image.Width(); ++x) {
            const Rgba8 p = image.Pixel(x, y);
            // A pixel counts only when one channel is strong and the other two are weak, so
            // blended or background pixels belong to no cube.
            Found* f = p.r > 200 && p.g < 50 && p.b < 50   ? &r
                       : p.b > 200 && p.r < 50 && p.g < 50 ? &b
                       : p.g > 200 && p.r < 50 && p.b < 50 ? &g
                                                           : nullptr;
            if (!f)
                continue;
            f->x += x;
            f->y += y;
            ++f->count;
        }
    }
    // These must stay ahead of the averages: they stop the test when a cube is missing, which
    // would otherwise divide by zero.
    ASSERT_GT(r.count, 50);
    ASSERT_GT(b.count, 50);
    ASSERT_GT(g.count, 50);
    EXPECT_GT(r.x / r.count, kWidth * 0.6);   // +x: right
    EXPECT_LT(b.x / b.count, kWidth * 0.4);   // -x: left
    EXPECT_LT(g.y / g.count, kHeight * 0.4);  // +y: upper part (rows count from the top)
    // The green cube sits at x = 0, so its average column must be the middle of the screen. This
    // catches a sideways offset that the looser left and right limits would let through.
    EXPECT_NEAR(g.x / g.count, kWidth * 0.5, 2.0);
}

// Renders the same scene with shadows off and on, then compares one ground point inside the
// expected shadow and one outside it.
TEST_F(RenderSceneTest, ShadowsDarkenTheGroundUnderABoxOnlyWhenEnabled) {
    RenderEnvironment env = PlainEnvironment();
    env.light.direction = Vec3(-0.3f, -1.0f, 0.2f);
    const Camera camera = CameraLookingAt(Vec3(0.0f, 1.0f, 0.0f));
    const Vec3 boxCenter(0.0f, 3.0f, 0.0f);
    const std::vector<DrawItem> items = {Ground(), Item(MeshDesc::Box(Vec3(2.0f)), boxCenter, kOrange)};
    // Where the light ray through the box centre meets the ground.
    const Vec3 d = glm::normalize(env.light.direction);
    // Follows the light until it has dropped by the box's height. From height 3 the direction
    // (-0.3, -1, 0.2) moves x by -0.9 and z by 0.6, so the spot is (-0.9, 0, 0.6). The light must
    // point downward, or the division gives no point ahead of the box.
    const Vec3 shadowSpot = boxCenter + d * (boxCenter.y / -d.y);
    // The box spans heights 2 to 4, so its shadow covers about x -2.2 to 0.4 and z -0.6 to 1.8.
    // This point is well clear of it.
    const Vec3 openGround(2.5f, 0.0f, 4.0f);

    env.shadows.enabled = false;
    const Image without = RenderToImage(camera, env, items);
    env.shadows.enabled = true;
    const Image with = RenderToImage(camera, env, items);

    const float underWithout = Luma(PixelAt(without, camera, shadowSpot));
    const float underWith = Luma(PixelAt(with, camera, shadowSpot));
    EXPECT_LT(underWith, underWithout - 30.0f) << "shadow missing";
    EXPECT_LE(std::fabs(Luma(PixelAt(with, camera, openGround)) - Luma(PixelAt(without, camera, openGround))),
              2.0f)
        << "shadowing leaks onto open ground";
    // Valid here because the render with shadows on was the last one; swapping the two renders
    // would read the other frame's numbers.
    EXPECT_EQ(Render().LastFrameStats().shadowCasters, 1);  // the ground does not cast
}

// A frame behind, a frame is lit with the shadow map the frame before drew: a box that moved casts
// where it was for one frame, then where it is; a frame with no map before it uses its own.
TEST_F(RenderSceneTest, AFrameBehindTheShadowIsWhereTheCasterWasTheFrameBefore) {
    RenderEnvironment env = PlainEnvironment();
    env.shadows.enabled = true;
    env.light.direction = Vec3(0.0f, -1.0f, 0.0f);
    const Camera camera = CameraLookingAt(Vec3(0.0f, 0.0f, 0.0f));
    const Vec3 here(-2.0f, 2.0f, 0.0f), there(2.0f, 2.0f, 0.0f);
    const auto boxAt = [&](const Vec3& at) {
        return std::vector<DrawItem>{Ground(), Item(MeshDesc::Box(Vec3(1.0f)), at, kOrange)};
    };
    const auto shaded = [&](const Image& image, const Vec3& at) {
        const Vec3 ground(at.x, 0.0f, at.z - 0.3f);  // under the box, seen beneath it
        return Luma(PixelAt(image, camera, ground)) <
               Luma(PixelAt(image, camera, Vec3(0.0f, 0.0f, -0.3f))) - 20.0f;
    };
    Render().SetShadowsAFrameBehind(true);
    const Image first = RenderToImage(camera, env, boxAt(here));
    EXPECT_TRUE(shaded(first, here)) << "the first frame is lit with its own map";
    const Image moved = RenderToImage(camera, env, boxAt(there));
    EXPECT_TRUE(shaded(moved, here)) << "the map from the frame before";
    EXPECT_FALSE(shaded(moved, there));
    const Image after = RenderToImage(camera, env, boxAt(there));
    EXPECT_TRUE(shaded(after, there));
    EXPECT_FALSE(shaded(after, here));
    // The light turned: the last map shows nothing of this frame's shadows, so the frame uses its own.
    env.light.direction = Vec3(0.01f, -1.0f, 0.0f);
    EXPECT_TRUE(shaded(RenderToImage(camera, env, boxAt(here)), here));
    Render().SetShadowsAFrameBehind(false);
    EXPECT_TRUE(shaded(RenderToImage(camera, env, boxAt(there)), there)) << "each frame with its own map";
}

// Compares each point with itself before and after the spot light is switched on, so the weak main
// light cancels out of both checks.
TEST_F(RenderSceneTest, SpotLightBrightensOnlyInsideItsCone) {
    RenderEnvironment env = PlainEnvironment();
    // A dim main light leaves the ground far enough below full brightness for the gain of 40 to
    // show.
    env.light.intensity = 0.2f;
    const Camera camera = CameraLookingAt(Vec3(0.0f, 0.0f, 5.0f));
    const Vec3 lit(-2.0f, 0.0f, 5.0f);
    const Vec3 outside(4.0f, 0.0f, 5.0f);
    const Image off = RenderToImage(camera, env, {Ground()});
    env.spot.enabled = true;
    // Straight above the lit point at height 4 and aimed down, so the cone's circle is centred on
    // that point. The outside point is 6 units away, well past the 1.46 radius.
    env.spot.position = lit + Vec3(0.0f, 4.0f, 0.0f);
    env.spot.direction = Vec3(0.0f, -1.0f, 0.0f);
    env.spot.angleDegrees = 40.0f;  // radius at the ground: 4 * tan(20 deg) = 1.46
    env.spot.range = 10.0f;
    env.spot.color = Color{1.0f, 0.9f, 0.7f, 1.0f};
    env.spot.intensity = 2.0f;
    const Image on = RenderToImage(camera, env, {Ground()});
    EXPECT_GT(Luma(PixelAt(on, camera, lit)), Luma(PixelAt(off, camera, lit)) + 40.0f);
    EXPECT_LE(std::fabs(Luma(PixelAt(on, camera, outside)) - Luma(PixelAt(off, camera, outside))), 1.0f);
}

struct FogCase {
    const char* name;
    float boxDistance;  // from the camera to the box centre
    // Distances from the camera where fog begins and where it is complete. The test divides by
    // their difference, so end must be greater than start.
    float start, end;
};

// Lets failure messages name the case instead of dumping its bytes.
void PrintTo(const FogCase& c, std::ostream* os) {
    *os << c.name;
}

class FogTest : public RenderSceneTest, public ::testing::WithParamInterface<FogCase> {};

// Renders the box without fog first, to show that the centre pixel really is the box in its exact
// colour, and then checks the fogged pixel against a blend worked out here.
TEST_P(FogTest, BlendsTowardFogColourByDistance) {
    const FogCase& c = GetParam();
    RenderEnvironment env = PlainEnvironment();
    env.sky.enabled = false;
    const Camera camera = CameraLookingAt(Vec3(0.0f, 4.0f, 100.0f));
    const Color boxColor{0.9f, 0.1f, 0.1f, 1.0f};
    // The box is placed straight along +z from the camera, so the centre pixel shows it only while
    // the camera looks level along that axis.
    const Vec3 center = camera.position + Vec3(0.0f, 0.0f, c.boxDistance);
    // The last argument makes the box unlit, so its pixel depends on the base colour and the fog
    // alone.
    const std::vector<DrawItem> items = {Item(MeshDesc::Box(Vec3(2.0f)), center, boxColor, Vec3(0.0f), true)};
    env.fog.enabled = false;
    const Image clear = RenderToImage(camera, env, items);
    env.fog.enabled = true;
    env.fog.color = Color{0.6f, 0.7f, 0.8f, 1.0f};
    env.fog.start = c.start;
    env.fog.end = c.end;
    const Image fogged = RenderToImage(camera, env, items);

    const int cx = kWidth / 2, cy = kHeight / 2;
    EXPECT_LE(ChannelDistance(clear.Pixel(cx, cy), ToRgba8(boxColor)), 1) << "unlit box without fog is exact";
    // The visible face is 1 unit in front of the centre.
    const float f = Clamp((c.boxDistance - 1.0f - c.start) / (c.end - c.start), 0.0f, 1.0f);
    const Color expected{boxColor.r + (env.fog.color.r - boxColor.r) * f,
                         boxColor.g + (env.fog.color.g - boxColor.g) * f,
                         boxColor.b + (env.fog.color.b - boxColor.b) * f, 1.0f};
    EXPECT_LE(ChannelDistance(fogged.Pixel(cx, cy), ToRgba8(expected)), 3)
        << "fog fraction " << f << " got r=" << int(fogged.Pixel(cx, cy).r);
}

// The cases cover both clamped ends and the blend between them; ShortRange, at (19 - 5) / 35 =
// 0.4, uses another start and end so that fixed limits could not pass.
INSTANTIATE_TEST_SUITE_P(
    Distances, FogTest,
    ::testing::Values(FogCase{"BeforeStart", 8.0f, 10.0f, 100.0f}, FogCase{"Quarter", 33.5f, 10.0f, 100.0f},
                      FogCase{"Far", 80.0f, 10.0f, 100.0f}, FogCase{"BeyondEnd", 150.0f, 10.0f, 100.0f},
                      FogCase{"ShortRange", 20.0f, 5.0f, 40.0f}),
    [](const ::testing::TestParamInfo<FogCase>& info) { return std::string(info.param.name); });

// Renders a sky with nothing in front of it. The camera stays the same and only the sky's rotation
// and clouds vary, so movement in the picture comes from the rotation.
class SkyRotationTest : public RenderSceneTest {
protected:
    static RenderEnvironment SkyEnvironment(float rotation, bool clouds) {
        RenderEnvironment env = PlainEnvironment();
        // The sun stands opposite this direction, at (0, 0.35, 1), which is about 19 degrees above
        // the horizon and straight ahead.
        env.light.direction = Vec3(0.0f, -0.35f, -1.0f);  // sun ahead of a camera looking +z
        env.sky.sunVisible = true;
        env.sky.sunSizeDegrees = 6.0f;
        // Clouds give the picture detail that changes as the sky turns. The sun tests leave them
        // out so that the disc is the bright area SunColumn looks for.
        env.sky.cloudCover = clouds ? 0.6f : 0.0f;
        env.sky.cloudColor = Color{0.9f, 0.9f, 0.9f, 1.0f};
        env.sky.rotationDegrees = rotation;
        return env;
    }
    static Camera Level() { return CameraLookingAt(Vec3(0.0f, 8.0f, 10.0f)); }
    // Centre of the pixels that are as bright as the sun disc; x < 0 when there are none.
    static float SunColumn(const Image& image) {
        double sum = 0;
        int count = 0;
        for (int y = 0; y < image.Height(); ++y) {
            for (int x = 0; x < image.Width(); ++x) {
                const Rgba8 p = image.Pixel(x, y);
                // Red and green alone decide, so a disc with a warm tint and less blue still
                // counts.
                if (p.r >= 250 && p.g >= 245) {
                    sum += x;
                    ++count;
                }
            }
        }
        // Needs at least 21 bright pixels, so a few stray ones are not taken for the sun. Callers
        // must rule out the -1 before they compare columns.
        return count > 20 ? static_cast<float>(sum / count) : -1.0f;
    }
};

// Compares a quarter turn and a full turn with the unturned sky, pixel by pixel. The first must
// change a good part of the picture and the second almost nothing.
TEST_F(SkyRotationTest, RotationChangesTheImageAndAFullTurnRestoresIt) {
    const Image base = RenderToImage(Level(), SkyEnvironment(0.0f, true), {});
    const Image turned = RenderToImage(Level(), SkyEnvironment(90.0f, true), {});
    const Image fullTurn = RenderToImage(Level(), SkyEnvironment(360.0f, true), {});
    int changed = 0;
    int fullTurnDiff = 0;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            // Small differences are ignored here, so the count reflects real movement of clouds
            // and sun.
            if (ChannelDistance(base.Pixel(x, y), turned.Pixel(x, y)) > 8)
                ++changed;
            // Keeps the largest difference instead of a count, so even one wrong pixel, such as a
            // seam, shows up after the full turn.
            fullTurnDiff = std::max(fullTurnDiff, ChannelDistance(base.Pixel(x, y), fullTurn.Pixel(x, y)));
        }
    }
    EXPECT_GT(changed, kWidth * kHeight / 10) << "the sky barely changed when turned";
    EXPECT_LE(fullTurnDiff, 3);
}

TEST_F(SkyRotationTest, SunMovesRightAsTheSkyTurnsPositive) {
    const float at0 = SunColumn(RenderToImage(Level(), SkyEnvironment(0.0f, false), {}));
    const float at10 = SunColumn(RenderToImage(Level(), SkyEnvironment(10.0f, false), {}));
    const float atMinus10 = SunColumn(RenderToImage(Level(), SkyEnvironment(-10.0f, false), {}));
    ASSERT_GE(at0, 0.0f) << "sun disc not visible";
    EXPECT_NEAR(at0, kWidth / 2.0f, 2.0f);  // at rotation 0 it sits opposite the light direction
    // Both checks must come before the comparisons: a missing sun gives -1, which would satisfy
    // the less-than test for the -10 turn without any disc on screen.
    ASSERT_GE(at10, 0.0f);
    ASSERT_GE(atMinus10, 0.0f);
    EXPECT_GT(at10, at0 + 20.0f);
    EXPECT_LT(atMinus10, at0 - 20.0f);
}

// Stacks three boxes in front of the centre pixel so that the final colour reveals the order in
// which they were blended.
TEST_F(RenderSceneTest, SeeThroughItemsBlendFarToNearOverOpaqueOnes) {
    RenderEnvironment env = PlainEnvironment();
    env.sky.enabled = false;
    const Camera camera = CameraLookingAt(Vec3(0.0f, 4.0f, 10.0f));
    DrawItem back = Item(MeshDesc::Box(Vec3(6.0f)), Vec3(0, 4, 10), Color{0, 0, 1, 1}, Vec3(0.0f), true);
    DrawItem nearRed = Item(MeshDesc::Box(Vec3(2.0f)), Vec3(0, 4, 0), Color{1, 0, 0, 1}, Vec3(0.0f), true);
    DrawItem farGreen = Item(MeshDesc::Box(Vec3(2.0f)), Vec3(0, 4, 4), Color{0, 1, 0, 1}, Vec3(0.0f), true);
    // The two boxes become see-through by different routes, one by the material's alpha and one by
    // the alpha of its base colour. Both have to take part in the far-to-near sorting.
    nearRed.material.alpha = 0.5f;
    farGreen.material.baseColor.a = 0.5f;
    // Listed near to far and before the opaque box on purpose: the renderer must reorder them.
    const Image image = RenderToImage(camera, env, {nearRed, farGreen, back});
    const Rgba8 p = image.Pixel(kWidth / 2, kHeight / 2);
    // blue, then half green over it, then half red over that.
    EXPECT_NEAR(p.r, 128, 3);
    // Blue (0, 0, 1) becomes (0, 0.5, 0.5) under half green and then (0.5, 0.25, 0.25) under half
    // red, which is 128, 64, 64. With the two swapped, red would be 64 and green 128, so the wrong
    // order fails.
    EXPECT_NEAR(p.g, 64, 3);
    EXPECT_NEAR(p.b, 64, 3);
    EXPECT_EQ(p.a, 255) << "blending must not punch holes in the frame's alpha";
}

struct CullCase {
    const char* name;
    float mirrorX;  // -1 mirrors the item
    float cameraY;  // above (+) or below (-) the plane
    bool expectVisible;
};

// Lets failure messages name the case instead of dumping its bytes.
void PrintTo(const CullCase& c, std::ostream* os) {
    *os << c.name;
}

class FaceCullingTest : public RenderSceneTest, public ::testing::WithParamInterface<CullCase> {};

// A plane is one-sided: seen from its back it must vanish, and a mirroring world matrix must not
// flip which side that is.
TEST_P(FaceCullingTest, OneSidedPlaneShowsOnlyItsFront) {
    const CullCase& c = GetParam();
    RenderEnvironment env = PlainEnvironment();
    env.sky.enabled = false;
    env.clearColor = Color{0, 0, 0, 1};
    // The second argument is the camera position. Aiming at the plane's centre puts either the
    // plane or the black background at the centre pixel.
    const Camera camera = CameraLookingAt(Vec3(0.0f), Vec3(0.0f, c.cameraY, -6.0f));
    DrawItem plane = Item(MeshDesc::Plane(4.0f, 4.0f), Vec3(0.0f), Color{1, 1, 0, 1}, Vec3(0.0f), true);
    // Multiplying on the right scales in the plane's own space, before it is placed. A factor of
    // -1 reverses the winding of its triangles on screen, so culling by winding alone would hide
    // the front and show the back.
    plane.world = plane.world * glm::scale(Mat4(1.0f), Vec3(c.mirrorX, 1.0f, 1.0f));
    const Image image = RenderToImage(camera, env, {plane});
    const Rgba8 p = image.Pixel(kWidth / 2, kHeight / 2);
    // The plane is yellow and the background black, so red and green must both be strong for it to
    // count as visible.
    EXPECT_EQ(p.r > 250 && p.g > 250, c.expectVisible) << "centre pixel r=" << int(p.r) << " g=" << int(p.g);
}

// The expected result follows the sign of cameraY alone; each height appears plain and mirrored,
// to show that mirroring changes nothing.
INSTANTIATE_TEST_SUITE_P(Cases, FaceCullingTest,
                         ::testing::Values(CullCase{"FrontPlain", 1.0f, 4.0f, true},
                                           CullCase{"BackPlain", 1.0f, -4.0f, false},
                                           CullCase{"FrontMirrored", -1.0f, 4.0f, true},
                                           CullCase{"BackMirrored", -1.0f, -4.0f, false}),
                         [](const ::testing::TestParamInfo<CullCase>& info) {
                             return std::string(info.param.name);
                         });

// Draws one additive and one ordinary billboard side by side with no items in the scene, then
// reads each at its projected position and the gap between them.
TEST_F(RenderSceneTest, BillboardsShowAtTheirPositionAndAddLightWhenAdditive) {
    RenderEnvironment env = PlainEnvironment();
    env.sky.enabled = false;
    env.clearColor = Color{0.1f, 0.1f, 0.1f, 1.0f};
    const Camera camera = CameraLookingAt(Vec3(0.0f, 4.0f, 10.0f));
    Billboard glow;
    glow.position = Vec3(-1.5f, 4.0f, 0.0f);
    glow.size = 1.0f;
    glow.color = Color{1.0f, 0.5f, 0.0f, 1.0f};
    glow.additive = true;
    // Starts as a copy, so the size stays the same and only position, colour and blending differ.
    Billboard puff = glow;
    puff.position = Vec3(1.5f, 4.0f, 0.0f);
    puff.color = Color{0.0f, 0.0f, 1.0f, 1.0f};
    puff.additive = false;
    const Image image = RenderToImage(camera, env, {}, {glow, puff});
    Vec3 g, p;
    ASSERT_TRUE(camera.WorldToScreen(glow.position, View(), &g));
    ASSERT_TRUE(camera.WorldToScreen(puff.position, View(), &p));
    const Rgba8 gp = image.Pixel(static_cast<int>(g.x), RowFromTop(g.y, kHeight));
    const Rgba8 pp = image.Pixel(static_cast<int>(p.x), RowFromTop(p.y, kHeight));
    EXPECT_GT(gp.r, 200);  // background 26 plus the glow
    EXPECT_GT(gp.g, 120);
    EXPECT_GT(pp.b, 200);
    // The puff has no red of its own, so what remains can be at most the background's 26.
    EXPECT_LT(pp.r, 40);
    // The middle is 1.5 units from both billboards, which are 1 unit in size, so it must still
    // show the plain clear colour.
    const Rgba8 between = image.Pixel(kWidth / 2, kHeight / 2);
    EXPECT_LE(ChannelDistance(between, ToRgba8(env.clearColor)), 1);
    EXPECT_EQ(Render().LastFrameStats().billboards, 2);
}

TEST_F(RenderSceneTest, StreakBillboardStretchesAlongItsVector) {
    RenderEnvironment env = PlainEnvironment();
    env.sky.enabled = false;
    env.clearColor = Color{0, 0, 0, 1};
    const Camera camera = CameraLookingAt(Vec3(0.0f, 4.0f, 10.0f));
    Billboard streak;
    streak.position = Vec3(0.0f, 4.0f, 0.0f);
    streak.size = 0.2f;
    streak.stretch = Vec3(0.0f, 4.0f, 0.0f);  // a vertical streak, 4 units long
    streak.additive = true;
    const Image image = RenderToImage(camera, env, {}, {streak});
    // The streak is centred where the camera looks, so the middle column runs along it and the
    // middle row cuts across it. Counting bright pixels on both gives its length and its
    // thickness.
    int tall = 0, wide = 0;
    for (int y = 0; y < kHeight; ++y)
        tall += image.Pixel(kWidth / 2, y).r > 60 ? 1 : 0;
    for (int x = 0; x < kWidth; ++x)
        wide += image.Pixel(x, kHeight / 2).r > 60 ? 1 : 0;
    // The streak is 0.2 by 4 units, a ratio of 20, so asking for 5 leaves room for faded ends and
    // soft edges.
    EXPECT_GT(tall, wide * 5) << "tall " << tall << " wide " << wide;
}

// The item without a mesh comes first in the list, so giving up at it instead of moving on would
// also lose the ground and bring the count to 0.
TEST_F(RenderSceneTest, ItemsWithoutAMeshAreSkipped) {
    RenderEnvironment env = PlainEnvironment();
    DrawItem empty;
    const Image image = RenderToImage(CameraLookingAt(Vec3(0.0f)), env, {empty, Ground()});
    EXPECT_EQ(Render().LastFrameStats().drawnItems, 1);
    EXPECT_FALSE(image.Empty());
}

TEST_F(RenderSceneTest, MeshCacheReusesEqualShapes) {
    MeshCache& cache = Render().Meshes();
    const Mesh* a = cache.Get(MeshDesc::Torus(3.0f, 0.4f));
    const Mesh* b = cache.Get(MeshDesc::Torus(3.0f, 0.4f));
    const Mesh* c = cache.Get(MeshDesc::Torus(3.0f, 0.5f));
    ASSERT_NE(a, nullptr);
    // Compares addresses, not contents: equal descriptions must return the very same mesh, while a
    // change in one dimension must return another.
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
    EXPECT_EQ(a->IndexCount(), 6 * 32 * 12);
    // The outermost point lies at the sum of the two dimensions, 3.0 + 0.4.
    EXPECT_NEAR(a->BoundsMax().x, 3.4f, 1e-4f);
}

// Uses plain GL calls instead of the renderer, so the row order of ReadPixels is checked by
// itself; the other picture tests depend on it.
TEST_F(RenderSceneTest, ReadPixelsPutsTheTopRowFirst) {
    Context().Bind();
    glClearColor(0.0f, 0.0f, 1.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    // glClear honours the scissor box, so the second clear recolours only those rows and leaves
    // the rest blue.
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 0, kWidth, 10);  // GL's bottom 10 rows
    glClearColor(1.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    // The scissor test is state of the GL context; left on, it would clip whatever is cleared or
    // drawn there next.
    glDisable(GL_SCISSOR_TEST);
    const Image image = Context().ReadPixels();
    EXPECT_EQ(image.Pixel(0, kHeight - 1).r, 255);
    EXPECT_EQ(image.Pixel(0, 0).b, 255);
    EXPECT_EQ(image.Pixel(0, 0).r, 0);
}

}  // namespace
}  // namespace engine::test

namespace engine::test {
namespace {

// What the camera cannot see is not drawn, and what lies outside the shadow map's square casts
// nothing; the picture is the same as with everything drawn.
TEST_F(RenderSceneTest, OnlyWhatTheCameraSeesIsDrawnAndOnlyWhatTheShadowSquareHoldsCasts) {
    RenderEnvironment env = PlainEnvironment();
    env.light.direction = Vec3(-0.3f, -1.0f, 0.2f);
    env.shadows.enabled = true;
    // Pins the shadow square to the origin. With a half extent of 3 it spans 6 units, so it holds
    // the middle box and leaves the three added ones out.
    env.shadows.followCamera = false;
    env.shadows.center = Vec3(0.0f);
    env.shadows.halfExtent = 3.0f;
    const Camera camera = CameraLookingAt(Vec3(0.0f, 1.0f, 0.0f));
    const std::vector<DrawItem> seen = {Ground(),
                                        Item(MeshDesc::Box(Vec3(2.0f)), Vec3(0.0f, 3.0f, 0.0f), kOrange)};
    std::vector<DrawItem> all = seen;
    // Behind the camera, far to its side, and one straddling the view's left edge (partly seen).
    all.push_back(Item(MeshDesc::Box(Vec3(2.0f)), camera.position - camera.Forward() * 20.0f, kOrange));
    all.push_back(Item(MeshDesc::Box(Vec3(2.0f)), Vec3(400.0f, 1.0f, 0.0f), kOrange));
    // Half the view's width at distance 1, from the vertical field of view and the aspect ratio.
    // With 60 degrees and an aspect of 1 it would be 0.577, putting the edge 11.5 units to the
    // side at distance 20.
    const float tanHalfWidth = std::tan(glm::radians(camera.verticalFovDegrees) * 0.5f) * View().Aspect();
    const Vec3 leftEdge =
        camera.position + camera.Forward() * 20.0f - camera.Right() * (20.0f * tanHalfWidth);
    // The centre of this box lies exactly on the edge of the view, so half of it is visible.
    // Culling by the centre alone could drop it.
    all.push_back(Item(MeshDesc::Box(Vec3(2.0f)), leftEdge, kOrange));

    const Image picture = RenderToImage(camera, env, all);
    // Copied before the reference render below, which produces statistics of its own.
    const Renderer::FrameStats stats = Render().LastFrameStats();
    EXPECT_EQ(stats.drawnItems, 3) << "the ground, the box in view and the one on the edge";
    EXPECT_EQ(stats.culledItems, 2);
    // Of the four boxes only the one in the middle lies in the shadow square (the ground casts none).
    EXPECT_EQ(stats.shadowCasters, 1);
    // Leaving the unseen ones out changes nothing on screen.
    all.pop_back();
    // Lists the items in the same order as in the first picture, without the two culled ones, so
    // an exact comparison is fair.
    std::vector<DrawItem> withEdge = seen;
    withEdge.push_back(Item(MeshDesc::Box(Vec3(2.0f)), leftEdge, kOrange));
    const Image reference = RenderToImage(camera, env, withEdge);
    int differing = 0;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const Rgba8 a = picture.Pixel(x, y), b = reference.Pixel(x, y);
            // No tolerance: culling may only save work, so one differing colour value already
            // counts.
            differing += (a.r != b.r || a.g != b.g || a.b != b.b) ? 1 : 0;
        }
    }
    EXPECT_EQ(differing, 0);
}

}  // namespace
}  // namespace engine::test

namespace engine::test {
namespace {

// Items of one mesh and material go in one instanced draw, each still in its own place and colour;
// their shadows likewise.
TEST_F(RenderSceneTest, ItemsOfOneMeshShareADrawAndKeepTheirPlacesAndColours) {
    RenderEnvironment env = PlainEnvironment();
    env.shadows.enabled = true;
    const Camera camera = CameraLookingAt(Vec3(0.0f, 1.0f, 0.0f));
    // Pure colours on unlit boxes, so each box has one channel near full strength and the others
    // near zero, wherever the light is.
    const Color colours[3] = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}};
    // The boxes are 1.5 wide and 3 apart, so they do not overlap and each centre projects onto its
    // own box.
    const Vec3 places[3] = {Vec3(-3.0f, 1.0f, 0.0f), Vec3(0.0f, 1.0f, 0.0f), Vec3(3.0f, 1.0f, 0.0f)};
    std::vector<DrawItem> items;
    for (int i = 0; i < 3; ++i)
        items.push_back(Item(MeshDesc::Box(Vec3(1.5f)), places[i], colours[i], Vec3(0.0f), true));
    const Image image = RenderToImage(camera, env, items);
    const Renderer::FrameStats stats = Render().LastFrameStats();
    EXPECT_EQ(stats.drawnItems, 3);
    // Three items drawn with a single call is the proof of instancing; the pixel checks below then
    // show that the instances did not all take one place or colour.
    EXPECT_EQ(stats.drawCalls, 1);
    EXPECT_EQ(stats.shadowDrawCalls, 1);
    for (int i = 0; i < 3; ++i) {
        const Rgba8 p = PixelAt(image, camera, places[i]);
        EXPECT_GT(i == 0 ? p.r : i == 1 ? p.g : p.b, 200) << "box " << i;
        // Checks a channel that belongs to another box, so a white box or one with mixed-up
        // colours fails although its own channel is strong.
        EXPECT_LT(i == 0 ? p.g : p.r, 40) << "box " << i;
    }
}

}  // namespace
}  // namespace engine::test
