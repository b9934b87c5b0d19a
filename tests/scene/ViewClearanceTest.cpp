// The camera's clear view of what it follows: models between the lens and its focus are drawn
// faded, models the lens is inside of (or nearly) are left out, everything else is drawn as it is.

#include <map>

#include "SceneFixture.h"
#include "engine/scene/ShapeModel.h"
#include "engine/scene/ViewCamera.h"
#include "engine/scene/ViewClearance.h"

using engine::SceneObject;
using engine::Vec3;

namespace {

// One part with no size of its own, so an object's "scale" is the full size of its wall: a scale
// of 8 reaches 4 to either side of the object's position.
constexpr const char* kBox = R"([ {"type": "ShapeModel", "Parts": [ {"name": "box"} ]} ])";

class ViewClearanceTest : public scene_test::SceneFixture {
protected:
    // A camera 10 behind a glider at the origin, with unit boxes scaled into walls around them.
    void SetUpStreet() {
        // The lens is at (0, 1, -10) and the focus at the origin, so the line of sight crosses z =
        // -5 at (0, 0.5), the middle of "Between". "AroundTheLens" spans z -11.7 to -8.7 and holds
        // the lens. "BesideTheLens" starts at x = 0.6, so the lens is outside it but close, with
        // Near at 0.3. "Aside" starts at x = 18, and "Behind" at z = 8, past the focus.
        Build(std::string(R"({"name": "Street", "children": [
            { "name": "Main", "tag": "MainCamera", "position": [0, 1, -10],
              "components": [ {"type": "ViewCamera", "Near": 0.3} ] },
            { "name": "Glider", "components": )") +
              kBox + R"( },
            { "name": "Between", "position": [0, 0.5, -5], "scale": [8, 8, 2], "components": )" +
              kBox + R"( },
            { "name": "AroundTheLens", "position": [0, 1, -10.2], "scale": [3, 3, 3], "components": )" +
              kBox + R"( },
            { "name": "BesideTheLens", "position": [1.6, 1, -10], "scale": [2, 6, 6], "components": )" +
              kBox + R"( },
            { "name": "Aside", "position": [20, 0, -5], "scale": [4, 4, 4], "components": )" +
              kBox + R"( },
            { "name": "Behind", "position": [0, 0, 10], "scale": [4, 4, 4], "components": )" +
              kBox + R"( } ] })");
        SceneObject* camera = World().FindByName("Main");
        // The focus can be set only after the build, because both objects are looked up by name in
        // the finished scene.
        camera->Get<engine::ViewCamera>()->SetFocus(World().FindByName("Glider"));
    }
    // Alpha of each drawn part by its owner's name.
    std::map<std::string, float> Drawn() {
        // The map holds one value per name, which is enough because each box has a single part and
        // a name of its own. A model that is left out has no entry at all, so a count of 0 means
        // not drawn, as opposed to drawn with a low alpha.
        std::map<std::string, float> alpha;
        for (const auto& shape : Frame().shapes)
            alpha[shape.owner->Name()] = shape.material.alpha;
        return alpha;
    }
};

TEST_F(ViewClearanceTest, FadesWhatStandsBetweenAndLeavesOutWhatTheLensIsIn) {
    SetUpStreet();
    const auto drawn = Drawn();
    // at() throws on a missing name, so presence is asserted first and a box that was left out
    // fails with a readable message.
    ASSERT_EQ(drawn.count("Glider"), 1u);
    EXPECT_FLOAT_EQ(drawn.at("Glider"), 1.0f) << "the focus itself is drawn as it is";
    ASSERT_EQ(drawn.count("Between"), 1u);
    EXPECT_LT(drawn.at("Between"), 0.5f) << "the wall in the way is faded";
    EXPECT_EQ(drawn.count("AroundTheLens"), 0u) << "its inside would fill the view";
    EXPECT_EQ(drawn.count("BesideTheLens"), 0u) << "the near plane would cut it open";
    EXPECT_FLOAT_EQ(drawn.at("Aside"), 1.0f);
    EXPECT_FLOAT_EQ(drawn.at("Behind"), 1.0f) << "beyond the focus, nothing is in the way";
}

TEST_F(ViewClearanceTest, WithoutAFocusEverythingIsDrawnAsItIs) {
    SetUpStreet();
    World().FindByName("Main")->Get<engine::ViewCamera>()->SetFocus(nullptr);
    const auto drawn = Drawn();
    // Six is every child but the camera, so even the box around the lens is drawn once there is no
    // focus.
    EXPECT_EQ(drawn.size(), 6u);
    for (const auto& [name, alpha] : drawn)
        EXPECT_FLOAT_EQ(alpha, 1.0f) << name;
}

TEST_F(ViewClearanceTest, TheHalfExtentsOfEachMeshShape) {
    using engine::MeshDesc;
    using engine::ViewClearance;
    // Box and plane sizes are full lengths and get halved, while a sphere's radius is already a
    // half extent. The cylinder takes a radius of 1 and a height of 4, giving (1, 2, 1). The torus
    // reaches its ring radius plus its tube radius sideways, 3 + 0.5 = 3.5, but only the tube's
    // 0.5 upwards.
    EXPECT_EQ(ViewClearance::HalfExtents(MeshDesc::Box(Vec3(2, 4, 6))), Vec3(1, 2, 3));
    EXPECT_EQ(ViewClearance::HalfExtents(MeshDesc::Sphere(1.5f)), Vec3(1.5f));
    EXPECT_EQ(ViewClearance::HalfExtents(MeshDesc::Cylinder(1, 4)), Vec3(1, 2, 1));
    EXPECT_EQ(ViewClearance::HalfExtents(MeshDesc::Torus(3, 0.5f)), Vec3(3.5f, 0.5f, 3.5f));
    EXPECT_EQ(ViewClearance::HalfExtents(MeshDesc::Plane(10, 20)), Vec3(5, 0, 10));
}

}  // namespace
