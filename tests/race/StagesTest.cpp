// The five stages as shipped: each is a real race of 30 to 60 seconds at the default speed, with its
// start marker, spawn points, goal line, obstacles and the clear routes its pilots need.

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "app/GameSession.h"
#include "course/AutoScript.h"
#include "course/GoalScript.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/headless/HeadlessRunner.h"
#include "engine/physics/CollisionVolume.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/ShapeTint.h"
#include "engine/scene/SkyDome.h"
#include "framework/GlobalDataScript.h"
#include "race/GameMainScript.h"
#include "race/StageControllerScript.h"
#include "support/ShippedStage.h"

using engine::SceneObject;
using engine::Vec3;
using Kind = ParagliderScript::E_AutoType;

namespace {

constexpr float kDefaultSpeed = 60;
const Vec3 kGliderHalfExtents{2.0f, 1.0f, 1.0f};

// The first solid volume met when a glider-sized box flies from `from` to `to`; null when the way
// is clear. Triggers (rings, coins, the goal line) are flown through.
SceneObject* FirstSolid(engine::Runtime& world, const Vec3& from, const Vec3& to) {
    engine::PhysicsWorld& physics = engine::PhysicsWorld::Of(world);
    const Vec3 direction = to - from;
    const float length = glm::length(direction);
    if (length < 1e-3f)
        return nullptr;
    const Vec3 unit = direction / length;
    float travelled = 0;
    for (int hits = 0; hits < 64 && travelled < length; ++hits) {
        const auto hit =
            physics.SweepBox(from + unit * travelled, kGliderHalfExtents, unit, length - travelled);
        if (!hit)
            return nullptr;
        const bool flownThrough = hit->volume->IsTrigger() || hit->object->CompareTag("NPC") ||
                                  hit->object->CompareTag("Player") || hit->object->CompareTag("Ball");
        if (!flownThrough)
            return hit->object;
        travelled += hit->distance + 0.05f;
    }
    return nullptr;
}

std::vector<SceneObject*> Tagged(engine::Runtime& world, const std::string& tag) {
    std::vector<SceneObject*> found;
    world.VisitAll([&](SceneObject& object) {
        if (object.CompareTag(tag))
            found.push_back(&object);
    });
    return found;
}

// Every case loads the shipped stages from the game's own resources, quietly.
class Stages : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetEchoToStderr(false);
        engine::Resources::ClearTemplateTexts();
        engine::Resources::ClearSearchFolders();
    }
};

