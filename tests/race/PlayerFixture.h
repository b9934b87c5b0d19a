/*
 * Builds a small game scene around the player's glider and scripts the finger that steers it.
 * SetUp registers the component types, sets the screen size and adds the templates as text;
 * SpawnPlayer then instantiates them and plays one frame, after which the camera, icon and player
 * helpers can be used. StoreTuning has to come before SpawnPlayer, since stored values are taken
 * up in that first frame. Drag and Release write to the engine's global pointer state and advance
 * the world themselves, so calls to them take simulated time.
 */
#pragma once

#include "engine/core/Input.h"
#include "engine/physics/CollisionVolume.h"
#include "engine/ui/ImageWidget.h"
#include "race/DebugGameScript.h"
#include "race/GliderFixture.h"
#include "race/PlayerCameraScript.h"
#include "race/PlayerScript.h"
#include "race/RaceComponents.h"

namespace testing_support {

// The pieces of the game scene the player's glider relies on (the tuning values, the chase camera,
// the ball-stock icons) around a stage holding the player's glider, on a 1080 × 1920 screen.
class PlayerWorld : public GliderWorld {
protected:
    // Kept as floats because the tests express drags as fractions of the screen; a quarter of the
    // width is 270 pixels.
    static constexpr float kWidth = 1080;
    static constexpr float kHeight = 1920;

    void SetUp() override {
        // The base set-up runs first, and the component types are registered before any template
        // that names them is instantiated.
        GliderWorld::SetUp();
        engine::RegisterEngineComponents();
        RegisterRaceComponents();
        engine::Input::SetScreenSize(static_cast<int>(kWidth), static_cast<int>(kHeight));
        // The names and the tag are lookup keys: Camera() searches for MainCamera and IconShown
        // for BallStockCount_ with a number, so renaming one here breaks the helpers.
        engine::Resources::AddTemplateText("Fixture/GameScenePieces", R"({
            "name": "Pieces", "children": [
                {"name": "ImgGameDebug", "components": [ {"type": "DebugGameScript"} ]},
                {"name": "Main Camera", "tag": "MainCamera", "components": [ {"type": "PlayerCameraScript"} ]},
                {"name": "BallStockCount_1", "components": [ {"type": "ImageWidget"} ]},
                {"name": "BallStockCount_2", "components": [ {"type": "ImageWidget"} ]},
                {"name": "BallStockCount_3", "components": [ {"type": "ImageWidget"} ]} ] })");
        // The ref entries name children in the same template, so the two lists must stay in step.
        // The effects, the range and the spots start inactive, which lets a test show that the
        // script switched them on.
        engine::Resources::AddTemplateText("Fixture/Player", R"({
            "name": "Player", "tag": "Player", "layer": "Human",
            "components": [
                {"type": "PhysicsBody", "UseGravity": false, "FreezeRotation": true},
                {"type": "CapsuleVolume", "Radius": 0.5, "Height": 2, "Axis": 0},
                {"type": "PlayerScript", "CollideEffect": "Fixture/Effect", "BallObj": "Fixture/Ball",
                 "AccelEffect": {"ref": "AccelEffect"}, "InterferenceRange": {"ref": "InterferenceRange"},
                 "InvincibleEffect": {"ref": "InvincibleEffect"}, "BallPos": {"ref": "BallPos"},
                 "SpotsLight": [ {"ref": "Spot1"}, {"ref": "Spot2"} ]} ],
            "children": [
                {"name": "AccelEffect", "active": false},
                {"name": "InterferenceRange", "tag": "InterferenceRange", "active": false, "position": [0, 0, 20],
                 "components": [ {"type": "BoxVolume", "Trigger": true, "Size": [24, 16, 40]} ]},
                {"name": "InvincibleEffect", "active": false},
                {"name": "BallPos", "position": [0, -0.5, 2]},
                {"name": "Spot1", "active": false},
                {"name": "Spot2", "active": false} ] })");
    }

    // Builds the scene pieces and the player's glider at `position`, and plays the first frame.
    PlayerScript* SpawnPlayer(const engine::Vec3& position = {0, 100, 0}) {
        // The pieces come before the glider, so the camera and the tuning object exist when the
        // glider takes its first step. The position is also set before that frame.
        pieces_ = World().Instantiate("Fixture/GameScenePieces");
        engine::SceneObject* glider = World().Instantiate("Fixture/Player", stage_);
        glider->SetPosition(position);
        player_ = glider->Get<PlayerScript>();
        Play(1);
        return player_;
    }

    // Stores the default tuning values with another camera view kind.
    void StoreTuning(int cameraView) {
        // The numbers are the ordinary tuning; only the view kind varies. With 10 per screen and
        // no dead zone, a quarter-screen drag measures 2.5.
        Store().SetInt("Exist", 0);
        Store().SetFloat("FingerPlay", 0);
        Store().SetFloat("PlayerSpeed", 60);
        Store().SetFloat("AmountOfFingerX", 10);
        Store().SetFloat("AmountOfFingerY", 10);
        Store().SetFloat("UpAndDown", -1);
        Store().SetInt("PlayerCameraView", cameraView);
    }

    PlayerCameraScript* Camera() const {
        // Looks the camera up on every call, so it follows a respawn, but it needs a spawned
        // scene: the result of the search is used without a null check.
        return World().FindWithTag("MainCamera")->Get<PlayerCameraScript>();
    }
    engine::Runtime& World() const { return *runtime_; }
    // Icons are numbered from 1 to 3, matching the names in the template.
    bool IconShown(int n) const {
        return World()
            .FindByName("BallStockCount_" + std::to_string(n))
            ->Get<engine::ImageWidget>()
            ->Enabled();
    }

    // Scripts the pointer: down at `from` for one frame, then dragged to `to` and held there.
    void Drag(const engine::Vec2& from, const engine::Vec2& to, int heldFrames) {
        // The frame at the starting point fixes the drag's origin. The glider measures to where
        // the pointer was one frame earlier, so the end point counts only from the second held
        // frame; pass at least 2 to see its effect.
        engine::Input::ReportPointer(true, from);
        Play(1);
        engine::Input::ReportPointer(true, to);
        Play(heldFrames);
    }
    void Release() {
        // Lifts the finger where it last was, so the release adds no movement of its own.
        engine::Input::ReportPointer(false, engine::Input::PointerPosition());
        Play(1);
    }

    // Both pointers are null until SpawnPlayer and refer to objects living in the runtime.
    // Removing those objects leaves the pointers stale until the next spawn.
    engine::SceneObject* pieces_ = nullptr;
    PlayerScript* player_ = nullptr;
};

}  // namespace testing_support
