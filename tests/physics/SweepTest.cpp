// Box sweeps: the first volume ahead, of any shape and rotation, triggers included, skipping the
// volumes the box starts in, those on layers outside the mask, and those of an ignored hierarchy.

#include <cmath>
#include <optional>

#include "PhysicsFixture.h"

namespace physics_tests {
namespace {

class SweepTest : public PhysicsTest {};

enum class Kind { Box, Sphere, CapsuleAcross, CapsuleAlong };

struct Target {
    const char* name;
    Kind kind;
    float z;
    float yaw = 0;  // degrees about y
    const char* layer = nullptr;
    bool trigger = false;
    bool underIgnored = false;  // a child of the object the sweep ignores
    bool onBody = false;        // a child of a kinematic body, 2 behind the volume
};

struct SweepCase {
    const char* what;
    std::vector<Target> targets;
    std::vector<const char*> maskLayers;  // empty: all layers
    const char* expectedHit;              // null: nothing
    float expectedDistance;
};

// The box swept: half extents 0.5 from the origin along +z over 30, inside a static block that
// reaches 5 ahead of it (moving deeper into it would be a hit at 0 if it were not skipped).
constexpr float kHalf = 0.5f;
constexpr float kReach = 30;
const float kDiagonal = std::sqrt(2.0f);

TEST_F(SweepTest, FindsTheFirstVolumeAheadAndSkipsWhatItShould) {
    const SweepCase cases[] = {
        {"box ahead", {{"Wall", Kind::Box, 10}}, {}, "Wall", 10 - 1 - kHalf},
        {"box turned 45 degrees, its edge first",
         {{"Wall", Kind::Box, 10, 45}},
         {},
         "Wall",
         10 - kDiagonal - kHalf},
        {"sphere", {{"Ball", Kind::Sphere, 10}}, {}, "Ball", 10 - 1 - kHalf},
        {"capsule across the path", {{"Log", Kind::CapsuleAcross, 10}}, {}, "Log", 10 - 0.5f - kHalf},
        {"capsule along the path", {{"Pole", Kind::CapsuleAlong, 12}}, {}, "Pole", 12 - 2 - kHalf},
        {"nearest of two", {{"Far", Kind::Box, 15}, {"Near", Kind::Box, 10}}, {}, "Near", 10 - 1 - kHalf},
        {"trigger ahead counts",
         {{"Gate", Kind::Box, 7, 0, nullptr, true}, {"Wall", Kind::Box, 10}},
         {},
         "Gate",
         7 - 1 - kHalf},
        {"layer outside the mask",
         {{"Rider", Kind::Box, 7, 0, "Human"}, {"Wall", Kind::Box, 10}},
         {"Default"},
         "Wall",
         10 - 1 - kHalf},
        {"layer inside the mask",
         {{"Rider", Kind::Box, 7, 0, "Human"}, {"Wall", Kind::Box, 10}},
         {"Human"},
         "Rider",
         7 - 1 - kHalf},
        {"ignored hierarchy",
         {{"OwnWing", Kind::Box, 7, 0, nullptr, false, true}, {"Wall", Kind::Box, 10}},
         {},
         "Wall",
         10 - 1 - kHalf},
        {"volume on a child of a body",
         {{"Wing", Kind::Box, 8, 0, nullptr, false, false, true}},
         {},
         "Wing",
         8 - 1 - kHalf},
        {"beyond the reach", {{"Wall", Kind::Box, 40}}, {}, nullptr, 0},
        {"only the block it starts in", {}, {}, nullptr, 0},
    };
    for (const SweepCase& c : cases) {
        SCOPED_TRACE(c.what);
        Fresh();
        SceneObject* self = World().CreateObject("Self");
        Box("Block", Vec3(0, 0, 2), Vec3(3, 3, 6));
        for (const Target& t : c.targets) {
            SceneObject* parent = t.underIgnored ? self : nullptr;
            Vec3 position(0, 0, t.z);
            if (t.onBody) {
                parent = World().CreateObject("Carrier");
                parent->SetPosition(Vec3(0, 0, t.z + 2));
                parent->Add<engine::PhysicsBody>()->SetKinematic(true);
            }
            SceneObject* object = World().CreateObject(t.name, parent);
            object->SetPosition(position);
            object->SetEulerAngles(Vec3(0, t.yaw, 0));
            if (t.layer)
                object->SetLayer(engine::Layers::FromName(t.layer));
            engine::CollisionVolume* volume = nullptr;
            switch (t.kind) {
                case Kind::Box:
                    volume = object->Add<engine::BoxVolume>();
                    static_cast<engine::BoxVolume*>(volume)->SetSize(Vec3(2));
                    break;
                case Kind::Sphere:
                    volume = object->Add<engine::SphereVolume>();
                    static_cast<engine::SphereVolume*>(volume)->SetRadius(1);
                    break;
                case Kind::CapsuleAcross:
                case Kind::CapsuleAlong: {
                    auto* capsule = object->Add<engine::CapsuleVolume>();
                    capsule->SetRadius(0.5f);
                    capsule->SetHeight(4);
                    capsule->SetAxis(t.kind == Kind::CapsuleAcross ? 0 : 2);
                    volume = capsule;
                    break;
                }
            }
            volume->SetIsTrigger(t.trigger);
        }
        engine::LayerMask mask = engine::LayerMask::All();
        if (!c.maskLayers.empty()) {
            mask.bits = 0;
            for (const char* layer : c.maskLayers)
                mask.bits |= engine::LayerMask::Of({layer}).bits;
        }
        // Made in this frame, before any step: the sweep sees them all the same.
        const auto hit = Physics().SweepBox(Vec3(0), Vec3(kHalf), Vec3(0, 0, 1), kReach, mask, self);
        if (!c.expectedHit) {
            EXPECT_FALSE(hit.has_value()) << hit->object->Name();
            continue;
        }
        ASSERT_TRUE(hit.has_value());
        EXPECT_EQ(hit->object->Name(), c.expectedHit);
        EXPECT_EQ(hit->volume, hit->object->Get<engine::CollisionVolume>());
        EXPECT_NEAR(hit->distance, c.expectedDistance, 0.05f);
        EXPECT_NEAR(hit->point.z, c.expectedDistance + kHalf, 0.1f);
        EXPECT_LT(hit->normal.z, -0.5f) << "the normal faces the sweep";
    }
}

TEST_F(SweepTest, LayerMasksByName) {
    const engine::LayerMask human = engine::LayerMask::Of({"Human"});
    EXPECT_TRUE(human.Contains(engine::Layers::FromName("Human")));
    EXPECT_FALSE(human.Contains(engine::Layers::kDefault));
    const engine::LayerMask both = engine::LayerMask::Of({"Human", "Default"});
    EXPECT_TRUE(both.Contains(engine::Layers::kDefault));
    EXPECT_TRUE(both.Contains(engine::Layers::FromName("Human")));
    EXPECT_TRUE(engine::LayerMask::All().Contains(31));
}

TEST_F(SweepTest, AVolumeSwitchedOffIsNotHit) {
    SceneObject* wall = Box("Wall", Vec3(0, 0, 10), Vec3(2, 2, 2));
    ASSERT_TRUE(Physics().SweepBox(Vec3(0), Vec3(kHalf), Vec3(0, 0, 1), kReach).has_value());
    wall->Get<engine::BoxVolume>()->SetEnabled(false);
    EXPECT_FALSE(Physics().SweepBox(Vec3(0), Vec3(kHalf), Vec3(0, 0, 1), kReach).has_value());
    wall->Get<engine::BoxVolume>()->SetEnabled(true);
    EXPECT_TRUE(Physics().SweepBox(Vec3(0), Vec3(kHalf), Vec3(0, 0, 1), kReach).has_value());
}

// The start is tested object by object against what the sweep meets: a volume the box starts in
// is left out, whatever lies behind it is still found, and a body the box starts in is still hit
// by its other volumes (and passed over when it has none).
TEST_F(SweepTest, WhatTheBoxStartsInIsLeftOutAndWhatLiesBehindItIsHit) {
    struct StartCase {
        const char* what;
        bool body;          // the two volumes belong to one kinematic body
        bool startTrigger;  // the volume the box starts in is a trigger
        const char* expectedHit;
        bool aheadApart = false;  // the volume ahead is a static wall, not the body's
    };
    const StartCase cases[] = {
        {"a trigger it starts in, a wall behind", false, true, "Ahead"},
        {"a wall it starts in, a wall behind", false, false, "Ahead"},
        {"one body: it starts in one of its volumes, the other ahead", true, false, "Ahead"},
        {"one body: it starts in its trigger, its solid ahead", true, true, "Ahead"},
        {"one body: it starts in its only solid, a wall behind", true, false, "Ahead", true},
    };
    for (const StartCase& c : cases) {
        SCOPED_TRACE(c.what);
        Fresh();
        SceneObject* carrier = nullptr;
        if (c.body) {
            carrier = World().CreateObject("Carrier");
            carrier->Add<engine::PhysicsBody>()->SetKinematic(true);
        }
        Box("Around", Vec3(0, 0, 1), Vec3(2, 2, 4), c.startTrigger, carrier);
        Box("Ahead", Vec3(0, 0, 12), Vec3(2, 2, 2), false, c.aheadApart ? nullptr : carrier);
        Steps(1);
        for (int frame = 0; frame < 2; ++frame) {
            const auto hit = Physics().SweepBox(Vec3(0), Vec3(kHalf), Vec3(0, 0, 1), kReach);
            ASSERT_TRUE(hit.has_value());
            EXPECT_EQ(hit->object->Name(), c.expectedHit);
            EXPECT_NEAR(hit->distance, 12 - 1 - kHalf, 0.05f);
            // Moved out of the start volume, the same sweep meets it again from outside.
            const auto back = Physics().SweepBox(Vec3(0, 0, -8), Vec3(kHalf), Vec3(0, 0, 1), kReach);
            ASSERT_TRUE(back.has_value());
            EXPECT_EQ(back->object->Name(), "Around");
            EXPECT_NEAR(back->distance, 8 - 1 - kHalf, 0.05f);
            Steps(1);
        }
    }
}

}  // namespace
}  // namespace physics_tests