TEST_F(Stages, EachStageIsARealRaceWithClearRoutesForItsPilots) {
    std::set<std::tuple<int, int, int>> layouts;
    for (int level = 1; level <= 5; ++level) {
        SCOPED_TRACE(level);
        engine::LogCapture log;
        testing_support::ShippedStage shipped(level);
        engine::Runtime& world = shipped.World();
        auto* bootstrap = shipped.Bootstrap();
        ASSERT_NE(bootstrap, nullptr);
        SceneObject* stage = bootstrap->LevelStage();
        ASSERT_NE(stage, nullptr);
        EXPECT_EQ(bootstrap->LoadedStagePath(), "Stage/Stage" + std::to_string(level));
        EXPECT_TRUE(stage->CompareTag("Stage"));
        auto* controller = stage->Get<StageControllerScript>();
        ASSERT_NE(controller, nullptr);

        EXPECT_EQ(Tagged(world, "PlayerPos").size(), 1u) << "exactly one start marker";
        SceneObject* goalCol = stage->FindChild("Goal/GoalCol");
        ASSERT_NE(goalCol, nullptr);
        EXPECT_TRUE(goalCol->CompareTag("Goal"));
        ASSERT_NE(goalCol->Get<GoalScript>(), nullptr);
        ASSERT_NE(goalCol->Get<engine::BoxVolume>(), nullptr);
        EXPECT_TRUE(goalCol->Get<engine::BoxVolume>()->IsTrigger());
        EXPECT_NE(stage->FindChild("Pickups"), nullptr) << "the stage's pickups";

        const float seconds = controller->GetStartDistance() / kDefaultSpeed;
        EXPECT_GE(seconds, 30);
        EXPECT_LE(seconds, 60);

        const std::vector<SceneObject*> obstacles = Tagged(world, "Obstacle");
        EXPECT_GE(obstacles.size(), 10u);
        const int obstacleCount = static_cast<int>(obstacles.size());
        layouts.insert(
            {static_cast<int>(controller->GetStartDistance()), obstacleCount, controller->EnemyNum});

        // The NORMAL pilots' route legs are clear all the way to the line; the goal's volume is a
        // wall across the whole course. (The others fly straight or after the player and slide
        // along what they meet: the bot races show each of them crossing the line.)
        const Vec3 goal = goalCol->Position();
        ASSERT_GE(controller->EnemyNum, 1);
        std::set<Kind> kinds;
        for (int i = 0; i < controller->EnemyNum; ++i) {
            SCOPED_TRACE(i);
            SceneObject* rival = controller->GetNPC(i);
            ASSERT_NE(rival, nullptr);
            auto* pilot = rival->Get<AutoScript>();
            kinds.insert(pilot->AutoType);
            const Vec3 start = rival->Position();
            if (pilot->AutoType == Kind::NORMAL) {
                std::vector<Vec3> route = pilot->GetCheckPoint();
                EXPECT_GE(route.size(), 2u) << "course " << pilot->AutoTypeNormalCheckPointCourse;
                route.insert(route.begin(), start);
                route.push_back(pilot->GetGoalPos());
                for (size_t leg = 1; leg < route.size(); ++leg) {
                    SceneObject* blocker = FirstSolid(world, route[leg - 1], route[leg]);
                    EXPECT_EQ(blocker, nullptr)
                        << "leg " << leg << " meets " << (blocker ? blocker->Name() : "");
                }
            }
        }
        if (level == 1) {
            EXPECT_EQ(controller->EnemyNum, 5);
            EXPECT_EQ(kinds, (std::set<Kind>{Kind::LOSER, Kind::NORMAL, Kind::RIVAL}));
            EXPECT_GE(Tagged(world, "CheckPoint0").size(), 2u);
            EXPECT_GE(Tagged(world, "CheckPoint1").size(), 2u);
        }
        // A player who flies straight ahead from the start marker meets a building: the race asks
        // for steering.
        SceneObject* player = stage->FindChild("Player");
        ASSERT_NE(player, nullptr);
        const Vec3 from = player->Position();
        EXPECT_NE(FirstSolid(world, from, Vec3(from.x, from.y, goal.z)), nullptr);

        std::vector<std::string> errors;
        for (const auto& line : log.Lines()) {
            if (line.level == engine::LogLevel::Error)
                errors.push_back(line.text);
        }
        EXPECT_EQ(errors, std::vector<std::string>{});
    }
    EXPECT_EQ(layouts.size(), 5u) << "five different races";
}

// Lower and upper corner of an object's box volume in world space (stage objects are unrotated).
std::pair<Vec3, Vec3> BoxBounds(SceneObject& object) {
    const auto* box = object.Get<engine::BoxVolume>();
    const Vec3 half = box ? box->Size() * 0.5f * glm::abs(object.LossyScale()) : Vec3(0);
    return {object.Position() - half, object.Position() + half};
}

TEST_F(Stages, EachStageIsBoundedAndItsGoalLineCoversTheWholeCrossSection) {
    for (int level = 1; level <= 5; ++level) {
        SCOPED_TRACE(level);
        testing_support::ShippedStage shipped(level);
        engine::Runtime& world = shipped.World();
        SceneObject* stage = shipped.Stage();
        ASSERT_NE(stage, nullptr);
        SceneObject* ceiling = stage->FindChild("Bounds/Ceiling");
        SceneObject* left = stage->FindChild("Bounds/SideLimitLeft");
        SceneObject* right = stage->FindChild("Bounds/SideLimitRight");
        SceneObject* ground = stage->FindChild("Ground");
        SceneObject* goal = stage->FindChild("Goal/GoalCol");
        SceneObject* player = stage->FindChild("Player");
        ASSERT_TRUE(ceiling && left && right && ground && goal && player);
        const auto [ceilingLow, ceilingHigh] = BoxBounds(*ceiling);
        const auto [leftLow, leftHigh] = BoxBounds(*left);
        const auto [rightLow, rightHigh] = BoxBounds(*right);
        const auto [groundLow, groundHigh] = BoxBounds(*ground);
        const auto [goalLow, goalHigh] = BoxBounds(*goal);
        const Vec3 start = player->Position();

        // The flyable space: between the side limits, between the ground and the ceiling.
        EXPECT_GT(ceilingLow.y, start.y + 30) << "room to climb above the start";
        EXPECT_LT(leftHigh.x, start.x);
        EXPECT_GT(rightLow.x, start.x);
        EXPECT_GE(leftHigh.y, ceilingLow.y) << "the side limits reach the ceiling";
        EXPECT_GE(rightHigh.y, ceilingLow.y);
        // The goal line spans all of it; the ground and the bounds reach past it and behind the start.
        EXPECT_LE(goalLow.x, leftHigh.x);
        EXPECT_GE(goalHigh.x, rightLow.x);
        EXPECT_LE(goalLow.y, groundHigh.y);
        EXPECT_GE(goalHigh.y, ceilingLow.y);
        for (const auto& [low, high] :
             {BoxBounds(*ground), BoxBounds(*ceiling), BoxBounds(*left), BoxBounds(*right)}) {
            EXPECT_LT(low.z, start.z - 200);
            EXPECT_GT(high.z, goalHigh.z + 200);
        }
        EXPECT_LT(groundLow.x, leftLow.x);
        EXPECT_GT(groundHigh.x, rightHigh.x);
        // No glider starts with an obstacle straight ahead in its first six seconds of flight.
        const float sixSeconds = 6 * kDefaultSpeed;
        SceneObject* ahead = FirstSolid(world, start, start + Vec3(0, 0, sixSeconds));
        EXPECT_EQ(ahead, nullptr) << "the player meets " << (ahead ? ahead->Name() : "");
        auto* controller = stage->Get<StageControllerScript>();
        for (int i = 0; i < controller->EnemyNum; ++i) {
            const Vec3 from = controller->GetNPC(i)->Position();
            SceneObject* blocker = FirstSolid(world, from, from + Vec3(0, 0, sixSeconds));
            EXPECT_EQ(blocker, nullptr) << "rival " << i << " meets " << (blocker ? blocker->Name() : "");
        }
    }
}

