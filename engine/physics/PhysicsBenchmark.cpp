#include "engine/physics/PhysicsBenchmark.h"

#include <chrono>
#include <cstdint>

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
constexpr int kWarmUpSteps = 100;
constexpr int kMeasuredSteps = 5000;

// A small fixed generator, so that the scene is the same on every run and platform.
class Lcg {
public:
    float Next(float low, float high) {
        state_ = state_ * 6364136223846793005ull + 1442695040888963407ull;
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
        if (glider.Position().z > kCourseLength)
            glider.SetPosition(Vec3(glider.Position().x, glider.Position().y, 0));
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
        obstacle->SetPosition(Vec3(random.Next(-kCourseHalfWidth, kCourseHalfWidth),
                                   random.Next(-kCourseHalfWidth, kCourseHalfWidth),
                                   random.Next(20, kCourseLength)));
        obstacle->SetEulerAngles(Vec3(0, random.Next(0, 90), 0));
        obstacle->Add<BoxVolume>()->SetSize(Vec3(random.Next(1, 5), random.Next(1, 5), random.Next(1, 5)));
    }
    for (int i = 0; i < kGates; ++i) {
        SceneObject* gate = runtime.CreateObject("Gate");
        gate->SetPosition(Vec3(0, 0, (i + 1) * kCourseLength / (kGates + 1)));
        auto* volume = gate->Add<BoxVolume>();
        volume->SetSize(Vec3(2 * kCourseHalfWidth, 2 * kCourseHalfWidth, 1));
        volume->SetIsTrigger(true);
    }
    for (int i = 0; i < kGliders; ++i) {
        SceneObject* glider = runtime.CreateObject("Glider");
        glider->SetPosition(Vec3(-15.0f + 6.0f * i, 0, 0));
        auto* body = glider->Add<PhysicsBody>();
        body->SetUseGravity(false);
        body->SetFreezeRotation(true);
        auto* capsule = glider->Add<CapsuleVolume>();
        capsule->SetRadius(0.5f);
        capsule->SetHeight(2.0f);
        capsule->SetAxis(2);
        glider->Add<BenchPilot>();
    }
}

}  // namespace

double MeasurePhysicsStepsPerSecond() {
    const float scale = Time::Scale();
    Time::SetScale(1);
    double stepsPerSecond = 0;
    {
        Runtime runtime;
        BuildScene(runtime);
        PhysicsWorld& world = PhysicsWorld::Of(runtime);
        // One frame of exactly one fixed step, so that every step sets velocities and sweeps.
        for (int i = 0; i < kWarmUpSteps; ++i)
            runtime.AdvanceFrame(Time::kFixedStep);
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

}  // namespace engine
