// The start-overlap shortcut of box sweeps: where it answers, it answers as Bullet's own contact
// test does (a point at negative distance), and it leaves everything near the boundary, turned
// boxes and shapes of other kinds to Bullet.

#include <memory>
#include <random>

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <BulletCollision/CollisionDispatch/btCollisionDispatcher.h>
#include <BulletCollision/CollisionDispatch/btCollisionWorld.h>
#include <BulletCollision/CollisionDispatch/btDefaultCollisionConfiguration.h>
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <BulletCollision/CollisionShapes/btCylinderShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>
#include <gtest/gtest.h>

#include "engine/physics/PlainOverlap.h"

namespace physics_tests {
namespace {

using engine::physics::PlainOverlap;
using Answer = PlainOverlap::Answer;

// Bullet's contact test of the probe box at `center` against `object`: any point at negative
// distance.
class BulletContact : public btCollisionWorld::ContactResultCallback {
public:
    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper*, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
        penetrating = penetrating || point.getDistance() < 0;
        return 0;
    }
    bool penetrating = false;
};

class PlainOverlapTest : public ::testing::Test {
protected:
    bool BulletSaysOverlapping(btBoxShape& probeShape, const btVector3& center, btCollisionObject& object) {
        btCollisionObject probe;
        probe.setCollisionShape(&probeShape);
        probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), center));
        BulletContact contact;
        world_.contactPairTest(&probe, &object, contact);
        return contact.penetrating;
    }

    // Decides, and where it decides checks the answer against Bullet's.
    Answer DecideAndCompare(btBoxShape& probe, const btVector3& center, btCollisionObject& object) {
        const Answer answer = PlainOverlap::Decide(probe, center, object);
        if (answer != Answer::AskBullet) {
            EXPECT_EQ(answer == Answer::Overlapping, BulletSaysOverlapping(probe, center, object))
                << "probe at " << center.x() << ", " << center.y() << ", " << center.z();
        }
        return answer;
    }

    static std::unique_ptr<btCollisionObject> ObjectOf(btCollisionShape& shape, const btTransform& pose) {
        auto object = std::make_unique<btCollisionObject>();
        object->setCollisionShape(&shape);
        object->setWorldTransform(pose);
        return object;
    }

    btDefaultCollisionConfiguration configuration_;
    btCollisionDispatcher dispatcher_{&configuration_};
    btDbvtBroadphase broadphase_;
    btCollisionWorld world_{&dispatcher_, &broadphase_, &configuration_};
};

struct OverlapCase {
    const char* what;
    btVector3 probeCenter;  // the probe has half extents 3, 2.5, 1
    Answer expected;
};

// The other volume: an unturned box of half extents 10, 20, 5 at the origin.
TEST_F(PlainOverlapTest, BoxAgainstUnturnedBox) {
    const OverlapCase cases[] = {
        {"far apart", {40, 0, 0}, Answer::Apart},
        {"apart by a hair more than the tolerance", {13.02f, 0, 0}, Answer::Apart},
        {"faces touching", {13, 0, 0}, Answer::AskBullet},
        {"sunk by less than the margins", {12.95f, 0, 0}, Answer::AskBullet},
        {"sunk by half a unit", {12.5f, 0, 0}, Answer::Overlapping},
        {"inside", {0, 0, 0}, Answer::Overlapping},
        {"apart along z only", {0, 0, 6.5f}, Answer::Apart},
        {"corner sunk into corner", {12.5f, 22, 5.5f}, Answer::Overlapping},
        {"corner beside corner, apart along y", {12.5f, 22.6f, 5.5f}, Answer::Apart},
    };
    btBoxShape probe(btVector3(3, 2.5f, 1));
    btBoxShape box(btVector3(10, 20, 5));
    const auto object = ObjectOf(box, btTransform::getIdentity());
    for (const OverlapCase& c : cases)
        EXPECT_EQ(DecideAndCompare(probe, c.probeCenter, *object), c.expected) << c.what;
}

// The other volume: a sphere of radius 4 at the origin. The probe's edges are rounded by its
// margin, so a sphere beside its corner is farther than from the sharp box.
TEST_F(PlainOverlapTest, BoxAgainstSphere) {
    const OverlapCase cases[] = {
        {"far apart", {0, 0, 30}, Answer::Apart},
        {"face touching", {0, 0, 5}, Answer::AskBullet},
        {"face apart", {0, 0, 5.1f}, Answer::Apart},
        {"face sunk", {0, 0, 4.8f}, Answer::Overlapping},
        {"centre inside the probe", {1, 1, 0.5f}, Answer::Overlapping},
        {"beside the corner, inside the sharp corner's reach", {5.3f, 4.8f, 3.3f}, Answer::Apart},
    };
    btBoxShape probe(btVector3(3, 2.5f, 1));
    btSphereShape sphere(4);
    const auto object = ObjectOf(sphere, btTransform::getIdentity());
    for (const OverlapCase& c : cases)
        EXPECT_EQ(DecideAndCompare(probe, c.probeCenter, *object), c.expected) << c.what;
}