// The markers of a checkpoint course from the start marker on, in the order they are flown.
std::vector<Vec3> Line(engine::Runtime& world, const std::string& tag, const Vec3& start) {
    std::vector<Vec3> line;
    for (SceneObject* marker : Tagged(world, tag))
        line.push_back(marker->Position());
    std::stable_sort(line.begin(), line.end(), [](const Vec3& a, const Vec3& b) { return a.z < b.z; });
    line.insert(line.begin(), start);
    return line;
}

float Length(const std::vector<Vec3>& line) {
    float length = 0;
    for (size_t i = 1; i < line.size(); ++i)
        length += glm::length(line[i] - line[i - 1]);
    return length;
}

// Each stage has three lines through it: the safe line weaves through the wide gate of every wall,
// with boost rings along it; the short cut keeps to one street and threads each wall's narrow gap
// between two towers, shorter by a tenth or more, and a glider a few units off it meets the wall.
TEST_F(Stages, EachStageHasASafeLineARingLineAndAShorterRiskyShortCut) {
    for (int level = 1; level <= 5; ++level) {
        SCOPED_TRACE(level);
        testing_support::ShippedStage shipped(level);
        engine::Runtime& world = shipped.World();
        SceneObject* stage = shipped.Stage();
        ASSERT_NE(stage, nullptr);
        const Vec3 start = stage->FindChild("Player")->Position();
        const std::vector<Vec3> safe = Line(world, "CheckPoint0", start);
        const std::vector<Vec3> shortCut = Line(world, "CheckPoint1", start);
        ASSERT_GE(safe.size(), 4u);
        ASSERT_GE(shortCut.size(), 4u);
        for (const auto* line : {&safe, &shortCut}) {
            for (size_t leg = 1; leg < line->size(); ++leg) {
                SceneObject* blocker = FirstSolid(world, (*line)[leg - 1], (*line)[leg]);
                EXPECT_EQ(blocker, nullptr) << (line == &safe ? "safe" : "short cut") << " leg " << leg
                                            << " meets " << (blocker ? blocker->Name() : "");
            }
        }
        EXPECT_LT(Length(shortCut), 0.92f * Length(safe)) << "the short cut saves a real distance";

        // Walls across the course, each passed by both lines: the short cut through a gap that a
        // glider misses when it is a few units off, the safe line through a gate it cannot miss.
        std::set<float> walls;
        world.VisitAll([&](SceneObject& object) {
            if (object.Name().rfind("Wall_", 0) == 0 && object.CompareTag("Obstacle"))
                walls.insert(object.Position().z);
        });
        EXPECT_GE(walls.size(), 2u);
        for (const float z : walls) {
            SCOPED_TRACE(z);
            auto crossing = [z](const std::vector<Vec3>& line) {
                for (size_t i = 1; i < line.size(); ++i) {
                    if (line[i - 1].z < z && line[i].z > z)
                        return std::make_pair(line[i - 1], line[i]);
                }
                return std::make_pair(Vec3(0), Vec3(0));
            };
            const auto [cutFrom, cutTo] = crossing(shortCut);
            ASSERT_LT(cutTo.z - cutFrom.z, 80) << "the short cut passes the wall between two close markers";
            for (const float miss : {-6.0f, 6.0f}) {
                const Vec3 off(miss, 0, 0);
                EXPECT_NE(FirstSolid(world, cutFrom + off, cutTo + off), nullptr) << "missed by " << miss;
            }
            const auto [safeFrom, safeTo] = crossing(safe);
            ASSERT_LT(safeTo.z - safeFrom.z, 80);
            EXPECT_GT(std::fabs(safeFrom.x - cutFrom.x), 90) << "the gate stands away from the short cut";
            for (const float aside : {-15.0f, 15.0f}) {
                const Vec3 off(aside, 0, 0);
                EXPECT_EQ(FirstSolid(world, safeFrom + off, safeTo + off), nullptr) << "the gate is wide";
            }
        }

        // The line of rings: boost rings along the safe line, one before each gate.
        int ringsOnSafeLine = 0;
        for (SceneObject* ring : Tagged(world, "PointRing")) {
            const Vec3 p = ring->Position();
            for (size_t i = 1; i < safe.size(); ++i) {
                if (safe[i - 1].z <= p.z && p.z <= safe[i].z) {
                    const float share = (p.z - safe[i - 1].z) / std::max(1.0f, safe[i].z - safe[i - 1].z);
                    const float x = safe[i - 1].x + (safe[i].x - safe[i - 1].x) * share;
                    ringsOnSafeLine += std::fabs(p.x - x) < 20 ? 1 : 0;
                    break;
                }
            }
        }
        EXPECT_GE(ringsOnSafeLine, static_cast<int>(walls.size())) << "a ring before each gate at least";
    }
}

