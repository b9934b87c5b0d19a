#pragma once

#include "engine/core/Behaviour.h"

class DebugGameScript;

// The chase camera on the game scene's main camera. During the race it keeps a fixed offset from
// the player's glider in world axes, with a fixed orientation chosen by the view kind; when the
// glider crosses the goal it swings over to a low front view looking back at it and raises a flag
// once it has arrived.
class PlayerCameraScript : public engine::Behaviour {
public:
    enum E_PlayerCameraMode : int { DEFAULT_VIEW = 0, BACK_VIEW = 1, FPS_VIEW = 2 };

    void OnFirstFrame() override;
    void OnFrame() override;

    // Hands the camera the glider to follow and places it behind the glider.
    void CameraSet(engine::SceneObject* playerObj);
    // One step of the goal fly-to.
    void CameraGoal();

    bool GoalFlg() const { return goalFlg; }
    void SetGoalFlg(bool value) { goalFlg = value; }
    bool GoalCameraMoveFinishFlg() const { return goalCameraMoveFinishFlg; }
    void SetGoalCameraMoveFinishFlg(bool value) { goalCameraMoveFinishFlg = value; }

    // The view kind asked for; the tuning panel writes it and the camera follows on its next frame.
    int ViewType = BACK_VIEW;

    const engine::Vec3& GetOffset() const { return Offset; }
    engine::SceneObject* GetPlayer() const { return Player.Get(); }

private:
    // The stored view kind and its set-up offset and angles. Runs once, before the camera's first
    // frame or before a CameraSet that comes earlier, so the stored view is in force from the start.
    void SetUp();
    // The offset and angles of a view kind, from the set-up or the during-play column; false for
    // a kind outside the table.
    static bool ViewFor(int viewType, bool duringPlay, engine::Vec3& offset, engine::Vec3& angles);
    void PlaceAt(const engine::Vec3& offset);

    engine::ObjectRef Player;
    engine::Vec3 Offset{0, 0, 0};
    engine::Vec3 CameraFirstPos{0, 4, -10};
    engine::Vec3 CameraFirstAng{0, 0, 0};
    const engine::Vec3 CameraGoalPos{-1.2f, -0.1f, 2.3f};
    DebugGameScript* GameDebug = nullptr;
    int InitViewType = BACK_VIEW;
    bool GoalProduction = false;
    bool goalFlg = false;
    bool goalCameraMoveFinishFlg = false;
    bool setUpDone_ = false;
};
