// Transforms in the world's convention: left-handed, y up, z down the course; Euler angles in
// degrees applied roll, then pitch, then heading.

#include <functional>

#include <gtest/gtest.h>

#include "support/TestWorld.h"

using engine::Vec3;

namespace {

// Checks rotation and placement from the bottom up: first the Euler conversions against vectors
// worked out by hand, then positions through parents, and last the stamps and kept values that
// must notice moves higher in the tree. Hand-worked results are compared per component within a
// tolerance. The tests of the kept inverse and kept rotation instead compare exactly with a value
// computed afresh, so that a stale result cannot pass as rounding.
void ExpectNear(const Vec3& actual, const Vec3& expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// The euler field holds pitch, heading and roll in x, y and z; forward is where local +z must end
// up.
struct DirectionCase {
    Vec3 euler;
    Vec3 forward;
    const char* what;
};

TEST(EulerConvention, AnglesTurnTheForwardAxisAsTheGameExpects) {
    // The sine and cosine of 45 degrees, about 0.7071. In the last case pitch 45 takes +z to (0,
    // -s, s), then heading 90 swings the z part onto +x, giving (s, -s, 0). Heading first would
    // put the axis on +x, which pitch turns about, and leave (1, 0, 0).
    const float s = std::sqrt(0.5f);
    const DirectionCase cases[] = {
        {{0, 0, 0}, {0, 0, 1}, "no rotation looks down the course"},
        {{90, 0, 0}, {0, -1, 0}, "positive pitch puts the nose down"},
        {{-45, 0, 0}, {0, s, s}, "negative pitch climbs"},
        {{0, 90, 0}, {1, 0, 0}, "positive heading turns right"},
        {{0, -45, 0}, {-s, 0, s}, "negative heading turns left"},
        {{0, 0, 90}, {0, 0, 1}, "roll leaves the forward axis"},
        {{45, 90, 0}, {s, -s, 0}, "pitch is applied before heading"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ExpectNear(engine::QuatFromEuler(c.euler) * Vec3(0, 0, 1), c.forward);
    }
}

TEST(EulerConvention, RollIsAppliedFirst) {
    // Roll 90 then heading 90: the right wing (+x) first points down, heading keeps it down.
    ExpectNear(engine::QuatFromEuler({0, 90, 90}) * Vec3(1, 0, 0), {0, 1, 0});
    // Roll alone already takes +x to +y, the axis that heading turns about, so the heading above
    // changes nothing. With heading first, +x would go to -z and roll would leave it there.
    ExpectNear(engine::QuatFromEuler({0, 0, 90}) * Vec3(1, 0, 0), {0, 1, 0});
}

TEST(EulerConvention, AnglesReadBackAsTheyWereSet) {
    // Pitch stays well inside 90 degrees either way, because at 90 heading and roll turn about the
    // same axis and cannot be told apart. Heading and roll stay within 180, so each rotation has
    // one set of angles to read back.
    const Vec3 cases[] = {{0, 0, 0}, {25, 0, 0}, {-25, 30, 0}, {10, -45, 80}, {-44, 170, -120}, {0, 0, 179}};
    for (const Vec3& euler : cases) {
        SCOPED_TRACE(testing::Message() << euler.x << "," << euler.y << "," << euler.z);
        ExpectNear(engine::EulerFromQuat(engine::QuatFromEuler(euler)), euler, 1e-3f);
    }
}

class TransformTest : public testing_support::TestWorld {};

TEST_F(TransformTest, ChildPlacementFollowsItsParent) {
    auto* parent = World().CreateObject("Stage");
    parent->SetPosition({10, 0, 0});
    parent->SetEulerAngles({0, 90, 0});
    parent->SetLocalScale({2, 2, 2});
    auto* child = World().CreateObject("Child", parent);
    child->SetLocalPosition({0, 1, 1});
    // Local +z under a 90 degree heading points along world +x; scale doubles the offset.
    ExpectNear(child->Position(), {12, 2, 0});
    // An object's own position is its local origin, whatever its rotation and scale.
    ExpectNear(child->InverseTransformPoint(child->Position()), {0, 0, 0});
    child->SetPosition({10, 0, 4});
    // The way back: (10, 0, 4) less the parent's position is (0, 0, 4), undoing the heading gives
    // (-4, 0, 0), and halving for the scale gives (-2, 0, 0).
    ExpectNear(child->LocalPosition(), {-2, 0, 0});
}

TEST_F(TransformTest, ReparentingKeepsWorldPlacementWhenAsked) {
    auto* stage = World().CreateObject("Stage");
    stage->SetPosition({0, 100, 50});
    stage->SetEulerAngles({0, 30, 0});
    auto* glider = World().CreateObject("Player");
    glider->SetPosition({1, 2, 3});
    glider->SetEulerAngles({10, 0, 0});
    // With true the local values are worked out anew so that the world placement stays. Had they
    // been kept, the stage's height of 100 would lift the glider from y 2 to y 102.
    glider->SetParent(stage, true);
    ExpectNear(glider->Position(), {1, 2, 3});
    ExpectNear(glider->EulerAngles(), {10, 0, 0}, 1e-3f);
    EXPECT_EQ(glider->Parent(), stage);
    EXPECT_EQ(World().TopLevelObjects().size(), 1u);

    auto* other = World().CreateObject("Other");
    other->SetLocalPosition({1, 2, 3});
    // With false the local values stay as they are, and the world placement changes with the new
    // parent.
    other->SetParent(stage, false);
    ExpectNear(other->LocalPosition(), {1, 2, 3});

    glider->SetParent(nullptr, true);
    ExpectNear(glider->Position(), {1, 2, 3});
    // The stage and the glider; Other is still under the stage.
    EXPECT_EQ(World().TopLevelObjects().size(), 2u);
}

TEST_F(TransformTest, ChildByPathAndRoot) {
    auto* stage = World().CreateObject("Stage");
    auto* goal = World().CreateObject("Goal", stage);
    auto* col = World().CreateObject("GoalCol", goal);
    EXPECT_EQ(stage->FindChild("Goal/GoalCol"), col);
    EXPECT_EQ(stage->FindChild("Goal"), goal);
    EXPECT_EQ(stage->FindChild("GoalCol"), nullptr) << "only direct children by each name";
    EXPECT_EQ(stage->FindChild("Goal/Missing"), nullptr);
    // An empty path finds nothing, rather than the object it was asked of.
    EXPECT_EQ(stage->FindChild(""), nullptr);
    EXPECT_EQ(col->Root(), stage);
    EXPECT_EQ(World().FindByPath("Stage/Goal/GoalCol"), col);
}

TEST_F(TransformTest, PlacementStampGrowsWhenAParentMoves) {
    auto* stage = World().CreateObject("Stage");
    auto* child = World().CreateObject("Child", stage);
    const uint64_t before = child->PlacementStamp();
    stage->SetPosition({1, 0, 0});
    // Nothing was set on the child itself, so its stamp has to take in those above it. That lets
    // one number tell whether a world placement worked out earlier is out of date.
    EXPECT_GT(child->PlacementStamp(), before);
}

// What gives a parent a newer descendant stamp: a move of any object below it, or an object
// leaving it; and what does not: its own move, or moves beside it or above it.
TEST_F(TransformTest, DescendantPlacementStampGrowsOnlyForMovesBelow) {
    // The objects are passed in because each case gets a fresh set; newer says whether the
    // parent's stamp must grow.
    struct Case {
        const char* what;
        std::function<void(engine::SceneObject& child, engine::SceneObject& grandchild,
                           engine::SceneObject& other)>
            change;
        bool newer;
    };
    const Case cases[] = {
        {"a child moved",
         [](auto& child, auto&, auto&) {
             child.SetPosition({0, 1, 0});
         },
         true},
        {"a grandchild turned",
         [](auto&, auto& grandchild, auto&) {
             grandchild.SetLocalEulerAngles({0, 30, 0});
         },
         true},
        {"a grandchild scaled",
         [](auto&, auto& grandchild, auto&) {
             grandchild.SetLocalScale({2, 2, 2});
         },
         true},
        {"a child moved away", [](auto& child, auto&, auto& other) { child.SetParent(&other); }, true},
        {"an object beside it moved",
         [](auto&, auto&, auto& other) {
             other.SetPosition({5, 0, 0});
         },
         false},
    };
    for (const Case& c : cases) {
        auto* parent = World().CreateObject("Parent");
        auto* child = World().CreateObject("Child", parent);
        auto* grandchild = World().CreateObject("Grandchild", child);
        auto* other = World().CreateObject("Other");
        parent->SetPosition({1, 0, 0});  // its own move is not its descendants'
        // Read after the parent has been placed, so the comparison below covers the case's change
        // alone.
        const uint64_t before = parent->DescendantPlacementStamp();
        c.change(*child, *grandchild, *other);
        // Comparing with newer checks both directions: a stamp that grows for a move beside the
        // parent fails too.
        EXPECT_EQ(parent->DescendantPlacementStamp() > before, c.newer) << c.what;
    }
    auto* parent = World().CreateObject("Parent");
    auto* child = World().CreateObject("Child", parent);
    auto* other = World().CreateObject("Other");
    other->SetParent(parent);
    // Joining gives the newcomer a fresh stamp of its own, and the parent reports exactly that
    // one, as the latest below it.
    EXPECT_EQ(parent->DescendantPlacementStamp(), other->OwnPlacementStamp()) << "an object moved in";
    EXPECT_EQ(child->DescendantPlacementStamp(), 0u) << "nothing below the child has moved";
}

// The inverse is kept between asks while nothing moves: after each kind of move, of the object or of
// anything above it, it must be the inverse of the world matrix as it is now, to the bit.
TEST_F(TransformTest, InverseTransformPointKeepsUpWithEveryMoveAboveAndOfTheObject) {
    // Two levels stand above the car, so a move at the top has to be noticed through an object
    // that did not itself change.
    auto* stage = World().CreateObject("Stage");
    auto* block = World().CreateObject("Block", stage);
    auto* car = World().CreateObject("Car", block);
    auto* elsewhere = World().CreateObject("Elsewhere");
    // Placed away from the origin so that going under it really changes the car's world matrix.
    elsewhere->SetPosition({-7, 3, 2});
    const Vec3 point(4, -1, 9);
    struct Move {
        const char* what;
        std::function<void()> make;
    };
    // The order matters, as each move acts on what the earlier ones left. The first entry changes
    // nothing but makes the car work out an inverse, which the next move must then outdate.
    const Move moves[] = {
        {"nothing yet", [] {}},
        {"the top moves",
         [&] {
             stage->SetPosition({3, 0, 1});
         }},
        {"the top turns",
         [&] {
             stage->SetEulerAngles({0, 40, 0});
         }},
        {"the middle grows",
         [&] {
             block->SetLocalScale({2, 1, 3});
         }},
        {"the middle moves",
         [&] {
             block->SetLocalPosition({0, 5, 0});
         }},
        {"the object turns",
         [&] {
             car->SetEulerAngles({10, 20, 0});
         }},
        {"the object moves",
         [&] {
             car->SetPosition({1, 2, 3});
         }},
        {"nothing again", [] {}},
        {"the object goes under another parent", [&] { car->SetParent(elsewhere, false); }},
        {"the new parent moves",
         [&] {
             elsewhere->SetLocalPosition({8, 8, 8});
         }},
    };
    for (const Move& move : moves) {
        SCOPED_TRACE(move.what);
        move.make();
        // The w of 1 makes the translation count; turning the result into a Vec3 just drops w.
        const Vec3 expected(glm::inverse(car->WorldMatrix()) * engine::Vec4(point, 1.0f));
        // Exact equality also fixes the arithmetic: an inverse worked out by other steps could
        // differ in the last bits and fail here.
        EXPECT_EQ(car->InverseTransformPoint(point), expected);
        EXPECT_EQ(car->InverseTransformPoint(point), expected) << "asked again";
    }
}

// The world rotation is kept between asks while nothing turns: after each turn of the object or of
// anything above it, and each change of parent, it must be the product of the local rotations down
// from the top as they are now, to the bit.
TEST_F(TransformTest, RotationKeepsUpWithEveryTurnAboveAndOfTheObject) {
    auto* stage = World().CreateObject("Stage");
    auto* block = World().CreateObject("Block", stage);
    auto* car = World().CreateObject("Car", block);
    auto* elsewhere = World().CreateObject("Elsewhere");
    elsewhere->SetEulerAngles({0, -30, 5});
    // The expected value is a function because it has to be worked out after the turn, and because
    // its formula changes with the car's parent.
    struct Turn {
        const char* what;
        std::function<void()> make;
        std::function<engine::Quat()> expected;
    };
    // The parent stands on the left, so the car's own rotation acts first. The grouping matters as
    // well, since float products grouped otherwise can differ in the last bit.
    auto underBlock = [&] { return stage->LocalRotation() * block->LocalRotation() * car->LocalRotation(); };
    auto underElsewhere = [&] { return elsewhere->LocalRotation() * car->LocalRotation(); };
    const Turn turns[] = {
        {"nothing yet", [] {}, underBlock},
        {"the top turns",
         [&] {
             stage->SetEulerAngles({0, 40, 0});
         },
         underBlock},
        {"the middle turns",
         [&] {
             block->SetEulerAngles({15, 0, 0});
         },
         underBlock},
        {"the middle moves without turning",
         [&] {
             block->SetLocalPosition({0, 5, 0});
         },
         underBlock},
        {"the object turns",
         [&] {
             car->SetEulerAngles({10, 20, 0});
         },
         underBlock},
        {"the object is turned in the world",
         [&] {
             // Sets the world rotation, from which a local one must be derived. The expected
             // product uses that local rotation, so this checks that the two agree to the bit, not
             // that the car faces exactly 90 degrees.
             car->SetRotation(engine::QuatFromEuler({0, 90, 0}));
         },
         underBlock},
        {"nothing again", [] {}, underBlock},
        {"the object goes under another parent", [&] { car->SetParent(elsewhere, false); }, underElsewhere},
        {"the old parent turns",
         [&] {
             // The block is no longer above the car, so its turn must leave the car's rotation
             // alone.
             block->SetEulerAngles({0, 0, 60});
         },
         underElsewhere},
        {"the new parent turns",
         [&] {
             elsewhere->SetEulerAngles({45, 0, 0});
         },
         underElsewhere},
    };
    for (const Turn& turn : turns) {
        SCOPED_TRACE(turn.what);
        turn.make();
        const engine::Quat expected = turn.expected();
        EXPECT_EQ(car->Rotation(), expected);
        EXPECT_EQ(car->Rotation(), expected) << "asked again";
    }
}

}  // namespace