// The rivals start where the chase camera sees them: in front of it, inside the middle of the
// portrait view (its field of view is 62 degrees up and down, the screen 540 x 960), and close
// enough to show as gliders rather than dots.
TEST_F(Stages, TheRivalsLineUpInTheChaseCamerasView) {
    const float up = std::tan(glm::radians(31.0f));
    const float across = up * 540.0f / 960.0f;
    for (int level = 1; level <= 5; ++level) {
        SCOPED_TRACE(level);
        testing_support::ShippedStage shipped(level, GameSession::Options{}, 2);
        engine::Runtime& world = shipped.World();
        SceneObject* camera = world.FindWithTag("MainCamera");
        ASSERT_NE(camera, nullptr);
        ASSERT_NE(shipped.Stage(), nullptr);
        auto* controller = shipped.Stage()->Get<StageControllerScript>();
        ASSERT_GE(controller->EnemyNum, 1);
        for (int i = 0; i < controller->EnemyNum; ++i) {
            SCOPED_TRACE(i);
            const Vec3 seen = controller->GetNPC(i)->Position() - camera->Position();
            ASSERT_GT(seen.z, 20) << "ahead of the camera and clear of the player's glider";
            EXPECT_LT(seen.z, 80) << "close enough to be seen as a glider";
            EXPECT_LT(std::fabs(seen.x / seen.z), 0.8f * across) << "not at the screen's side";
            EXPECT_LT(std::fabs(seen.y / seen.z), 0.8f * up) << "not at the screen's top or bottom";
        }
    }
}

TEST_F(Stages, EachStageHasALookOfItsOwn) {
    std::set<std::tuple<float, float, float>> skies;
    for (int level = 1; level <= 5; ++level) {
        SCOPED_TRACE(level);
        testing_support::ShippedStage shipped(level);
        engine::Runtime& world = shipped.World();
        SceneObject* stage = shipped.Stage();
        ASSERT_NE(stage, nullptr);
        auto* sky = stage->FindChild("Sky") ? stage->FindChild("Sky")->Get<engine::SkyDome>() : nullptr;
        ASSERT_NE(sky, nullptr);
        const engine::Color zenith = sky->GetColor("_ZenithColor");
        skies.insert({zenith.r, zenith.g, zenith.b});
        // Every stage but the first brings its own light and air, and its own colours to the models.
        if (level > 1) {
            EXPECT_NE(stage->FindChild("Air"), nullptr);
            int tinted = 0;
            world.VisitAll([&](SceneObject& object) { tinted += object.Get<engine::ShapeTint>() ? 1 : 0; });
            EXPECT_GT(tinted, 10);
        }
    }
    EXPECT_EQ(skies.size(), 5u) << "five different skies";
}

}  // namespace
