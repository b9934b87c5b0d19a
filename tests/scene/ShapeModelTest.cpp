// Models made of procedural shapes: what a template's parts become in the frame's draw list.

#include <glm/gtc/matrix_transform.hpp>
#include <map>

#include "SceneFixture.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/TemplateNode.h"
#include "engine/scene/ShapeModel.h"

using engine::MeshDesc;
using engine::MeshShape;
using engine::SceneObject;
using engine::ShapeDraw;
using engine::Vec3;

namespace {

// Builds models from JSON parts or from named templates and checks the ShapeDraw entries that come
// out: mesh, world matrix, material, texture and shadow flag. Some tests change or read the parts
// through FindPart() instead. This helper carries a point from a mesh's own space into the world,
// with w = 1 so that the matrix's translation counts. The tests of ShapeTint, PartPaint and
// TagFollower play a frame before looking, to let those components act.
Vec3 Apply(const engine::Mat4& m, const Vec3& p) {
    return Vec3(m * engine::Vec4(p, 1.0f));
}

// Compares axis by axis with an absolute tolerance, since rotations leave small rounding errors
// that an exact comparison would reject.
void ExpectNear(const Vec3& actual, const Vec3& expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

struct ShapeCase {
    // Also becomes the end of the test's name, so it must be unique among the cases and made of
    // letters, digits or underscores.
    const char* name;
    const char* part;  // the JSON of one part
    MeshDesc expected;
};

// Test names and failure messages show the case by its name.
void PrintTo(const ShapeCase& c, std::ostream* out) {
    *out << c.name;
}

// The fixture already brings the test base class, so the parameter comes in through
// WithParamInterface; TestWithParam would add a second copy of that base.
class ShapeKindTest : public scene_test::SceneFixture, public ::testing::WithParamInterface<ShapeCase> {};

TEST_P(ShapeKindTest, EachShapeBecomesItsProceduralMesh) {
    Build(std::string(R"({"name": "M", "components": [ {"type": "ShapeModel", "Parts": [ )") +
          GetParam().part + " ] } ] }");
    const auto frame = Frame();
    // ASSERT rather than EXPECT, because the next check indexes the list.
    ASSERT_EQ(frame.shapes.size(), 1u);
    EXPECT_EQ(frame.shapes[0].mesh, GetParam().expected);
    // Fields left out of a part must fall back to their defaults without a log line.
    EXPECT_TRUE(log_.Lines().empty());
}

// Some cases pin defaults: an empty part is a unit box, and a plane sized by "size" takes width
// and depth from it with one subdivision. The line expects a cylinder of height 1 although its
// points are 2 apart, because the real length goes into the world matrix and not into the mesh.
INSTANTIATE_TEST_SUITE_P(
    Cases, ShapeKindTest,
    ::testing::Values(
        ShapeCase{"Box", R"({"shape": "box", "size": [2, 3, 4]})", MeshDesc::Box(Vec3(2, 3, 4))},
        ShapeCase{"DefaultBox", R"({})", MeshDesc::Box(Vec3(1, 1, 1))},
        ShapeCase{"Sphere", R"({"shape": "sphere", "radius": 1.5, "segments": 12, "rings": 6})",
                  MeshDesc::Sphere(1.5f, 12, 6)},
        ShapeCase{"Cylinder", R"({"shape": "cylinder", "radius": 0.3, "height": 2})",
                  MeshDesc::Cylinder(0.3f, 2.0f)},
        ShapeCase{"Cone", R"({"shape": "cone", "radius": 1, "height": 3, "segments": 4})",
                  MeshDesc::Cone(1, 3, 4)},
        ShapeCase{"Torus", R"({"shape": "torus", "radius": 3, "tube": 0.4})", MeshDesc::Torus(3.0f, 0.4f)},
        ShapeCase{"Plane", R"({"shape": "plane", "width": 20, "depth": 10, "subdivisions": 4})",
                  MeshDesc::Plane(20, 10, 4)},
        ShapeCase{"PlaneBySize", R"({"shape": "plane", "size": [6, 8]})", MeshDesc::Plane(6, 8, 1)},
        ShapeCase{"Line", R"({"shape": "line", "from": [0, 0, 0], "to": [0, 2, 0], "radius": 0.05})",
                  MeshDesc::Cylinder(0.05f, 1.0f, 6)}),
    [](const ::testing::TestParamInfo<ShapeCase>& info) { return std::string(info.param.name); });

class ShapeModelTest : public scene_test::SceneFixture {};

TEST_F(ShapeModelTest, PartsArePlacedOnTheirObjectAndKeepTheirLook) {
    engine::SceneObject* root = Build(R"({
        "name": "Glider", "position": [10, 20, 30], "rotation": [0, 90, 0], "scale": [2, 2, 2],
        "components": [ {"type": "ShapeModel", "Tint": [1, 0.5, 1, 1], "Parts": [
            {"name": "canopy", "shape": "sphere", "position": [0, 3, 1], "scale": [3, 0.5, 1],
             "color": [0.8, 0.6, 0.2], "texture": "Models/Textures/grass", "uvScale": [4, 2]},
            {"name": "glow", "shape": "box", "unlit": true, "alpha": 0.5, "color": [1, 1, 1, 1]},
            {"name": "hidden", "shape": "box", "visible": false},
            {"name": "flat", "shape": "plane", "shadows": false} ] } ] })");
    ASSERT_NE(root, nullptr);
    const auto frame = Frame();
    ASSERT_EQ(frame.shapes.size(), 3u) << "the part that is not visible is left out";

    const ShapeDraw& canopy = frame.shapes[0];
    EXPECT_EQ(canopy.owner, root);
    EXPECT_EQ(canopy.part, "canopy");
    // Turned 90 degrees to the right, the part's +z offset points along world +x; doubled in size.
    ExpectNear(Apply(canopy.world, Vec3(0)), Vec3(12, 26, 30));
    // Subtracting the transformed origin removes the translation and leaves the axis alone. The
    // part's x scale of 3 times the object's 2 gives 6, and the quarter turn about y sends +x to
    // -z.
    ExpectNear(Apply(canopy.world, Vec3(1, 0, 0)) - Apply(canopy.world, Vec3(0)), Vec3(0, 0, -6));
    EXPECT_FLOAT_EQ(canopy.material.baseColor.r, 0.8f);
    // 0.6 from the part times 0.5 from the tint gives 0.3; red is 0.8 times 1 and stays as
    // written.
    EXPECT_FLOAT_EQ(canopy.material.baseColor.g, 0.3f) << "the model's tint multiplies the part's colour";
    EXPECT_FLOAT_EQ(canopy.material.baseColor.a, 1.0f) << "a colour of three numbers is opaque";
    EXPECT_EQ(canopy.texture, "Models/Textures/grass");
    EXPECT_EQ(canopy.material.uvScale, engine::Vec2(4, 2));
    EXPECT_TRUE(canopy.castsShadow);

    const ShapeDraw& glow = frame.shapes[1];
    EXPECT_TRUE(glow.material.unlit);
    // The part's "alpha" arrives in material.alpha, separate from the fourth number of its colour.
    EXPECT_FLOAT_EQ(glow.material.alpha, 0.5f);
    EXPECT_FALSE(glow.castsShadow) << "see-through parts cast no shadow";
    // This is the part named flat: the hidden one takes no place in the list, so those after it
    // move up. It is opaque, and loses its shadow through its own "shadows" setting.
    EXPECT_FALSE(frame.shapes[2].castsShadow);
}

TEST_F(ShapeModelTest, ALineRunsFromOnePointToTheOther) {
    // The object is lifted by 1, so both ends must gain 1 in y: -0.3 becomes 0.7 and 2.1 becomes
    // 3.1. The points are about 2.73 apart, which is the stretch the unit cylinder needs along its
    // axis.
    Build(R"({"name": "Rig", "position": [0, 1, 0], "components": [ {"type": "ShapeModel", "Parts": [
        {"name": "line", "shape": "line", "from": [0.2, -0.3, 0], "to": [1.4, 2.1, 0.5], "radius": 0.02} ] } ] })");
    const auto frame = Frame();
    ASSERT_EQ(frame.shapes.size(), 1u);
    // The unit cylinder's ends (y = -0.5 and 0.5) land on the two points.
    ExpectNear(Apply(frame.shapes[0].world, Vec3(0, -0.5f, 0)), Vec3(0.2f, 0.7f, 0));
    // Checking this end as well as the other fixes the direction and the length, which a test of
    // the middle alone would miss.
    ExpectNear(Apply(frame.shapes[0].world, Vec3(0, 0.5f, 0)), Vec3(1.4f, 3.1f, 0.5f));
}

