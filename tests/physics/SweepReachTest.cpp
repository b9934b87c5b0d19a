// A box sweep passes over an object only when Bullet's own sweep of the box against it finds no
// hit before the nearest one so far: checked against Bullet on a table of places and on seeded
// shapes, sizes and sweeps.

#include <memory>
#include <random>
#include <string>
#include <vector>

#include <BulletCollision/CollisionDispatch/btCollisionWorld.h>
#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <BulletCollision/CollisionShapes/btCompoundShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>
#include <gtest/gtest.h>

#include "engine/physics/SweepReach.h"

namespace physics_tests {
namespace {

using engine::physics::SweepReach;

// Bullet's sweep of the box against one object: the share of the way to the first hit, or 1.
btScalar BulletHit(const btVector3& from, const btVector3& to, const btVector3& half,
                   btCollisionObject& object) {
    btBoxShape box(half);
    const btTransform start(btQuaternion::getIdentity(), from), end(btQuaternion::getIdentity(), to);
    btCollisionWorld::ClosestConvexResultCallback closest(from, to);
    btCollisionWorld::objectQuerySingle(&box, start, end, &object, object.getCollisionShape(),
                                        object.getWorldTransform(), closest, 0);
    return closest.hasHit() ? closest.m_closestHitFraction : 1;
}

std::unique_ptr<btCollisionObject> ObjectOf(btCollisionShape& shape, const btTransform& pose) {
    auto object = std::make_unique<btCollisionObject>();
    object->setCollisionShape(&shape);
    object->setWorldTransform(pose);
    return object;
}

// Every share it calls out of reach is one before which Bullet finds no hit; returns how many of
// `shares` it called out of reach.
int CheckAgainstBullet(const btVector3& from, const btVector3& to, const btVector3& half,
                       btCollisionObject& object, const std::vector<btScalar>& shares,
                       const std::string& what) {
    const btScalar hit = BulletHit(from, to, half, object);
    const SweepReach reach(from, to, half);
    int outOfReach = 0;
    for (btScalar share : shares) {
        if (!reach.CannotComeNearer(object, share))
            continue;
        ++outOfReach;
        EXPECT_GE(hit, share) << what << ": Bullet hits at " << hit << ", passed over before " << share;
    }
    return outOfReach;
}

TEST(SweepReachTest, PassesOverOnlyWhatBulletMeetsNoSooner) {
    btBoxShape tower(btVector3(5, 20, 5));
    struct Case {
        btVector3 at;
        btScalar share;
        bool outOfReach;
        const char* what;
    };
    // A box of half extents 2 swept 100 down z from the origin.
    const Case cases[] = {
        {{0, 0, 50}, 0.3f, true, "ahead, nearer hits so far"},
        {{0, 0, 50}, 0.5f, false, "ahead, farther hits so far"},
        {{0, 0, 50}, 1.0f, false, "ahead, no hit so far"},
        {{30, 0, 50}, 0.9f, true, "beside the way"},
        {{7.3f, 0, 50}, 0.9f, true, "just clear beside the way (2 + 5 + the margin)"},
        {{6.9f, 0, 50}, 0.9f, false, "grazing the way"},
        {{0, 0, -20}, 0.5f, true, "behind"},
        {{0, 0, 3}, 0.01f, false, "overlapped at the start"},
        {{0, 0, 200}, 0.99f, true, "beyond the end"},
    };
    const btVector3 from(0, 0, 0), to(0, 0, 100), half(2, 2, 2);
    for (const Case& c : cases) {
        auto object = ObjectOf(tower, btTransform(btQuaternion::getIdentity(), c.at));
        EXPECT_EQ(SweepReach(from, to, half).CannotComeNearer(*object, c.share), c.outOfReach) << c.what;
        CheckAgainstBullet(from, to, half, *object, {c.share}, c.what);
    }
}

TEST(SweepReachTest, NeverPassesOverASoonerHitOfBulletsOnSeededSweeps) {
    btBoxShape block(btVector3(4, 12, 6));
    btSphereShape ring(3);
    btCapsuleShape glider(0.6f, 2.4f);
    btCompoundShape body;
    btBoxShape wing(btVector3(3, 0.2f, 1));
    body.addChildShape(btTransform(btQuaternion::getIdentity(), btVector3(0, 1, 0)), &wing);
    body.addChildShape(btTransform(btQuaternion(btVector3(1, 0, 0), 1.2f), btVector3(0, -0.5f, 0)), &glider);
    btCollisionShape* shapes[] = {&block, &ring, &glider, &body};
    const char* names[] = {"block", "ring", "capsule", "compound"};

    std::mt19937 random(5);
    std::uniform_real_distribution<float> place(-15, 15), ahead(-20, 120), size(0.3f, 10),
        angle(-3.14f, 3.14f), unit(-1, 1);
    std::vector<btScalar> shares;
    for (int i = 1; i <= 20; ++i)
        shares.push_back(i * 0.05f);
    int outOfReach = 0, hits = 0, passedAfterHit = 0;
    for (int i = 0; i < 3000; ++i) {
        const int kind = i % 4;
        const btQuaternion turn =
            i % 3 == 0 ? btQuaternion::getIdentity()
                       : btQuaternion(btVector3(unit(random), unit(random), unit(random) + 2), angle(random));
        auto object = ObjectOf(*shapes[kind],
                               btTransform(turn, btVector3(place(random), place(random), ahead(random))));
        const btVector3 from(place(random) * 0.3f, place(random) * 0.3f, 0);
        // Straight down the course, or askew; some along an axis exactly.
        btVector3 to = i % 5 == 0
                           ? btVector3(from.x(), from.y(), 100)
                           : from + btVector3(unit(random) * 30, unit(random) * 10, 40 + ahead(random));
        const btVector3 half(size(random), size(random), size(random));
        const std::string what = std::string(names[kind]) + " case " + std::to_string(i);
        const int passed = CheckAgainstBullet(from, to, half, *object, shares, what);
        outOfReach += passed;
        const btScalar hit = BulletHit(from, to, half, *object);
        if (hit < 1) {
            ++hits;
            passedAfterHit += SweepReach(from, to, half).CannotComeNearer(*object, hit * 0.5f) ? 1 : 0;
        }
    }
    // Not a check that never says yes: many sweeps hit, and many shares are out of reach, even of
    // objects that are hit later on.
    EXPECT_GT(hits, 500);
    EXPECT_GT(outOfReach, 10000);
    EXPECT_GT(passedAfterHit, 100);
}

}  // namespace
}  // namespace physics_tests
