// The five stages' streets as shipped: their asphalt and their cars never under a building or a
// wall, the navigation surfaces bake, the cars set off after the start delay and drive round their
// blocks with no physics volume a glider could meet; every building wears its own pastel tint over
// the stage's palette.

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/GameSession.h"
#include "course/AICarMove.h"
#include "course/BuildingColor.h"
#include "course/StreetTrafficScript.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/headless/HeadlessRunner.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavSurface.h"
#include "engine/physics/CollisionVolume.h"
#include "engine/scene/ShapeModel.h"
#include "engine/scene/ShapeTint.h"
#include "framework/GlobalDataScript.h"
#include "race/GameMainScript.h"
#include "support/ShippedStage.h"

using engine::SceneObject;
using engine::Vec3;

namespace {

// A rectangle on the ground in x and z; height plays no part. The comparisons are strict, so a
// street that ends at x = 10 does not overlap a wall that begins at x = 10, and a point exactly on
// an edge is not held.
struct Footprint {
    float x0, z0, x1, z1;
    bool Holds(const Vec3& p) const { return p.x > x0 && p.x < x1 && p.z > z0 && p.z < z1; }
    bool Overlaps(const Footprint& o) const { return x0 < o.x1 && o.x0 < x1 && z0 < o.z1 && o.z0 < z1; }
};

bool IsBuilding(const SceneObject& object) {
    const std::string& name = object.Name();
    // rfind with position 0 can match only at the start of the name, so this is a prefix test:
    // "Building_3" counts, "OldBuilding_3" does not.
    return name.rfind("Building_", 0) == 0 || name.rfind("Tower_", 0) == 0;
}

// Buildings, towers and the walls across the course: whatever stands on the ground.
bool StandsOnTheGround(const SceneObject& object) {
    return IsBuilding(object) || object.Name().rfind("Wall_", 0) == 0;
}

// Looks only at the city's direct children and reads each box as centred on its object: position x
// 20 with size 10 covers 15 to 25. No rotation is applied, so the result holds for boxes lined up
// with the axes.
std::vector<Footprint> Footprints(SceneObject& city) {
    std::vector<Footprint> footprints;
    for (const auto& child : city.Children()) {
        const auto* box = child->Get<engine::BoxVolume>();
        // An object with a matching name but no BoxVolume adds no footprint and goes unchecked by
        // the tests that use this list.
        if (!StandsOnTheGround(*child) || !box)
            continue;
        const Vec3 half = box->Size() * 0.5f;
        const Vec3 p = child->Position();
        footprints.push_back({p.x - half.x, p.z - half.z, p.x + half.x, p.z + half.z});
    }
    return footprints;
}

// Searches the object itself and its children to any depth, since a volume on a nested part would
// be enough for a glider to hit.
bool HasVolumeBelow(const SceneObject& object) {
    if (object.Get<engine::CollisionVolume>())
        return true;
    for (const auto& child : object.Children())
        if (HasVolumeBelow(*child))
            return true;
    return false;
}

class StageStreetsTest : public ::testing::TestWithParam<int> {
protected:
    // The log and resource settings are static and outlive a test, so they are reset before each
    // one loads its stage.
    void SetUp() override {
        engine::Log::SetEchoToStderr(false);
        engine::Resources::ClearTemplateTexts();
        engine::Resources::ClearSearchFolders();
    }
};

TEST_P(StageStreetsTest, CarsDriveRoundTheirBlocksOnTheStreetsAndNeverMeetAGlider) {
    const int level = GetParam();
    GameSession::Options options;
    // A fixed seed keeps the run repeatable, so a failing car fails again on the next run.
    options.seed = 3;
    testing_support::ShippedStage shipped(level, options);
    engine::Runtime& world = shipped.World();
    engine::HeadlessRunner& runner = shipped.Runner();
    SceneObject* stage = shipped.Stage();
    ASSERT_NE(stage, nullptr);
    SceneObject* city = stage->FindChild("City");
    SceneObject* traffic = stage->FindChild("Cars");
    ASSERT_NE(city, nullptr);
    ASSERT_NE(traffic, nullptr);
    const std::vector<Footprint> footprints = Footprints(*city);
    // With no footprints the check for cars under buildings would pass without testing anything.
    ASSERT_FALSE(footprints.empty());

    // These pointers belong to the world inside `shipped` and are valid only as long as it lives,
    // which is to the end of the test.
    std::vector<engine::NavSurface*> surfaces;
    std::vector<AICarMove*> cars;
    world.VisitAll([&](SceneObject& object) {
        if (auto* surface = object.Get<engine::NavSurface>())
            surfaces.push_back(surface);
        if (auto* car = object.Get<AICarMove>())
            cars.push_back(car);
    });
    ASSERT_GE(surfaces.size(), 3u);
    for (engine::NavSurface* surface : surfaces)
        EXPECT_NE(surface->Mesh(), nullptr) << surface->Object()->PathName();
    ASSERT_GE(cars.size(), 4u) << "a few cars a stage";
    EXPECT_LE(cars.size(), 6u) << "and no more: every car costs each frame";
    // The traffic script's own count has to agree with the cars found by walking the scene, so
    // none was left unstarted or counted twice.
    EXPECT_EQ(traffic->Get<StreetTrafficScript>()->CarsStarted(), static_cast<int>(cars.size()));

    std::vector<Vec3> starts;
    for (AICarMove* car : cars) {
        EXPECT_FALSE(HasVolumeBelow(*car->Object())) << car->Object()->PathName() << " could touch a glider";
        starts.push_back(car->Object()->Position());
    }

    // Held still through the start delay, like the race's countdown.
    runner.Play(static_cast<int>(AICarMove::START_DELAY * 60) - 10);
    for (size_t i = 0; i < cars.size(); ++i)
        EXPECT_LT(glm::length(cars[i]->Object()->Position() - starts[i]), 0.5f) << cars[i]->Object()->Name();

    // Then round the block: past the second corner within 25 s, always on the street.
    std::vector<int> farthest(cars.size(), 0);
    // Once set for a car this stays set, so a single frame inside a footprint during the 1500
    // frames fails the test.
    std::vector<bool> underBuilding(cars.size(), false);
    std::vector<float> farthestAway(cars.size(), 0.0f);
    for (int frame = 0; frame < 25 * 60; ++frame) {
        runner.Play(1);
        for (size_t i = 0; i < cars.size(); ++i) {
            farthest[i] = std::max(farthest[i], cars[i]->TargetNavMeshObjectNow());
            const Vec3 p = cars[i]->Object()->Position();
            // The greatest distance is recorded during the drive because a car going round a block
            // can be close to its start again when the time is up.
            farthestAway[i] = std::max(farthestAway[i], glm::length(p - starts[i]));
            for (const Footprint& footprint : footprints)
                underBuilding[i] = underBuilding[i] || footprint.Holds(p);
        }
    }
    for (size_t i = 0; i < cars.size(); ++i) {
        SCOPED_TRACE(cars[i]->Object()->Name());
        EXPECT_GE(farthest[i], 3) << "the car should have passed its second corner";
        EXPECT_FALSE(underBuilding[i]);
        EXPECT_GT(farthestAway[i], 80.0f) << "at least a block's side away from where it started";
        ASSERT_NE(cars[i]->Agent(), nullptr);
        EXPECT_TRUE(cars[i]->Agent()->IsOnMesh());
        EXPECT_NEAR(cars[i]->Object()->Position().y, starts[i].y, 1.0f) << "on the ground";
    }
}

// Each building's model: its stage palette (ShapeTint, first) times its own pastel tint, so the
// night city stays dark; the same seed gives the same tints.
std::vector<engine::Color> BuildingTints(int level, uint64_t seed, std::vector<engine::Color>* palettes) {
    GameSession::Options options;
    // The seed is the only option set here, so two calls for one level differ in nothing else.
    options.seed = seed;
    testing_support::ShippedStage shipped(level, options);
    // Without a stage or a city the list comes back empty, which the caller's size check turns
    // into a failure instead of a crash.
    SceneObject* city = shipped.Stage() ? shipped.Stage()->FindChild("City") : nullptr;
    std::vector<engine::Color> tints;
    if (!city)
        return tints;
    for (const auto& child : city->Children()) {
        if (!IsBuilding(*child))
            continue;
        SceneObject* model = child->FindChild("Model");
        EXPECT_NE(model, nullptr) << child->Name();
        // Skipped before either list grows, so entry i of the tints and entry i of the palettes
        // always belong to the same building.
        if (!model)
            continue;
        EXPECT_NE(model->Get<BuildingColor>(), nullptr) << child->Name();
        const auto* palette = model->Get<engine::ShapeTint>();
        // A model without a ShapeTint counts as white, which leaves its own tint unscaled and
        // still adds an entry, so the two lists stay equally long.
        if (palettes)
            palettes->push_back(palette ? palette->Tint() : engine::Color{1, 1, 1, 1});
        tints.push_back(model->Get<engine::ShapeModel>()->Tint());
    }
    return tints;
}

TEST_P(StageStreetsTest, EveryBuildingWearsItsOwnPastelTintOverTheStagesPalette) {
    const int level = GetParam();
    std::vector<engine::Color> palettes;
    const std::vector<engine::Color> tints = BuildingTints(level, 11, &palettes);
    ASSERT_GT(tints.size(), 10u);
    std::set<float> reds;
    for (size_t i = 0; i < tints.size(); ++i) {
        // Each channel is the palette's value times the building's own factor, which lies between
        // CHANNEL_MIN / 255 and 1. A palette channel of 0.4 therefore allows from 0.4 *
        // CHANNEL_MIN / 255 up to 0.4; the 1e-5 absorbs float rounding.
        const float channels[3][2] = {
            {tints[i].r, palettes[i].r}, {tints[i].g, palettes[i].g}, {tints[i].b, palettes[i].b}};
        for (const auto& [tint, palette] : channels) {
            EXPECT_GE(tint, palette * BuildingColor::CHANNEL_MIN / 255.0f - 1e-5f);
            EXPECT_LE(tint, palette + 1e-5f);
        }
        reds.insert(tints[i].r);
    }
    // Chance repeats are allowed: of 20 buildings at least 11 must differ in red. Equal tints have
    // equal reds, so counting one channel can only understate the variety.
    EXPECT_GT(reds.size(), tints.size() / 2) << "each building its own tint";
    // The stage is loaded afresh and the lists are compared exactly, so both the colours and the
    // order of the buildings have to repeat. A different seed need change only one colour to pass
    // the next check.
    EXPECT_EQ(BuildingTints(level, 11, nullptr), tints) << "the same seed, the same city";
    EXPECT_NE(BuildingTints(level, 12, nullptr), tints);
}

TEST_P(StageStreetsTest, TheAsphaltLiesOnlyWhereNothingStands) {
    testing_support::ShippedStage shipped(GetParam());
    SceneObject* stage = shipped.Stage();
    ASSERT_NE(stage, nullptr);
    SceneObject* city = stage->FindChild("City");
    SceneObject* streets = stage->FindChild("Streets");
    ASSERT_NE(city, nullptr);
    ASSERT_NE(streets, nullptr);
    const std::vector<Footprint> footprints = Footprints(*city);
    const auto* asphalt = streets->Get<engine::ShapeModel>();
    ASSERT_NE(asphalt, nullptr);
    // An empty model would skip the loop below and pass without checking a single street.
    ASSERT_FALSE(asphalt->Parts().empty());
    const Vec3 origin = streets->Position();
    for (const engine::ShapePart& part : asphalt->Parts()) {
        SCOPED_TRACE(part.name);
        // The footprint below takes the width from dimensions.x and the depth from dimensions.z,
        // so a part of another shape ends the test here instead of being measured wrongly.
        ASSERT_EQ(part.mesh.shape, engine::MeshShape::Plane);
        // Part positions are relative to the streets object, while the footprints use the
        // buildings' positions, so the origin is added first. A part's rotation is not considered.
        const Vec3 centre = origin + part.position;
        const float halfWidth = part.mesh.dimensions.x * 0.5f, halfDepth = part.mesh.dimensions.z * 0.5f;
        const Footprint street{centre.x - halfWidth, centre.z - halfDepth, centre.x + halfWidth,
                               centre.z + halfDepth};
        for (const Footprint& footprint : footprints)
            EXPECT_FALSE(street.Overlaps(footprint))
                << "under a building or wall at x " << footprint.x0 << " to " << footprint.x1 << ", z "
                << footprint.z0 << " to " << footprint.z1;
    }
}

// Runs each of the three tests once for every level from 1 to 5.
INSTANTIATE_TEST_SUITE_P(Stages, StageStreetsTest, ::testing::Values(1, 2, 3, 4, 5),
                         [](const ::testing::TestParamInfo<int>& info) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names; level 3 becomes "Stage3".
                             return "Stage" + std::to_string(info.param);
                         });

}  // namespace
