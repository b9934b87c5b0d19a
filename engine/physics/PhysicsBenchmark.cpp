/*
 * Times one glider course twice, through the engine's runtime and directly on Bullet, and returns
 * fixed steps per second of wall time. The constants below shape both scenes, and each builder
 * draws seven numbers per obstacle from a generator with the same start state. A change to the
 * sizes, the draws or the per-step work on one side therefore has to be made on the other too, or
 * the two results stop being comparable. Warm-up steps run before the clock starts in both cases.
 */
#include "engine/physics/PhysicsBenchmark.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "engine/core/Component.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/physics/CollisionVolume.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {
namespace {

constexpr int kGliders = 6;
constexpr int kObstacles = 500;
constexpr int kGates = 50;
constexpr float kCourseLength = 1000.0f;
constexpr float kCourseHalfWidth = 20.0f;
constexpr float kGliderSpeed = 20.0f;
// At speed 20 and 0.02 s per step an unhindered glider covers 0.4 units a step: 40 during the
// warm-up and 2000, two course lengths, while measured.
constexpr int kWarmUpSteps = 100;
constexpr int kMeasuredSteps = 5000;

// A small fixed generator, so that the scene is the same on every run and platform.
class Lcg {
public:
    float Next(float low, float high) {
        // Unsigned arithmetic wraps, which gives the generator its modulus of 2^64.
        state_ = state_ * 6364136223846793005ull + 1442695040888963407ull;
        // The shift leaves the top 24 bits, which a float holds exactly, so unit runs from 0 to
        // just below 1. With a range of 0 to 90, a unit of 0.5 gives 45.
        const float unit = static_cast<float>(state_ >> 40) / static_cast<float>(1ull << 24);
        return low + (high - low) * unit;
    }

private:
    uint64_t state_ = 0x9E3779B97F4A7C15ull;
};

// Flies forward at a set speed and looks ahead with a box sweep, as the gliders' controllers do.
class BenchPilot : public Component {
public:
    void OnFrame() override {
        SceneObject& glider = *Object();
        // Past the end the glider returns to z 0 with x and y unchanged, so a long run stays among
        // the obstacles.
        if (glider.Position().z > kCourseLength)
            glider.SetPosition(Vec3(glider.Position().x, glider.Position().y, 0));
        // Setting the whole velocity each frame also undoes whatever a collision did to it.
        if (PhysicsBody* body = glider.Get<PhysicsBody>())
            body->SetVelocity(Vec3(0, 0, kGliderSpeed));
        const auto hit = PhysicsWorld::Of(glider.GetRuntime())
                             .SweepBox(glider.Position(), Vec3(1.5f, 1.0f, 1.0f), Vec3(0, 0, 1), 12.0f,
                                       LayerMask::All(), &glider);
        hits += hit ? 1 : 0;
    }
    int hits = 0;
};

void BuildScene(Runtime& runtime) {
    Lcg random;
    for (int i = 0; i < kObstacles; ++i) {
        SceneObject* obstacle = runtime.CreateObject("Obstacle");
        // Obstacles begin at z 20 and have sides of at most about 5, so even a turned one leaves
        // the starting line at z 0 free.
        obstacle->SetPosition(Vec3(random.Next(-kCourseHalfWidth, kCourseHalfWidth),
                                   random.Next(-kCourseHalfWidth, kCourseHalfWidth),
                                   random.Next(20, kCourseLength)));
        obstacle->SetEulerAngles(Vec3(0, random.Next(0, 90), 0));
        obstacle->Add<BoxVolume>()->SetSize(Vec3(random.Next(1, 5), random.Next(1, 5), random.Next(1, 5)));
    }
    for (int i = 0; i < kGates; ++i) {
        SceneObject* gate = runtime.CreateObject("Gate");
        // Dividing by one more than the number of gates keeps them off both ends: the first stands
        // at about 19.6 and the last at about 980.4.
        gate->SetPosition(Vec3(0, 0, (i + 1) * kCourseLength / (kGates + 1)));
        auto* volume = gate->Add<BoxVolume>();
        // The gate spans the full 40 by 40 cross-section of the course, so gliders pass through it
        // rather than around it.
        volume->SetSize(Vec3(2 * kCourseHalfWidth, 2 * kCourseHalfWidth, 1));
        volume->SetIsTrigger(true);
    }
    for (int i = 0; i < kGliders; ++i) {
        SceneObject* glider = runtime.CreateObject("Glider");
        // The gliders start at x -15, -9, -3, 3, 9 and 15, well apart for capsules of radius 0.5.
        glider->SetPosition(Vec3(-15.0f + 6.0f * i, 0, 0));
        auto* body = glider->Add<PhysicsBody>();
        body->SetUseGravity(false);
        body->SetFreezeRotation(true);
        auto* capsule = glider->Add<CapsuleVolume>();
        capsule->SetRadius(0.5f);
        capsule->SetHeight(2.0f);
        // Axis 2 lays the capsule along z, the direction of flight, and the frozen rotation keeps
        // it there.
        capsule->SetAxis(2);
        glider->Add<BenchPilot>();
    }
}

}  // namespace

