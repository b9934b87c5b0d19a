// The broadphase's walk for sweeps and rays hands on the same objects in the same order as
// Bullet's own walk of the same trees, whatever the sweep, while objects come to rest, are moved
// by code, leave, or rest without being static.

#include <memory>
#include <random>
#include <string>
#include <vector>

#include <BulletCollision/CollisionDispatch/btCollisionDispatcher.h>
#include <BulletCollision/CollisionDispatch/btCollisionWorld.h>
#include <BulletCollision/CollisionDispatch/btDefaultCollisionConfiguration.h>
#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <gtest/gtest.h>

#include "engine/physics/SweepBroadphase.h"

namespace physics_tests {
namespace {

using engine::physics::SweepBroadphase;

// Records what a walk hands on, set up as Bullet's sweep sets up its own callback.
class Met : public btBroadphaseRayCallback {
public:
    Met(const btVector3& from, const btVector3& to) {
        const btVector3 delta = to - from;
        const btVector3 direction = delta.fuzzyZero() ? btVector3(0, 0, 0) : delta.normalized();
        for (int i = 0; i < 3; ++i) {
            m_rayDirectionInverse[i] = direction[i] == 0 ? btScalar(BT_LARGE_FLOAT) : 1 / direction[i];
            m_signs[i] = m_rayDirectionInverse[i] < 0;
        }
        m_lambda_max = direction.dot(delta);
    }
    bool process(const btBroadphaseProxy* proxy) override {
        objects.push_back(proxy->m_clientObject);
        return true;
    }
    std::vector<const void*> objects;
};

class SweepBroadphaseTest : public ::testing::Test {
protected:
    SweepBroadphaseTest()
        : dispatcher_(&configuration_), world_(&dispatcher_, &broadphase_, &configuration_), random_(17) {
        // As the physics world has it: objects asleep keep their bounds unless moved by code.
        world_.setForceUpdateAllAabbs(false);
    }

    ~SweepBroadphaseTest() override {
        for (auto& object : objects_)
            world_.removeCollisionObject(object.get());
    }

    btCollisionObject* Add(const btVector3& center, const btVector3& half, bool rests = true) {
        shapes_.push_back(std::make_unique<btBoxShape>(half));
        auto object = std::make_unique<btCollisionObject>();
        object->setCollisionShape(shapes_.back().get());
        object->setWorldTransform(btTransform(btQuaternion::getIdentity(), center));
        object->setCollisionFlags(rests ? btCollisionObject::CF_STATIC_OBJECT
                                        : btCollisionObject::CF_KINEMATIC_OBJECT);
        world_.addCollisionObject(object.get());
        object->forceActivationState(ISLAND_SLEEPING);
        objects_.push_back(std::move(object));
        return objects_.back().get();
    }
    // A long street of buildings, walls across it, and side limits along all of it.
    void MakeCourse() {
        std::uniform_real_distribution<float> x(-60, 60), z(0, 1500), size(2, 12);
        for (int i = 0; i < 150; ++i)
            Add(btVector3(x(random_), 20, z(random_)), btVector3(size(random_), 20, size(random_)));
        for (int i = 1; i < 8; ++i)
            Add(btVector3(0, 40, i * 200.0f), btVector3(70, 40, 1));
        Add(btVector3(-80, 50, 750), btVector3(2, 50, 800));
        Add(btVector3(80, 50, 750), btVector3(2, 50, 800));
    }
    void Steps(int count) {
        for (int i = 0; i < count; ++i)
            world_.performDiscreteCollisionDetection();
    }
    // A sweep of a box with half extents `half` from `from` to `to`, walked both ways: the same
    // objects in the same order. Returns how many were met.
    size_t Compare(const btVector3& from, const btVector3& to, const btVector3& half,
                   const std::string& what) {
        Met ours(from, to), bullets(from, to);
        broadphase_.rayTest(from, to, ours, -half, half);
        broadphase_.btDbvtBroadphase::rayTest(from, to, bullets, -half, half);
        EXPECT_EQ(ours.objects, bullets.objects) << what;
        return bullets.objects.size();
    }
    // Many sweeps all along the course; returns how many objects they met in all.
    size_t CompareMany(int count, const std::string& what) {
        std::uniform_real_distribution<float> x(-90, 90), y(-5, 100), z(-50, 1550), reach(-150, 150),
            half(0.5f, 12);
        size_t met = 0;
        for (int i = 0; i < count; ++i) {
            const btVector3 from(x(random_), y(random_), z(random_));
            const btVector3 to =
                from + btVector3(reach(random_) * 0.3f, reach(random_) * 0.1f, reach(random_));
            met += Compare(from, to, btVector3(half(random_), half(random_), half(random_)),
                           what + " sweep " + std::to_string(i));
        }
        return met;
    }

