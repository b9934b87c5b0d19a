// Navigation meshes baked from a ring road round one block: paths stay on the road, agents reach
// their targets and pass each other, and bad input is refused with a reason.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/nav/NavMesh.h"

using engine::NavAgentParams;
using engine::NavBakeSettings;
using engine::NavMesh;
using engine::Vec3;

namespace {

// Four flat slabs, 6 wide, round a 18 x 18 block centred on the origin.
struct Road {
    // Corner points of all slabs in one list, four per slab; slabs that touch do not share
    // corners.
    std::vector<Vec3> vertices;
    // Three indices into `vertices` per triangle, two triangles per slab.
    std::vector<int> triangles;

    // Centre and full sizes go in, and the corners lie half a size either side: the slab (0, -12,
    // 30, 6) spans x -15 to 15 and z -15 to -9. The corner order makes both triangles face up
    // (+y).
    void AddSlab(float centerX, float centerZ, float width, float depth) {
        // Taken before the corners are added, so the indices 0 to 3 below land on this slab's own:
        // the second slab starts at 4.
        const int first = static_cast<int>(vertices.size());
        const float hx = width / 2;
        const float hz = depth / 2;
        vertices.push_back(Vec3(centerX - hx, 0, centerZ - hz));
        vertices.push_back(Vec3(centerX - hx, 0, centerZ + hz));
        vertices.push_back(Vec3(centerX + hx, 0, centerZ + hz));
        vertices.push_back(Vec3(centerX + hx, 0, centerZ - hz));
        for (int i : {0, 1, 2, 0, 2, 3})
            triangles.push_back(first + i);
    }
};

// The south and north slabs run the full 30 and hold the corners; the west and east ones are 18
// deep and meet them edge to edge at z = -9 and 9, without overlap.
Road RingRoad() {
    Road road;
    road.AddSlab(0, -12, 30, 6);
    road.AddSlab(0, 12, 30, 6);
    road.AddSlab(-12, 0, 6, 18);
    road.AddSlab(12, 0, 6, 18);
    return road;
}

// Height is ignored, and the comparison is strict, so a point exactly on the road's inner edge
// does not count as inside.
bool InsideBlock(const Vec3& p) {
    return std::fabs(p.x) < 9.0f && std::fabs(p.z) < 9.0f;
}

// A failed bake is reported here with its reason but still returns null, so each test asserts the
// mesh before using it.
std::unique_ptr<NavMesh> BakeRing(const NavBakeSettings& settings = {}) {
    const Road road = RingRoad();
    std::string error;
    auto mesh = NavMesh::Bake(road.vertices, road.triangles, settings, &error);
    EXPECT_NE(mesh, nullptr) << error;
    return mesh;
}

// Steps the crowd at 60 frames per second until `done` or `seconds` have passed; the seconds taken.
template <class Done>
float Drive(NavMesh& mesh, float seconds, Done done) {
    // `done` is asked before each step, so it may also record things as it goes. A result below
    // `seconds` means that `done` came true; a timeout gives at least `seconds`.
    float t = 0.0f;
    while (t < seconds && !done()) {
        mesh.Update(1.0f / 60.0f);
        t += 1.0f / 60.0f;
    }
    return t;
}

// With the outline's edges split (the default) and kept whole (a stage's long streets).
TEST(NavMeshTest, AnAgentDrivesRoundTheBlockToItsTargetAndNeverThroughIt) {
    NavBakeSettings wholeEdges;
    wholeEdges.maxEdgeLength = 0.0f;
    // Polygon counts by run: split edges first, whole edges second.
    int polygons[2] = {0, 0};
    int run = 0;
    for (const NavBakeSettings& settings : {NavBakeSettings{}, wholeEdges}) {
        SCOPED_TRACE(settings.maxEdgeLength);
        auto mesh = BakeRing(settings);
        ASSERT_NE(mesh, nullptr);
        EXPECT_GT(mesh->PolygonCount(), 0);
        polygons[run++] = mesh->PolygonCount();
        NavAgentParams params;
        params.maxSpeed = 4.0f;
        const int car = mesh->AddAgent(Vec3(-12, 0, -12), params);
        ASSERT_GE(car, 0);
        const Vec3 target(12, 0, 12);
        ASSERT_TRUE(mesh->SetTarget(car, target));
        // Even a path that cuts the inner corner at (9, -9) is about 42.4 long, so the limit of 40
        // below still tells the road from the diagonal.
        mesh->Update(1.0f / 60.0f);
        // Two sides of the ring (about 48) rather than the diagonal across the block (about 34).
        EXPECT_GT(mesh->RemainingDistance(car), 40.0f);
        // Latched over the whole drive, since a look at the end alone would miss a shortcut.
        bool enteredBlock = false;
        const float taken = Drive(*mesh, 40.0f, [&] {
            enteredBlock = enteredBlock || InsideBlock(mesh->AgentPosition(car));
            return mesh->RemainingDistance(car) < 0.1f;
        });
        EXPECT_LT(taken, 40.0f) << "the agent should arrive";
        EXPECT_FALSE(enteredBlock);
        EXPECT_LT(glm::length(mesh->AgentPosition(car) - target), 0.5f);
        // 48 at speed 4 takes 12 seconds; the limit is 10.8, which leaves room for cutting
        // corners.
        EXPECT_GT(taken, 48.0f / 4.0f * 0.9f) << "no faster than its top speed allows";
    }
    if (NavMesh::FollowsPaths()) {
        EXPECT_LT(polygons[1], polygons[0]) << "whole edges make fewer polygons";
    }
}

TEST(NavMeshTest, TwoAgentsMeetingHeadOnSteerPastEachOther) {
    auto mesh = BakeRing();
    ASSERT_NE(mesh, nullptr);
    NavAgentParams params;
    params.radius = 0.8f;
    params.maxSpeed = 3.0f;
    const int west = mesh->AddAgent(Vec3(-12, 0, -12), params);
    const int east = mesh->AddAgent(Vec3(12, 0, -12), params);
    ASSERT_TRUE(mesh->SetTarget(west, Vec3(12, 0, -12)));
    ASSERT_TRUE(mesh->SetTarget(east, Vec3(-12, 0, -12)));
    // Starts far above any real distance, so the first look replaces it.
    float closest = 1e9f;
    Drive(*mesh, 30.0f, [&] {
        closest = std::fmin(closest, glm::length(mesh->AgentPosition(west) - mesh->AgentPosition(east)));
        return mesh->RemainingDistance(west) < 0.3f && mesh->RemainingDistance(east) < 0.3f;
    });
    EXPECT_LT(mesh->RemainingDistance(west), 0.3f);
    EXPECT_LT(mesh->RemainingDistance(east), 0.3f);
    // Two radii of 0.8 touch at 1.6 between centres; the limit of 1.28 tolerates a slight overlap
    // while they squeeze past.
    EXPECT_GT(closest, 2 * params.radius * 0.8f) << "they went round each other, not through";
}

TEST(NavMeshTest, AnAgentWithoutSpeedHoldsStillAndAWarpKeepsItsHandleAndTarget) {
    auto mesh = BakeRing();
    ASSERT_NE(mesh, nullptr);
    NavAgentParams params;
    params.maxSpeed = 0.0f;
    const int car = mesh->AddAgent(Vec3(-12, 0, -12), params);
    // Read back from the mesh, so that the check below measures movement only, not any shift in
    // placing the agent.
    const Vec3 start = mesh->AgentPosition(car);
    ASSERT_TRUE(mesh->SetTarget(car, Vec3(12, 0, -12)));
    // Never done, so the full two seconds are stepped.
    Drive(*mesh, 2.0f, [] { return false; });
    EXPECT_LT(glm::length(mesh->AgentPosition(car) - start), 1e-3f);

    ASSERT_TRUE(mesh->Warp(car, Vec3(-12, 0, 12)));
    EXPECT_TRUE(mesh->IsAgent(car));
    EXPECT_TRUE(mesh->HasTarget(car));
    EXPECT_LT(glm::length(mesh->AgentPosition(car) - Vec3(-12, 0, 12)), 0.5f);
    // The target is not set again: the drive rests on the one given before the warp, now two sides
    // of the ring away.
    mesh->SetMaxSpeed(car, 5.0f);
    const float taken = Drive(*mesh, 30.0f, [&] { return mesh->RemainingDistance(car) < 0.1f; });
    EXPECT_LT(taken, 30.0f) << "from its new place it still drives to the old target";
}

TEST(NavMeshTest, RemainingDistanceIsZeroWithoutATargetAndTargetsOffTheRoadAreRefused) {
    auto mesh = BakeRing();
    ASSERT_NE(mesh, nullptr);
    const int car = mesh->AddAgent(Vec3(-12, 0, -12), NavAgentParams{});
    // Zero also reads as "arrived", so a wait on the distance would end at once without a target;
    // the other tests therefore assert SetTarget first.
    EXPECT_FLOAT_EQ(mesh->RemainingDistance(car), 0.0f);
    EXPECT_FALSE(mesh->SetTarget(car, Vec3(0, 0, 0))) << "the middle of the block is off the road";
    EXPECT_FALSE(mesh->HasTarget(car));
    EXPECT_EQ(mesh->AddAgent(Vec3(100, 0, 100), NavAgentParams{}), -1) << "far off the mesh";
    EXPECT_FALSE(mesh->IsAgent(-1));
    EXPECT_FALSE(mesh->SetTarget(42, Vec3(-12, 0, 12))) << "no such agent";
    mesh->RemoveAgent(car);
    EXPECT_FALSE(mesh->IsAgent(car));
}

TEST(NavMeshTest, BakingRefusesWhatCannotMakeAMeshAndSaysWhy) {
    const Road road = RingRoad();
    struct Case {
        const char* what;
        std::vector<Vec3> vertices;
        std::vector<int> triangles;
        NavBakeSettings settings;
    };
    NavBakeSettings zeroCell;
    zeroCell.cellSize = 0.0f;
    NavBakeSettings nanHeight;
    nanHeight.agentHeight = std::nanf("");
    NavBakeSettings wideAgent;
    // Even at the ring's corners, its roomiest places, a circle of only about 3.5 fits.
    wideAgent.agentRadius = 4.0f;  // wider than half the road
    NavBakeSettings negativeEdge;
    // Zero is a valid setting that keeps edges whole; only below it is refused.
    negativeEdge.maxEdgeLength = -1.0f;
    NavBakeSettings hugeEdge;
    hugeEdge.maxEdgeLength = 1e30f;  // more cells than an int holds
    // Each case spoils one input and leaves the others good, except the first, which has no
    // geometry at all. The road has 16 vertices, so 99 is out of range.
    const Case cases[] = {
        {"no geometry", {}, {}, {}},
        {"an index past the vertices", road.vertices, {0, 1, 99}, {}},
        {"a negative index", road.vertices, {0, -1, 2}, {}},
        {"a broken triangle list", road.vertices, {0, 1}, {}},
        {"a zero cell", road.vertices, road.triangles, zeroCell},
        {"a height that is not a number", road.vertices, road.triangles, nanHeight},
        {"an agent too wide for the road", road.vertices, road.triangles, wideAgent},
        {"a negative edge length", road.vertices, road.triangles, negativeEdge},
        {"an edge length past an int of cells", road.vertices, road.triangles, hugeEdge},
    };
    for (const Case& c : cases) {
        std::string error;
        // Expectations rather than assertions, so one failing case does not hide the rest.
        EXPECT_EQ(NavMesh::Bake(c.vertices, c.triangles, c.settings, &error), nullptr) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
    }
}

}  // namespace