TEST_F(ShapeModelTest, ABadPartIsLeftOutWithALineAndTheOthersStay) {
    // Three ways to be bad: an unknown shape, a radius that is text, and a line of no length,
    // which gives no direction to turn the cylinder to. Good parts stand before and after them, to
    // show that reading goes on past a failure.
    Build(R"({"name": "Odd", "components": [ {"type": "ShapeModel", "Parts": [
        {"name": "ok", "shape": "box"},
        {"name": "blob", "shape": "blob"},
        {"name": "wrong", "shape": "sphere", "radius": "big"},
        {"name": "dot", "shape": "line", "from": [1, 1, 1], "to": [1, 1, 1]},
        {"name": "fine", "shape": "cone"} ] } ] })");
    EXPECT_EQ(DrawnParts(), (std::vector<std::string>{"Odd/ok", "Odd/fine"}));
    EXPECT_GT(LogCount(engine::LogLevel::Error, "unknown shape 'blob'"), 0);
    // The faulty sphere is found in the log by its part name.
    EXPECT_GT(LogCount(engine::LogLevel::Error, "wrong"), 0);
    EXPECT_GT(LogCount(engine::LogLevel::Error, "starts where it ends"), 0);
}

TEST_F(ShapeModelTest, CodeCanRecolourAndFadeAModel) {
    engine::SceneObject* root = Build(R"({"name": "Balloon", "components": [ {"type": "ShapeModel", "Parts": [
        {"name": "skin", "shape": "sphere", "color": [1, 0, 0, 1]} ] } ] })");
    auto* model = root->Get<engine::ShapeModel>();
    // FindPart() gives access to the model's live part, so the new colour shows in the next
    // gathered frame with no rebuild and no frame played.
    model->FindPart("skin")->color = engine::Color{0, 0, 1, 1};
    model->SetAlpha(0.25f);
    auto frame = Frame();
    ASSERT_EQ(frame.shapes.size(), 1u);
    EXPECT_FLOAT_EQ(frame.shapes[0].material.baseColor.b, 1.0f);
    // The fade is set for the whole model and reaches the part's material.alpha; the base colour
    // is left alone.
    EXPECT_FLOAT_EQ(frame.shapes[0].material.alpha, 0.25f);
    model->SetAlpha(0.0f);
    EXPECT_TRUE(Frame().shapes.empty()) << "a model faded out entirely is not drawn";
    // An unknown name gives null, so callers have to check before using the result.
    EXPECT_EQ(model->FindPart("nothing"), nullptr);
}