// The other volume: a capsule of radius 1 whose axis (4 between the caps' centres) is turned 90
// degrees about z, so that it lies along x, at the origin.
TEST_F(PlainOverlapTest, BoxAgainstTurnedCapsule) {
    const OverlapCase cases[] = {
        {"far apart", {0, 0, 30}, Answer::Apart},
        {"beside the cap's end", {6.1f, 0, 0}, Answer::Apart},
        {"sunk into the cap's end", {5.5f, 0, 0}, Answer::Overlapping},
        {"touching the side", {0, 0, 2}, Answer::AskBullet},
        {"sunk into the side", {0, 0, 1.7f}, Answer::Overlapping},
        {"apart from the side", {0, 3.6f, 0}, Answer::Apart},
        {"axis through the probe", {1, 1, 0.5f}, Answer::Overlapping},
    };
    btBoxShape probe(btVector3(3, 2.5f, 1));
    btCapsuleShape capsule(1, 4);
    const auto object = ObjectOf(capsule, btTransform(btQuaternion(btVector3(0, 0, 1), SIMD_HALF_PI)));
    for (const OverlapCase& c : cases)
        EXPECT_EQ(DecideAndCompare(probe, c.probeCenter, *object), c.expected) << c.what;
}

TEST_F(PlainOverlapTest, LeavesTurnedBoxesOtherShapesAndThinBoxesToBullet) {
    btBoxShape probe(btVector3(3, 2.5f, 1));
    btBoxShape box(btVector3(10, 20, 5));
    const auto turned = ObjectOf(box, btTransform(btQuaternion(btVector3(0, 1, 0), 0.3f)));
    EXPECT_EQ(PlainOverlap::Decide(probe, btVector3(40, 0, 0), *turned), Answer::AskBullet);
    btCylinderShape cylinder(btVector3(1, 2, 1));
    const auto drum = ObjectOf(cylinder, btTransform::getIdentity());
    EXPECT_EQ(PlainOverlap::Decide(probe, btVector3(40, 0, 0), *drum), Answer::AskBullet);
    btBoxShape sheet(btVector3(10, 0.02f, 10));
    const auto thin = ObjectOf(sheet, btTransform::getIdentity());
    EXPECT_EQ(PlainOverlap::Decide(probe, btVector3(40, 0, 0), *thin), Answer::AskBullet);
    btBoxShape thinProbe(btVector3(0.05f, 1, 1));
    const auto block = ObjectOf(box, btTransform::getIdentity());
    EXPECT_EQ(PlainOverlap::Decide(thinProbe, btVector3(40, 0, 0), *block), Answer::AskBullet);
}

// Probes of look-ahead sizes at seeded places all round a box, a sphere and a turned capsule,
// many of them near the boundary: every answer given agrees with Bullet, and most places get one.
TEST_F(PlainOverlapTest, AgreesWithBulletAllRound) {
    std::mt19937 random(17);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    btBoxShape box(btVector3(6, 15, 4));
    btSphereShape sphere(3);
    btCapsuleShapeZ capsule(0.8f, 5);
    const auto boxObject = ObjectOf(box, btTransform(btQuaternion::getIdentity(), btVector3(1, 2, 3)));
    const auto sphereObject = ObjectOf(sphere, btTransform(btQuaternion::getIdentity(), btVector3(-2, 0, 1)));
    const auto capsuleObject = ObjectOf(
        capsule, btTransform(btQuaternion(btVector3(1, 2, 0.5f).normalized(), 0.7f), btVector3(2, -1, 0)));
    int answered = 0, tried = 0;
    for (btBoxShape* probe : {new btBoxShape(btVector3(3, 2.5f, 1)), new btBoxShape(btVector3(10, 10, 10))}) {
        for (btCollisionObject* object : {boxObject.get(), sphereObject.get(), capsuleObject.get()}) {
            for (int i = 0; i < 400; ++i) {
                const btVector3 center(unit(random) * 20, unit(random) * 30, unit(random) * 16);
                answered += DecideAndCompare(*probe, center, *object) != Answer::AskBullet ? 1 : 0;
                ++tried;
            }
        }
        delete probe;
    }
    EXPECT_GT(answered, tried * 9 / 10);
}

}  // namespace
}  // namespace physics_tests