double MeasurePhysicsStepsPerSecond() {
    // The time scale is global, so the caller's value is saved here and put back once the runtime
    // is gone.
    const float scale = Time::Scale();
    Time::SetScale(1);
    double stepsPerSecond = 0;
    {
        // The inner block destroys the runtime while the scale is still 1; the world reference is
        // valid only inside it.
        Runtime runtime;
        BuildScene(runtime);
        PhysicsWorld& world = PhysicsWorld::Of(runtime);
        // One frame of exactly one fixed step, so that every step sets velocities and sweeps.
        for (int i = 0; i < kWarmUpSteps; ++i)
            runtime.AdvanceFrame(Time::kFixedStep);
        // The rate comes from the world's own step counter, so it reflects the steps that really
        // ran, not the frames requested.
        const int before = world.StepCount();
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < kMeasuredSteps; ++i)
            runtime.AdvanceFrame(Time::kFixedStep);
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        stepsPerSecond = (world.StepCount() - before) / seconds;
    }
    Time::SetScale(scale);
    return stepsPerSecond;
}

namespace {

// Leaves out the probe's own glider and records what the probe starts in.
class RawStartOverlaps : public btCollisionWorld::ContactResultCallback {
public:
    // The vector is held by reference: it must outlive the callback, and results land in it
    // directly.
    RawStartOverlaps(const btCollisionObject* self, std::vector<const btCollisionObject*>& found)
        : self_(self), found_(found) {}
    // This replaces Bullet's default group and mask test, so everything except the glider itself
    // is considered.
    bool needsCollision(btBroadphaseProxy* proxy) const override { return proxy->m_clientObject != self_; }
    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* a, int, int,
                             const btCollisionObjectWrapper* b, int, int) override {
        // Bullet can also report points that are close but still apart; a negative distance means
        // real penetration.
        if (point.getDistance() < 0) {
            const btCollisionObject* other = a->getCollisionObject()->getUserIndex() == -1
                                                 ? b->getCollisionObject()
                                                 : a->getCollisionObject();
            // One object can give several contact points but is listed once.
            if (std::find(found_.begin(), found_.end(), other) == found_.end())
                found_.push_back(other);
        }
        return 0;
    }

private:
    const btCollisionObject* self_;
    std::vector<const btCollisionObject*>& found_;
};

// Keeps the nearest hit of a sweep, leaving out the glider itself and the objects found by the
// contact test at the start. The skip list is a reference, so it has to be filled before the sweep
// and stay alive during it.
class RawClosest : public btCollisionWorld::ClosestConvexResultCallback {
public:
    RawClosest(const btVector3& from, const btVector3& to, const btCollisionObject* self,
               const std::vector<const btCollisionObject*>& skip)
        : ClosestConvexResultCallback(from, to), self_(self), skip_(skip) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override { return proxy->m_clientObject != self_; }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorldSpace) override {
        // Returning the current fraction leaves the closest hit as it was, so a skipped object
        // does not hide one farther along.
        if (std::find(skip_.begin(), skip_.end(), result.m_hitCollisionObject) != skip_.end())
            return m_closestHitFraction;
        return ClosestConvexResultCallback::addSingleResult(result, normalInWorldSpace);
    }

private:
    const btCollisionObject* self_;
    const std::vector<const btCollisionObject*>& skip_;
};

}  // namespace

