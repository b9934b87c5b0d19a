// The straight-driving agents of a build without Recast: they stay on the triangles, arrive,
// hold still without speed and swerve past each other.

#include <gtest/gtest.h>

#include "engine/nav/NavMesh.h"

using engine::NavAgentParams;
using engine::NavMesh;
using engine::Vec3;

namespace {

// One straight street, 40 long and 8 wide, along x.
std::unique_ptr<NavMesh> Street() {
    // Both triangles share the diagonal from corner 0 to corner 2 and are wound to face up: the
    // edges (0, 0, 8) and (40, 0, 8) have a cross product along +y.
    const std::vector<Vec3> vertices = {Vec3(-20, 0, -4), Vec3(-20, 0, 4), Vec3(20, 0, 4), Vec3(20, 0, -4)};
    std::string error;
    auto mesh = NavMesh::Bake(vertices, {0, 1, 2, 0, 2, 3}, {}, &error);
    EXPECT_NE(mesh, nullptr) << error;
    return mesh;
}

// Steps at a fixed 60 frames a second. Rounding in the float sum can add one step more than the
// seconds asked for.
void Drive(NavMesh& mesh, float seconds) {
    for (float t = 0; t < seconds; t += 1.0f / 60.0f)
        mesh.Update(1.0f / 60.0f);
}

TEST(NavDirectTest, AnAgentDrivesStraightToItsTargetAndStopsThere) {
    // Makes sure this build has the straight-driving agents; the distances below assume them.
    EXPECT_FALSE(NavMesh::FollowsPaths());
    auto mesh = Street();
    ASSERT_NE(mesh, nullptr);
    NavAgentParams params;
    params.maxSpeed = 5.0f;
    const int car = mesh->AddAgent(Vec3(-18, 1, 0), params);
    ASSERT_GE(car, 0);
    EXPECT_NEAR(mesh->AgentPosition(car).y, 0.0f, 1e-4f) << "put on the street";
    ASSERT_TRUE(mesh->SetTarget(car, Vec3(18, 0, 0)));
    EXPECT_NEAR(mesh->RemainingDistance(car), 36.0f, 1e-3f);
    Drive(*mesh, 3.0f);
    // Three seconds at speed 5 is 15 units. The lower bound of 12 leaves room for gathering speed,
    // and the extra 0.1 above covers one more step of 5/60, about 0.083.
    EXPECT_GT(mesh->AgentPosition(car).x, -18.0f + 12.0f);
    EXPECT_LT(mesh->AgentPosition(car).x, -18.0f + 15.1f) << "no faster than its speed";
    Drive(*mesh, 10.0f);
    EXPECT_LT(mesh->RemainingDistance(car), 0.1f);
    EXPECT_FALSE(mesh->SetTarget(car, Vec3(0, 0, 30))) << "off the street";
    EXPECT_EQ(mesh->AddAgent(Vec3(0, 0, 30), params), -1);
}

TEST(NavDirectTest, WithoutSpeedItHoldsAndTwoAgentsHeadOnSwervePast) {
    auto mesh = Street();
    ASSERT_NE(mesh, nullptr);
    NavAgentParams params;
    params.maxSpeed = 0.0f;
    // z 3 is still on the street, which reaches to 4 on either side.
    const int parked = mesh->AddAgent(Vec3(0, 0, 3), params);
    ASSERT_TRUE(mesh->SetTarget(parked, Vec3(10, 0, 3)));
    Drive(*mesh, 2.0f);
    EXPECT_EQ(mesh->AgentPosition(parked), Vec3(0, 0, 3));
    // Taken away so that the parked agent cannot affect how the next two swerve.
    mesh->RemoveAgent(parked);

    params.maxSpeed = 4.0f;
    params.radius = 0.8f;
    const int west = mesh->AddAgent(Vec3(-15, 0, 0), params);
    const int east = mesh->AddAgent(Vec3(15, 0, 0), params);
    ASSERT_TRUE(mesh->SetTarget(west, Vec3(15, 0, 0)));
    ASSERT_TRUE(mesh->SetTarget(east, Vec3(-15, 0, 0)));
    float closest = 1e9f;
    // The gap is sampled after every step, since the agents are closest only for a moment. Twenty
    // seconds is ample: 30 units at speed 4 take 7.5.
    for (int frame = 0; frame < 60 * 20; ++frame) {
        mesh->Update(1.0f / 60.0f);
        closest = std::min(closest, glm::length(mesh->AgentPosition(west) - mesh->AgentPosition(east)));
    }
    EXPECT_LT(mesh->RemainingDistance(west), 0.3f);
    EXPECT_LT(mesh->RemainingDistance(east), 0.3f);
    // Two radii make 1.6; a fifth less, 1.28, is still accepted as passing by.
    EXPECT_GT(closest, params.radius * 2.0f * 0.8f);
}

}  // namespace