    btDefaultCollisionConfiguration configuration_;
    btCollisionDispatcher dispatcher_;
    SweepBroadphase broadphase_;
    btCollisionWorld world_;
    std::mt19937 random_;
    std::vector<std::unique_ptr<btBoxShape>> shapes_;
    std::vector<std::unique_ptr<btCollisionObject>> objects_;
};

TEST_F(SweepBroadphaseTest, SweepsOfEveryKindMeetWhatBulletsWalkMeets) {
    MakeCourse();
    Steps(3);  // all at rest
    struct Case {
        btVector3 from, to, half;
        const char* what;
    };
    const Case cases[] = {
        {{0, 20, 0}, {0, 20, 1500}, {10, 10, 10}, "straight down the course"},
        {{0, 20, 1500}, {0, 20, 0}, {10, 10, 10}, "back up it"},
        {{-90, 20, 400}, {90, 20, 400}, {1, 1, 1}, "across it"},
        {{0, 150, 700}, {0, -10, 700}, {3, 2.5f, 1}, "straight down from the sky"},
        {{-50, 20, 100}, {60, 30, 900}, {3, 2.5f, 1}, "askew"},
        {{5, 20, 600}, {5, 20, 600}, {10, 10, 10}, "not moving"},
        {{0, 20, 199}, {0, 20, 201}, {20, 20, 20}, "through a wall"},
        {{0, 20, 2000}, {0, 20, 2100}, {10, 10, 10}, "beyond the course's end"},
        {{0, 20, 300}, {0, 20, 300.001f}, {0.001f, 0.001f, 0.001f}, "a short thin ray"},
    };
    size_t met = 0;
    for (const Case& c : cases)
        met += Compare(c.from, c.to, c.half, c.what);
    EXPECT_GT(met, 40u) << "the sweeps meet many objects";
    EXPECT_GT(CompareMany(400, "seeded"), 300u);
    EXPECT_TRUE(broadphase_.SlicesComplete());
}

TEST_F(SweepBroadphaseTest, ObjectsMovedByCodeOrGoneAreMetWhereTheyAreNow) {
    MakeCourse();
    Steps(3);
    std::uniform_real_distribution<float> x(-60, 60), z(0, 1500);
    for (int round = 0; round < 6; ++round) {
        // Some move (out of the resting tree until they rest again), some leave.
        for (int i = round; i < 150; i += 7) {
            btCollisionObject& object = *objects_[i];
            object.setWorldTransform(
                btTransform(btQuaternion::getIdentity(), btVector3(x(random_), 20, z(random_))));
            world_.updateSingleAabb(&object);
        }
        world_.removeCollisionObject(objects_.back().get());
        objects_.pop_back();
        const std::string what = "round " + std::to_string(round);
        EXPECT_GT(CompareMany(60, what + " just moved"), 20u);
        Steps(1);
        CompareMany(60, what + " a step later");
        Steps(2);
        CompareMany(60, what + " at rest again");
    }
    EXPECT_TRUE(broadphase_.SlicesComplete());
}

TEST_F(SweepBroadphaseTest, AnObjectAtRestThatIsNotStaticLeavesTheWalkToBullet) {
    MakeCourse();
    Add(btVector3(0, 20, 500), btVector3(5, 5, 5), /*rests=*/false);  // a kinematic box nobody moves
    Steps(3);
    EXPECT_FALSE(broadphase_.SlicesComplete());
    EXPECT_GT(CompareMany(200, "not sliced"), 150u);
    EXPECT_GT(
        Compare(btVector3(0, 20, 400), btVector3(0, 20, 600), btVector3(1, 1, 1), "onto the kinematic box"),
        0u);
}

}  // namespace
}  // namespace physics_tests