double MeasureRawBulletStepsPerSecond() {
    // The world keeps pointers to these four parts, so they are declared first and destroyed after
    // it.
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher(&configuration);
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &configuration);
    world.setGravity(btVector3(0, -9.81f, 0));
    // Only active objects get their bounds recomputed each step; the obstacles and gates never
    // move.
    world.setForceUpdateAllAabbs(false);

    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> statics;
    Lcg random;
    for (int i = 0; i < kObstacles; ++i) {
        const btVector3 position(random.Next(-kCourseHalfWidth, kCourseHalfWidth),
                                 random.Next(-kCourseHalfWidth, kCourseHalfWidth),
                                 random.Next(20, kCourseLength));
        const float heading = random.Next(0, 90);
        // Bullet's box shape takes half extents, so a drawn side of 4 becomes 2.
        const btVector3 half(random.Next(1, 5) * 0.5f, random.Next(1, 5) * 0.5f, random.Next(1, 5) * 0.5f);
        shapes.push_back(std::make_unique<btBoxShape>(half));
        auto object = std::make_unique<btCollisionObject>();
        object->setCollisionShape(shapes.back().get());
        object->setWorldTransform(
            btTransform(btQuaternion(btVector3(0, 1, 0), heading * SIMD_PI / 180), position));
        // The mask leaves out the static group, so obstacles and gates are never paired with each
        // other.
        world.addCollisionObject(object.get(), btBroadphaseProxy::StaticFilter,
                                 btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
        statics.push_back(std::move(object));
    }
    for (int i = 0; i < kGates; ++i) {
        shapes.push_back(std::make_unique<btBoxShape>(btVector3(kCourseHalfWidth, kCourseHalfWidth, 0.5f)));
        auto gate = std::make_unique<btCollisionObject>();
        gate->setCollisionShape(shapes.back().get());
        gate->setWorldTransform(btTransform(btQuaternion::getIdentity(),
                                            btVector3(0, 0, (i + 1) * kCourseLength / (kGates + 1))));
        // Without contact response a gate still produces contacts but pushes nothing, which makes
        // it a trigger.
        gate->setCollisionFlags(gate->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
        world.addCollisionObject(gate.get(), btBroadphaseProxy::StaticFilter,
                                 btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
        statics.push_back(std::move(gate));
    }
    // Bullet's capsule height excludes the caps: 1.0 plus two radii of 0.5 gives the same total of
    // 2 as CapsuleVolume. All gliders share this one shape.
    btCapsuleShapeZ capsule(0.5f, 1.0f);
    std::vector<std::unique_ptr<btRigidBody>> gliders;
    for (int i = 0; i < kGliders; ++i) {
        btVector3 inertia(0, 0, 0);
        capsule.calculateLocalInertia(1.0f, inertia);
        // With no motion state, the body's world transform is read and written directly.
        btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, &capsule, inertia);
        info.m_startWorldTransform.setOrigin(btVector3(-15.0f + 6.0f * i, 0, 0));
        auto body = std::make_unique<btRigidBody>(info);
        body->setGravity(btVector3(0, 0, 0));
        // The flag has to be set before addRigidBody, which would otherwise give the body the
        // world's gravity.
        body->setFlags(body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
        body->setAngularFactor(btVector3(0, 0, 0));
        // A body that fell asleep would make later steps cheaper and distort the measurement.
        body->setActivationState(DISABLE_DEACTIVATION);
        body->setUserIndex(-1);
        world.addRigidBody(body.get());
        gliders.push_back(std::move(body));
    }

    btBoxShape probe(btVector3(1.5f, 1.0f, 1.0f));
    std::vector<const btCollisionObject*> startOverlaps;
    std::set<std::pair<const void*, const void*>> touching;
    int hits = 0;
    auto step = [&] {
        for (auto& glider : gliders) {
            // This is a copy, so the wrapped position must be written back; the sweep then starts
            // from the same copy.
            btTransform transform = glider->getWorldTransform();
            if (transform.getOrigin().z() > kCourseLength) {
                transform.getOrigin().setZ(0);
                glider->setWorldTransform(transform);
            }
            glider->setLinearVelocity(btVector3(0, 0, kGliderSpeed));
            const btTransform from(btQuaternion::getIdentity(), transform.getOrigin());
            const btTransform to(btQuaternion::getIdentity(), transform.getOrigin() + btVector3(0, 0, 12.0f));
            // The temporary object is never added to the world; it only gives the contact test a
            // shape and a place.
            btCollisionObject start;
            start.setCollisionShape(&probe);
            start.setWorldTransform(from);
            // The list belongs to one glider's start position, so it is emptied for each, and the
            // test must fill it before the sweep reads it.
            startOverlaps.clear();
            RawStartOverlaps overlaps(glider.get(), startOverlaps);
            world.contactTest(&start, overlaps);
            RawClosest closest(from.getOrigin(), to.getOrigin(), glider.get(), startOverlaps);
            world.convexSweepTest(&probe, from, to, closest);
            hits += closest.hasHit() ? 1 : 0;
        }
        // Zero substeps makes Bullet advance once by exactly the given time, without accumulating
        // or interpolating.
        world.stepSimulation(Time::kFixedStep, 0, Time::kFixedStep);
        touching.clear();
        for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
            const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(i);
            for (int p = 0; p < manifold->getNumContacts(); ++p) {
                // A manifold can exist while its shapes are still apart, so one point at distance
                // 0 or less is required, and one is enough.
                if (manifold->getContactPoint(p).getDistance() <= 0) {
                    touching.emplace(manifold->getBody0(), manifold->getBody1());
                    break;
                }
            }
        }
    };
    for (int i = 0; i < kWarmUpSteps; ++i)
        step();
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kMeasuredSteps; ++i)
        step();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // The objects and shapes are declared after the world and destroyed before it, so they are
    // taken out first to leave it no dangling pointers.
    for (auto& glider : gliders)
        world.removeRigidBody(glider.get());
    for (auto& object : statics)
        world.removeCollisionObject(object.get());
    // The count starts at 0 and only grows, so this gives the rate while making the sweep results
    // part of the return value.
    return hits >= 0 ? kMeasuredSteps / seconds : 0.0;
}

}  // namespace engine
