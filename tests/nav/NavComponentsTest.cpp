// The navigation components in a scene: a surface baked from its street models, agents that join
// it on their first frame, drive in game time and face where they go.

#include <algorithm>

#include "engine/nav/NavAgent.h"
#include "engine/nav/NavComponents.h"
#include "engine/nav/NavSurface.h"
#include "engine/scene/SceneComponents.h"
#include "support/TestWorld.h"

using engine::NavAgent;
using engine::NavSurface;
using engine::SceneObject;
using engine::Vec3;

namespace {

// A ring road of four box slabs (on a parent moved 100 along x) and a car on its south-west corner.
constexpr const char* kTown = R"({
    "name": "Town", "children": [
        { "name": "Streets", "position": [100, 0, 0],
          "components": [ {"type": "NavSurface", "CellSize": 0.25, "AgentRadius": 0.5} ],
          "children": [
            { "name": "South", "position": [0, -0.1, -12],
              "components": [ {"type": "ShapeModel", "Parts": [ {"shape": "box", "size": [30, 0.2, 6]} ]} ] },
            { "name": "North", "position": [0, -0.1, 12],
              "components": [ {"type": "ShapeModel", "Parts": [ {"shape": "box", "size": [30, 0.2, 6]} ]} ] },
            { "name": "West", "components": [ {"type": "ShapeModel", "Parts": [
                {"shape": "plane", "width": 6, "depth": 18, "position": [-12, 0, 0]} ]} ] },
            { "name": "East", "components": [ {"type": "ShapeModel", "Parts": [
                {"shape": "plane", "width": 6, "depth": 18, "position": [12, 0, 0]} ]} ] },
            { "name": "Fountain", "position": [0, 0, 0],
              "components": [ {"type": "ShapeModel", "Parts": [ {"shape": "sphere", "radius": 3} ]} ] } ] },
        { "name": "Car", "position": [88, 0, -12],
          "components": [ {"type": "NavAgent", "Speed": 4, "AngularSpeed": 720} ] } ] })";

// Each test gets its own town, instantiated from the JSON above, with direct pointers to the car
// and its agent. The surface is already baked when SetUp ends, but the agent joins it only on a
// played frame, so the driving tests call Play(1) before they set a destination.
class NavComponentsTest : public testing_support::TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        // The component types must be registered before the template is instantiated, because the
        // JSON refers to them by name.
        engine::RegisterSceneComponents();
        engine::RegisterNavComponents();
        engine::Resources::AddTemplateText("Test/Town", kTown);
        town_ = World().Instantiate("Test/Town");
        ASSERT_NE(town_, nullptr);
        car_ = town_->FindChild("Car");
        agent_ = car_->Get<NavAgent>();
    }
    // Borrowed pointers into the instantiated town; the fixture never deletes them.
    SceneObject* town_ = nullptr;
    SceneObject* car_ = nullptr;
    NavAgent* agent_ = nullptr;
};

TEST_F(NavComponentsTest, TheSurfaceIsBakedFromTheFlatTopsOfItsStreetsInTheWorld) {
    NavSurface* surface = town_->FindChild("Streets")->Get<NavSurface>();
    ASSERT_NE(surface->Mesh(), nullptr);
    Vec3 onMesh;
    // The slab sits at z -12 under a parent at x 100. Its centre is at y -0.1 and it is 0.2 thick,
    // so its top lies at y 0.
    EXPECT_TRUE(surface->Mesh()->NearestPoint(Vec3(100, 0, -12), Vec3(0.5f, 1, 0.5f), &onMesh))
        << "the south street, moved with its parent";
    // The west plane is centred at x -12 in its model, which the parent moves to 88.
    EXPECT_TRUE(surface->Mesh()->NearestPoint(Vec3(88, 0, 0), Vec3(0.5f, 1, 0.5f), &onMesh))
        << "a plane street";
    // The search reaches further in y than the ones above, so a walkable spot higher up on the
    // sphere would be noticed too.
    EXPECT_FALSE(surface->Mesh()->NearestPoint(Vec3(100, 0, 0), Vec3(0.5f, 5, 0.5f), &onMesh))
        << "the fountain is no street";
    // rfind with position 0 matches only at the start of the line, so this counts the lines that
    // open with this surface's path.
    EXPECT_EQ(std::count_if(
                  log_.Lines().begin(), log_.Lines().end(),
                  [](const engine::LogLine& l) { return l.text.rfind("NavSurface Town/Streets: ", 0) == 0; }),
              1)
        << "one bake, logged";
}

TEST_F(NavComponentsTest, AnAgentDrivesItsObjectToItsDestinationFacingTheWayItGoes) {
    Play(1);
    ASSERT_TRUE(agent_->IsOnMesh());
    ASSERT_TRUE(agent_->SetDestination(Vec3(112, 0, -12)));
    Play(60);
    EXPECT_GT(car_->Position().x, 88.0f + 2.0f) << "it drove east";
    // Yaw 0 faces along +z, so driving along +x is a yaw of 90. At 720 degrees a second that turn
    // takes about an eighth of a second.
    EXPECT_NEAR(car_->EulerAngles().y, 90.0f, 10.0f) << "heading east";
    // The frame limit makes a stuck agent fail the position checks below instead of looping for
    // ever.
    for (int i = 0; i < 600 && agent_->RemainingDistance() >= 0.1f; ++i)
        Play(1);
    EXPECT_NEAR(car_->Position().x, 112.0f, 0.5f);
    EXPECT_NEAR(car_->Position().z, -12.0f, 0.5f);
}

// A car keeps what it read back of its heading and what it set, for as long as they are asked for
// again: turned by something else, it turns on from where it was put, at its angular speed.
TEST_F(NavComponentsTest, ACarTurnedByOthersTurnsOnFromWhereItWasPut) {
    Play(1);
    ASSERT_TRUE(agent_->SetDestination(Vec3(112, 0, -12)));
    Play(60);
    ASSERT_NEAR(car_->EulerAngles().y, 90.0f, 1.0f) << "heading east, steadily";
    car_->SetEulerAngles(Vec3(0, 0, 0));
    Play(1);
    EXPECT_NEAR(car_->EulerAngles().y, 720.0f / 60.0f, 0.5f) << "one frame's turn from north";
    Play(1);
    EXPECT_NEAR(car_->EulerAngles().y, 2 * 720.0f / 60.0f, 0.5f);
}

TEST_F(NavComponentsTest, AFrozenGameHoldsTheAgentsAndAHiddenAgentLeavesTheCrowd) {
    Play(1);
    ASSERT_TRUE(agent_->SetDestination(Vec3(112, 0, -12)));
    Play(10);
    engine::Time::SetScale(0.0f);
    const Vec3 held = car_->Position();
    Play(30);
    // Compared exactly: at time scale 0 not even a small drift is allowed.
    EXPECT_EQ(car_->Position(), held);
    // The scale is global, so it has to go back to 1 before the car can move again.
    engine::Time::SetScale(1.0f);
    Play(5);
    EXPECT_GT(car_->Position().x, held.x);
    car_->SetActive(false);
    // Leaving takes effect at once, without a frame, while joining again needs the Play(1) below.
    EXPECT_FALSE(agent_->IsOnMesh());
    car_->SetActive(true);
    Play(1);
    EXPECT_TRUE(agent_->IsOnMesh()) << "it joins again where it stands";
}

}  // namespace