TEST_F(ShapeModelTest, TheGameLooksBuildWithoutComplaint) {
    // Every skin, rival look and course object the stages place reads cleanly.
    std::vector<std::string> paths;
    // No template text is added for these paths, so they have to be found among the game's own
    // resources. Together the lists make 60 templates.
    for (int n = 1; n <= 36; ++n)
        paths.push_back("Glider/Skins/Skin" + std::to_string(n));
    for (int n = 1; n <= 5; ++n)
        paths.push_back("Glider/Skins/RivalSkin" + std::to_string(n));
    for (const char* name : {"BoostRing", "ItemBox", "Balloon", "Coin", "Star", "BuildingTall",
                             "BuildingWide", "House", "Tower", "Block", "BlockBlue", "BlockPink", "GoalArch",
                             "GroundTile", "Hill", "Mountain", "Tree", "PineTree", "Cloud"})
        paths.push_back(std::string("Models/") + name);
    for (const std::string& path : paths) {
        engine::SceneObject* object = World().Instantiate(path);
        ASSERT_NE(object, nullptr) << path;
        // Looks through the children too, so a template may keep its model below the root.
        const auto* model = object->GetInChildren<engine::ShapeModel>();
        ASSERT_NE(model, nullptr) << path;
        EXPECT_GE(model->Parts().size(), 1u) << path;
    }
    // The message is evaluated only when the check fails, and then there is at least one line, so
    // front() is not called on an empty log.
    EXPECT_TRUE(log_.Lines().empty()) << log_.Lines().front().text;
}

TEST_F(ShapeModelTest, ASkinsCanopyHasItsOwnColoursAndItsPlayerWearsIt) {
    engine::SceneObject* first = World().Instantiate("Glider/Skins/Skin1");
    engine::SceneObject* second = World().Instantiate("Glider/Skins/Skin2");
    auto* a = first->Get<engine::ShapeModel>()->FindPart("cell0");
    auto* b = second->Get<engine::ShapeModel>()->FindPart("cell0");
    // Both pointers are checked before the colours are read, so a skin without a cell0 fails here
    // instead of crashing.
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_FALSE(a->color == b->color);
    // Loaded but not instantiated: what is checked is the template's own data, its base template
    // and its first child, not objects in the world.
    auto player = engine::Resources::LoadTemplate("Player/Player7");
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->Data()["template"], "Glider/PlayerGlider");
    EXPECT_EQ(player->Data()["children"][0]["template"], "Glider/Skins/Skin7");
    EXPECT_EQ(player->Data()["children"][0]["name"], "Model");
}

}  // namespace

