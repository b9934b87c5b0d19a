#pragma once

#include "course/CourseComponents.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsWorld.h"
#include "race/ParagliderScript.h"
#include "race/StageControllerScript.h"
#include "support/TestWorld.h"

namespace testing_support {

// A glider that flies straight with a fixed vertical speed, the way the derived pilots drive the
// base class: set the attitude, apply the velocity law, then run the base step.
class TestGlider : public ParagliderScript {
public:
    void OnFrame() override {
        if (!Fly) {  // released by the base step, but not steered
            ParagliderScript::OnFrame();
            return;
        }
        if (SpeedUp == ACCEL)
            Accel();
        AngleLimit();
        Object()->SetEulerAngles(ParagliderAngele);
        CharaMove(DeltaY);
        ParagliderScript::OnFrame();
    }
    void SetWanted(const engine::Vec3& euler) { ParagliderAngele = euler; }
    void StartBoost() {
        SpeedUp = ACCEL;
        AccelTime = 0;
    }
    void SetStop(int stop) { Stop = stop; }
    using ParagliderScript::AngleLimit;
    using ParagliderScript::GetAngleVec;
    using ParagliderScript::Recoil;

    bool Fly = true;
    float DeltaY = -1.0f;
};

// A test world with physics, a stage object at the origin, and small templates for a glider,
// its collision effect and its ball.
class GliderWorld : public TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        StageControllerScript::ResetStaticState();
        engine::RegisterPhysicsComponents();
        RegisterCourseComponents();
        engine::ComponentRegistry::Register<TestGlider>("TestGlider");
        engine::Resources::AddTemplateText("Fixture/Effect", R"({"name": "HitEffect"})");
        engine::Resources::AddTemplateText("Fixture/Ball", R"({
            "name": "Ball", "tag": "Ball",
            "components": [ {"type": "PhysicsBody", "Mass": 0.1}, {"type": "SphereVolume", "Radius": 0.5},
                            {"type": "InterferenceItemScript"} ] })");
        engine::Resources::AddTemplateText("Fixture/Glider", R"({
            "name": "Glider", "tag": "NPC", "layer": "Human",
            "components": [
                {"type": "PhysicsBody", "UseGravity": false, "FreezeRotation": true},
                {"type": "CapsuleVolume", "Radius": 0.5, "Height": 2, "Axis": 0},
                {"type": "TestGlider", "Speed": 60, "CollideEffect": "Fixture/Effect", "BallObj": "Fixture/Ball",
                 "AccelEffect": {"ref": "AccelEffect"}, "InterferenceRange": {"ref": "InterferenceRange"},
                 "InvincibleEffect": {"ref": "InvincibleEffect"}, "BallPos": {"ref": "BallPos"}} ],
            "children": [
                {"name": "AccelEffect", "active": false},
                {"name": "InterferenceRange", "tag": "InterferenceRange", "active": false},
                {"name": "InvincibleEffect", "active": false},
                {"name": "BallPos", "position": [0, -0.5, 2]} ] })");
        stage_ = World().CreateObject("Stage");
        stage_->SetTag("Stage");
    }

    TestGlider* SpawnGlider(const engine::Vec3& position = {0, 100, 0}) {
        engine::SceneObject* glider = World().Instantiate("Fixture/Glider", stage_);
        glider->SetPosition(position);
        return glider->Get<TestGlider>();
    }

    static void StartRace() {
        StageControllerScript::SetStartMode(StageControllerScript::E_StartMode::START);
    }

    engine::SceneObject* stage_ = nullptr;
};

}  // namespace testing_support
