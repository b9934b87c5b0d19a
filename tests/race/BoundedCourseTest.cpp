// The shipped stages flown the way a newcomer flies them: straight into a tower, or climbing with
// the finger held up all the way. No glider is ever held against a solid, and every flight ends at
// the goal line.

#include <cmath>
#include <functional>

#include <gtest/gtest.h>

#include "app/GameSession.h"
#include "course/GoalScript.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/headless/HeadlessRunner.h"
#include "engine/physics/CollisionVolume.h"
#include "framework/GlobalDataScript.h"
#include "race/GameMainScript.h"
#include "race/StageControllerScript.h"

using engine::SceneObject;
using engine::Vec2;
using engine::Vec3;

namespace {

constexpr float kFrameSeconds = 1.0f / 60.0f;
constexpr int kFramesPerSecond = 60;
constexpr int kMaxRaceFrames = 120 * kFramesPerSecond;

class BoundedCourseTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetEchoToStderr(false);
        engine::Resources::ClearTemplateTexts();
        engine::Resources::ClearSearchFolders();
        session_ = std::make_unique<GameSession>(GameSession::Options{});
        Velmora::GlobalDataScript::SetStageNum(1);
        runner_ = std::make_unique<engine::HeadlessRunner>(session_->Runtime(), kFrameSeconds);
        runner_->Play(1);  // the stage is loaded
        stage_ = session_->Runtime().FindComponent<GameMainScript>()->LevelStage();
        ASSERT_NE(stage_, nullptr);
        player_ = stage_->FindChild("Player");
        goal_ = stage_->FindChild("Goal/GoalCol")->Get<GoalScript>();
    }

    bool Racing() const {
        return StageControllerScript::StartMode() == StageControllerScript::E_StartMode::START;
    }
    void PlayToTheStartSignal() {
        while (!Racing())
            runner_->Play(1);
    }
    // Plays until the player has crossed the goal line; false if it never does.
    bool PlayToTheGoal(const std::function<void()>& eachFrame = {}) {
        for (int frame = 0; frame < kMaxRaceFrames; ++frame) {
            runner_->Play(1);
            if (eachFrame)
                eachFrame();
            if (goal_->GetPlayerGoalFlg())
                return true;
        }
        return false;
    }
    // The first tower in the lane of the start marker, between z0 and z1.
    SceneObject* TowerAhead(float z0, float z1) {
        SceneObject* found = nullptr;
        session_->Runtime().VisitAll([&](SceneObject& object) {
            const Vec3 p = object.Position();
            if (!found && object.Name().rfind("Tower", 0) == 0 && p.z > z0 && p.z < z1)
                found = &object;
        });
        return found;
    }

    std::unique_ptr<GameSession> session_;
    std::unique_ptr<engine::HeadlessRunner> runner_;
    SceneObject* stage_ = nullptr;
    SceneObject* player_ = nullptr;
    GoalScript* goal_ = nullptr;
};

TEST_F(BoundedCourseTest, AGliderFlownStraightIntoATowerIsMovingAgainWithinASecond) {
    SceneObject* tower = TowerAhead(300, 2000);
    ASSERT_NE(tower, nullptr);
    const Vec3 size = tower->Get<engine::BoxVolume>()->Size();
    const Vec3 towerAt = tower->Position();
    // A second of flight in front of the tower's face, a little off its middle, with no input.
    const float face = towerAt.z - size.z / 2;
    player_->SetPosition(Vec3(towerAt.x + 2, 200, face - 60));
    PlayToTheStartSignal();

    int metFrame = -1;
    int clearFrame = -1;
    int frame = 0;
    const bool crossed = PlayToTheGoal([&] {
        ++frame;
        const Vec3 p = player_->Position();
        const bool besideTheFace = std::fabs(p.x - towerAt.x) < size.x / 2 && p.z < face;
        if (metFrame < 0 && besideTheFace && p.z > face - 3)
            metFrame = frame;
        if (metFrame >= 0 && clearFrame < 0 && !besideTheFace)
            clearFrame = frame;
    });
    ASSERT_GE(metFrame, 0) << "the glider reached the tower";
    ASSERT_GE(clearFrame, 0) << "and got away from it";
    EXPECT_LE(clearFrame - metFrame, kFramesPerSecond) << "within a second";
    EXPECT_TRUE(crossed) << "and the race went on to the goal";
}

TEST_F(BoundedCourseTest, AGliderClimbingAtFullPitchMeetsTheCeilingAndStillCrossesTheGoal) {
    PlayToTheStartSignal();
    const int width = engine::Input::ScreenWidth();
    const int height = engine::Input::ScreenHeight();
    const Vec2 down(width * 0.5f, height * 0.3f);
    // Pressed after the start signal, then dragged up by half the screen: the steepest climb.
    engine::Input::ReportPointer(true, down);
    runner_->Play(1);
    float highest = 0;
    const bool crossed = PlayToTheGoal([&] {
        engine::Input::ReportPointer(true, down + Vec2(0, height * 0.5f));
        highest = std::max(highest, player_->Position().y);
    });
    SceneObject* ceiling = stage_->FindChild("Bounds/Ceiling");
    ASSERT_NE(ceiling, nullptr);
    const float underside = ceiling->Position().y - ceiling->Get<engine::BoxVolume>()->Size().y / 2;
    EXPECT_GT(highest, underside - 5) << "it climbed to the ceiling";
    EXPECT_LT(highest, underside) << "and no higher";
    EXPECT_TRUE(crossed) << "the goal line reaches the ceiling";
}

}  // namespace