namespace {

TEST_F(ShapeModelTest, AnInstanceOfAModelTemplateTakesTheTintGivenWithIt) {
    engine::Resources::AddTemplateText("Test/Crate", R"({"name": "Crate", "components": [
        {"type": "ShapeModel", "Parts": [ {"name": "box", "color": [1, 1, 0.5, 1]} ]} ]})");
    Build(R"({"name": "Yard", "children": [
        {"template": "Test/Crate", "name": "Red", "components": [ {"type": "ShapeTint", "Tint": [1, 0.2, 0.2, 1]} ]},
        {"template": "Test/Crate", "name": "Plain"} ]})");
    // Gives ShapeTint a frame in which to act on the model beside it.
    Play(1);
    std::map<std::string, engine::Color> colours;
    // Each crate has one part, so keying by owner loses nothing. The size is checked before the
    // lookups because map's [] would quietly add a missing name with a default colour.
    for (const auto& shape : Frame().shapes)
        colours[shape.owner->Name()] = shape.material.baseColor;
    ASSERT_EQ(colours.size(), 2u);
    EXPECT_FLOAT_EQ(colours["Red"].g, 0.2f);
    // The tint multiplies the part's colour: 0.5 times 0.2 gives 0.1 in blue, and 1 times 0.2
    // gives 0.2 in green.
    EXPECT_FLOAT_EQ(colours["Red"].b, 0.1f);
    EXPECT_FLOAT_EQ(colours["Plain"].g, 1.0f) << "other instances keep the model's own colours";
}

TEST_F(ShapeModelTest, APartPaintPaintsItsSiblingsCellsInTurnAndLeavesTheRest) {
    // The pilot stands between the first two cells on purpose. Counting over the parts, cell1
    // would be the third and take the first colour again; counting over cells it is the second and
    // takes the other.
    engine::Resources::AddTemplateText("Test/Wing", R"({"name": "Wing", "components": [
        {"type": "ShapeModel", "Parts": [ {"name": "cell0", "color": [0, 1, 0, 1]},
            {"name": "pilot", "color": [0, 0, 1, 1]}, {"name": "cell1", "color": [0, 1, 0, 1]},
            {"name": "cell2", "color": [0, 1, 0, 1]} ]} ]})");
    // Opened before the build so that it holds lines from both building and playing. LogCount()
    // reads the fixture's own capture, so the lines are counted by hand below.
    engine::LogCapture log;
    // Look names no target and its sibling called Model is painted, while Stray asks for a name
    // that does not exist.
    Build(R"({"name": "Glider", "children": [
        {"template": "Test/Wing", "name": "Model"},
        {"name": "Look", "components": [ {"type": "PartPaint", "Color": [1, 0, 0, 1], "AltColor": [1, 1, 0, 1]} ]},
        {"name": "Stray", "components": [ {"type": "PartPaint", "Target": "NoSuchModel"} ]} ]})");
    Play(1);
    auto* model = World().FindByName("Model")->Get<engine::ShapeModel>();
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->FindPart("cell0")->color, engine::Color(1, 0, 0, 1));
    EXPECT_EQ(model->FindPart("cell1")->color, engine::Color(1, 1, 0, 1))
        << "the second cell takes the other colour";
    // The colours alternate, so the third cell returns to the first one.
    EXPECT_EQ(model->FindPart("cell2")->color, engine::Color(1, 0, 0, 1));
    EXPECT_EQ(model->FindPart("pilot")->color, engine::Color(0, 0, 1, 1)) << "other parts keep their colour";
    int errors = 0;
    for (const auto& line : log.Lines())
        errors += line.level == engine::LogLevel::Error && line.text.find("NoSuchModel") != std::string::npos;
    EXPECT_EQ(errors, 1) << "a missing target is named once";
}

}  // namespace

namespace {

TEST_F(ShapeModelTest, ATagFollowerRidesWithTheTaggedObjectAndStaysPutWithoutOne) {
    Build(R"({"name": "Street", "children": [
        {"name": "Rain", "position": [5, 5, 5],
         "components": [ {"type": "TagFollower", "Tag": "MainCamera", "Offset": [0, 2, 10]} ]} ]})");
    SceneObject* rain = World().FindByName("Rain");
    // With no tagged object in the world, the follower must keep its place and not jump to its
    // bare offset of (0, 2, 10).
    Play(2);
    EXPECT_EQ(rain->Position(), Vec3(5, 5, 5)) << "nothing to follow yet";
    // The camera appears after the follower has already played two frames, so the tag has to be
    // looked up again later and not just at the start.
    SceneObject* camera = World().CreateObject("Camera");
    camera->SetTag("MainCamera");
    camera->SetPosition(Vec3(100, 20, 300));
    Play(1);
    // The camera's (100, 20, 300) plus the offset (0, 2, 10). The camera is not turned, so this
    // does not show whether the offset would turn with it.
    EXPECT_EQ(rain->Position(), Vec3(100, 22, 310));
    camera->SetPosition(Vec3(110, 20, 400));
    Play(1);
    // A second move proves that the follower keeps up with its target and does not settle after
    // the first match.
    EXPECT_EQ(rain->Position(), Vec3(110, 22, 410));
}

}  // namespace
