/*
 * Builds a whole race from text templates, so that a test describes a course in a few fields and
 * then plays it frame by frame. SetUp registers the fixed templates: interface, rivals, result
 * panel and badge. LoadStage turns a StageLayout into stage text through StageText and its
 * formatting helpers, instantiates interface, stage and player, and keeps pointers to the parts
 * that tests inspect. The remaining helpers read the world, the log or the controller, so those
 * that look at the race need a LoadStage first.
 */
#pragma once

#include <string>
#include <vector>

#include "course/AutoScript.h"
#include "course/GoalScript.h"
#include "course/ResultScript.h"
#include "engine/scene/SceneComponents.h"
#include "engine/ui/GaugeWidget.h"
#include "engine/ui/TextWidget.h"
#include "race/PlayerFixture.h"
#include "support/Probe.h"

namespace testing_support {

// A small race: the game scene's interface pieces (countdown picture, race clock, distance gauges,
// the canvas), tiny rival templates at "NPC/NPC1" to "NPC/NPC5", and stages given as text with a
// race controller, spawn points and a goal line, with the player's glider placed on the start
// marker as the game's bootstrap does.
class RaceWorld : public PlayerWorld {
protected:
    // The base set-up runs first because the lines after it already use stage_ from the base
    // class.
    void SetUp() override {
        PlayerWorld::SetUp();
        stage_->SetTag("Untagged");  // the stages made here are the ones tagged "Stage"
        engine::RegisterSceneComponents();
        RegisterProbe(&journal_);
        // Each rival gauge is added with a leading comma, so the text can follow the player's
        // gauge directly in the canvas's child list.
        std::string gauges;
        for (int i = 1; i <= 5; ++i)
            gauges += R"(, )" + Gauge("DistanceGoalNPC" + std::to_string(i));
        engine::Resources::AddTemplateText("Fixture/RaceHud", R"({
            "name": "Hud", "children": [
                {"name": "ImgGameDebug", "components": [ {"type": "DebugGameScript"} ]},
                {"name": "Main Camera", "tag": "MainCamera", "components": [ {"type": "PlayerCameraScript"} ]},
                {"name": "Canvas", "components": [ {"type": "UiCanvas"} ], "children": [
                    {"name": "ImgCountdown", "components": [ {"type": "UiRect", "Size": [300, 300]},
                                                              {"type": "ImageWidget", "enabled": false} ]},
                    {"name": "TxtElapsedTime", "components": [ {"type": "TextWidget", "Text": "0:00:00"} ]},
                    {"name": "BallStockCount_1", "components": [ {"type": "UiRect", "Size": [60, 60]}, {"type": "ImageWidget"} ]},
                    {"name": "BallStockCount_2", "components": [ {"type": "UiRect", "Size": [60, 60]}, {"type": "ImageWidget"} ]},
                    {"name": "BallStockCount_3", "components": [ {"type": "UiRect", "Size": [60, 60]}, {"type": "ImageWidget"} ]},
                    )" + Gauge("DistanceGoal") + gauges + R"( ]} ] })");
        // The references name children of this same template, so renaming a child means changing
        // its reference too. The interference box is 20 long and centred 10 ahead, so it reaches
        // from the rival's own position to 20 in front of it.
        engine::Resources::AddTemplateText("Fixture/Rival", R"({
            "name": "Rival", "tag": "NPC", "layer": "Human",
            "components": [
                {"type": "PhysicsBody", "UseGravity": false, "FreezeRotation": true},
                {"type": "CapsuleVolume", "Radius": 0.5, "Height": 2, "Axis": 0},
                {"type": "AutoScript", "CollideEffect": "Fixture/Effect", "BallObj": "Fixture/Ball",
                 "AccelEffect": {"ref": "AccelEffect"}, "InterferenceRange": {"ref": "InterferenceRange"},
                 "InvincibleEffect": {"ref": "InvincibleEffect"}, "BallPos": {"ref": "BallPos"}} ],
            "children": [
                {"name": "AccelEffect", "active": false},
                {"name": "InterferenceRange", "tag": "InterferenceRange", "active": false, "position": [0, 0, 10],
                 "components": [ {"type": "BoxVolume", "Trigger": true, "Size": [10, 10, 20]} ]},
                {"name": "InvincibleEffect", "active": false},
                {"name": "BallPos", "position": [0, -0.5, 2]} ] })");
        // The five templates share the body of Fixture/Rival and differ in name alone. The numbers
        // run from 1 to 5, as in the gauge names.
        for (int n = 1; n <= 5; ++n) {
            engine::Resources::AddTemplateText(
                "NPC/NPC" + std::to_string(n),
                R"({"template": "Fixture/Rival", "name": "NPC)" + std::to_string(n) + R"("})");
        }
        engine::Resources::AddTemplateText("Fixture/ResultPanel", R"({"name": "ResultPanel"})");
        engine::Resources::AddTemplateText(
            "Fixture/Badge",
            R"({"name": "Badge", "position": [0, 3, 0], "components": [ {"type": "ImageWidget"} ]})");
    }

    // MaxValue 100 makes the gauge's value a percentage of the course. MarkerShown looks up the
    // child called Marker, so that name must stay. The name is pasted into the text unescaped.
    static std::string Gauge(const std::string& name) {
        // A bar along the top of the screen.
        return R"({"name": ")" + name + R"(", "components": [ {"type": "GaugeWidget", "MaxValue": 100},
                   {"type": "UiRect", "Anchor": [0.5, 1], "Position": [0, -80], "Size": [600, 30]} ],
                   "children": [ {"name": "Marker", "components": [ {"type": "ImageWidget"} ]},
                                 {"name": "Fill", "components": [ {"type": "ImageWidget"} ]} ]})";
    }

    // Describes one race; the defaults give no rivals and a goal 600 ahead of the player. The
    // kinds and courses lists should each hold enemyNum entries, since nothing here fills them up
    // or checks their length.
    struct StageLayout {
        int enemyNum = 0;
        std::vector<int> kinds;    // E_AutoType values, one per rival
        std::vector<int> courses;  // checkpoint courses, one per rival
        int spawnPoints = 5;       // NPCPos0 … NPCPos(spawnPoints − 1)
        float goalZ = 600;
        engine::Vec3 playerStart{0, 100, 0};
        std::string controllerFields;  // more fields of the race controller, each with a leading comma
        std::string children;          // more children of the stage, each with a leading comma
        // Resource path written into the goal's ResultPrefab field; the default is registered in
        // SetUp.
        std::string goalPanel = "Fixture/ResultPanel";
    };

    // Writes a JSON array: {2, 1, 0} becomes "[2, 1, 0]" and an empty list becomes "[]".
    static std::string Numbers(const std::vector<int>& values) {
        std::string text = "[";
        for (size_t i = 0; i < values.size(); ++i)
            text += (i ? ", " : "") + std::to_string(values[i]);
        return text + "]";
    }
    // std::to_string writes six decimals, so a part of a coordinate smaller than that is lost on
    // the way into the stage text.
    static std::string Vec(const engine::Vec3& v) {
        return "[" + std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z) + "]";
    }

    // Spawn point i stands 20 × (i + 1) to the side of the start marker, at its height.
    static engine::Vec3 SpawnPoint(const StageLayout& layout, int i) {
        // Even indices go to negative x and odd ones to positive x: for a start at x 0, points 0
        // to 4 stand at -20, 40, -60, 80 and -100. Tests compare rival positions with this same
        // function.
        return layout.playerStart + engine::Vec3((i % 2 ? 1.0f : -1.0f) * 20.0f * (i + 1), 0, 0);
    }

    // Joins the layout into one JSON object. The controllerFields text lands inside the controller
    // component and the children text after the goal, which is why both need their leading comma.
    static std::string StageText(const StageLayout& layout) {
        std::string children =
            R"({"name": "PlayerPos", "tag": "PlayerPos", "position": )" + Vec(layout.playerStart) + "}";
        // Spawn points are written inactive, so a test can tell from the active flag which ones
        // the race set-up has used.
        for (int i = 0; i < layout.spawnPoints; ++i) {
            children += R"(, {"name": "NPCPos)" + std::to_string(i) + R"(", "active": false, "position": )" +
                        Vec(SpawnPoint(layout, i)) + "}";
        }
        // The trigger box is centred 100 above the Goal object, so it covers x -200 to 200, y -50
        // to 250 and 2 to either side of goalZ. The default spawn points, at most 100 to the side,
        // fly into it when they go straight ahead.
        children += R"(, {"name": "Goal", "position": [0, 0, )" + std::to_string(layout.goalZ) +
                    R"(], "children": [
            {"name": "GoalCol", "tag": "Goal", "position": [0, 100, 0], "components": [
                {"type": "BoxVolume", "Trigger": true, "Size": [400, 300, 4]},
                {"type": "GoalScript", "ResultPrefab": ")" +
                    layout.goalPanel + R"(", "TxtPlayerRankingPrefab": "Fixture/Badge"} ]} ]})";
        return R"({"name": "Stage", "tag": "Stage", "components": [ {"type": "StageControllerScript",
            "EnemyNum": )" +
               std::to_string(layout.enemyNum) + R"(, "NPC_AutoType": )" + Numbers(layout.kinds) +
               R"(, "NPC_AutoTypeNormalCheckPointCourse": )" + Numbers(layout.courses) +
               layout.controllerFields + R"(} ], "children": [ )" + children + layout.children + "] }";
    }

    // Builds the interface pieces and the stage, puts the player's glider on the start marker and
    // plays the first frame (the race set-up).
    engine::SceneObject* LoadStage(const StageLayout& layout) {
        // An earlier race is not cleared away here. A test that loads twice removes hud_ and
        // raceStage_ and plays a frame before the second call.
        engine::Resources::AddTemplateText("Fixture/Stage", StageText(layout));
        hud_ = World().Instantiate("Fixture/RaceHud");
        raceStage_ = World().Instantiate("Fixture/Stage");
        engine::SceneObject* player = World().Instantiate("Fixture/Player");
        player->SetName("Player");
        // The player becomes a child of the stage, so tests can reach it through the stage's tree.
        // Its place is set after the parenting, which makes the start marker's position the final
        // one.
        player->SetParent(raceStage_, /*keepWorldPlacement=*/true);
        player->SetPosition(layout.playerStart);
        player_ = player->Get<PlayerScript>();
        controller_ = raceStage_->Get<StageControllerScript>();
        goal_ = raceStage_->FindChild("Goal/GoalCol")->Get<GoalScript>();
        // All objects and pointers are in place before this frame, because the set-up that runs in
        // it works with the interface, the spawn points and the player.
        Play(1);
        return raceStage_;
    }

    // Gives null when no object has this name, so a test can ask for a gauge that may not exist.
    engine::GaugeWidget* GaugeNamed(const std::string& name) const {
        engine::SceneObject* object = World().FindByName(name);
        return object ? object->Get<engine::GaugeWidget>() : nullptr;
    }
    // Here n counts from 1, as the gauge names do, so rival i has marker i + 1. The lookups are
    // unguarded: the interface must be loaded and n must lie in 1 to 5.
    bool MarkerShown(int n) const {
        return World()
            .FindByName("DistanceGoalNPC" + std::to_string(n))
            ->FindChild("Marker")
            ->Get<engine::ImageWidget>()
            ->Enabled();
    }
    std::string ClockText() const {
        return World().FindByName("TxtElapsedTime")->Get<engine::TextWidget>()->Text();
    }
    // Error lines logged so far, and how many of them hold `part`.
    std::vector<std::string> ErrorLines() const {
        std::vector<std::string> lines;
        for (const engine::LogLine& line : log_.Lines()) {
            if (line.level == engine::LogLevel::Error)
                lines.push_back(line.text);
        }
        return lines;
    }
    // Counts lines, not occurrences: a line holding the text twice adds one.
    int ErrorLinesWith(const std::string& part) const {
        int count = 0;
        for (const std::string& line : ErrorLines())
            count += line.find(part) != std::string::npos ? 1 : 0;
        return count;
    }
    // Here i counts from 0, unlike the marker numbers. The result is null when the controller has
    // no rival at that index.
    AutoScript* Rival(int i) const {
        engine::SceneObject* rival = controller_->GetNPC(i);
        return rival ? rival->Get<AutoScript>() : nullptr;
    }

    std::vector<std::string> journal_;
    // These stay null until LoadStage fills them. Removing the objects from the world does not
    // reset them, so they must not be used between a removal and the next load.
    engine::SceneObject* hud_ = nullptr;
    engine::SceneObject* raceStage_ = nullptr;
    StageControllerScript* controller_ = nullptr;
    GoalScript* goal_ = nullptr;
};

}  // namespace testing_support
