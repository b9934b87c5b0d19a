/*
 * Holds the camera at a stored world-axis offset from the glider, rewriting its position from
 * Offset on each frame that has a player. A change of view and the goal swing therefore both work
 * by changing Offset. SetUp loads the stored view before CameraSet uses it to place the camera.
 * After that OnFrame applies view changes, follows the glider and, while goalFlg is up, takes one
 * CameraGoal step.
 */
#include "PlayerCameraScript.h"

#include <cmath>

#include "DebugGameScript.h"
#include "engine/core/Log.h"
#include "engine/scene/ViewCamera.h"

using engine::Vec3;

namespace {

const Vec3 kGoalStartOffset{0, 4, -10};
constexpr float kArrivalDistance = 0.1f;

// Turns `from` toward `to` by the fraction t of the angle between them while its length moves the
// fraction t of the way between the two lengths.
Vec3 SlerpVectors(const Vec3& from, const Vec3& to, float t) {
    const float fromLength = glm::length(from);
    const float toLength = glm::length(to);
    const float length = fromLength + (toLength - fromLength) * t;
    // A vector of almost no length has no direction to turn from, so the blend is a straight line
    // and the divisions below are not reached.
    if (fromLength < 1e-6f || toLength < 1e-6f)
        return from + (to - from) * t;
    const Vec3 a = from / fromLength;
    const Vec3 b = to / toLength;
    // Rounding can push the dot product just past 1, where acos would return NaN.
    const float cosine = engine::Clamp(glm::dot(a, b), -1.0f, 1.0f);
    const float angle = std::acos(cosine);
    if (angle < 1e-6f)
        return a * length;
    Vec3 axis = glm::cross(a, b);
    if (glm::length(axis) < 1e-6f) {  // opposite directions: turn about any perpendicular axis
        // The X axis serves unless a lies nearly along it, when that cross product would shrink
        // towards zero too.
        axis = glm::cross(a, std::fabs(a.x) < 0.9f ? Vec3(1, 0, 0) : Vec3(0, 1, 0));
    }
    const engine::Quat turn = glm::angleAxis(angle * t, glm::normalize(axis));
    return (turn * a) * length;
}

}  // namespace

bool PlayerCameraScript::ViewFor(int viewType, bool duringPlay, Vec3& offset, Vec3& angles) {
    switch (viewType) {
        case DEFAULT_VIEW:
            offset = Vec3(0, 4, -10);
            angles = Vec3(15, 0, 0);
            return true;
        case BACK_VIEW:
            offset = Vec3(0, 1, -10);
            angles = Vec3(0, 0, 0);
            return true;
        case FPS_VIEW:
            offset = duringPlay ? Vec3(0, -3, 5) : Vec3(0, 0, 0.5f);
            angles = Vec3(0, 0, 0);
            return true;
        default:
            return false;
    }
}

void PlayerCameraScript::SetUp() {
    if (setUpDone_)
        return;
    // Marked before the lookup, so a failed one is neither repeated nor logged again.
    setUpDone_ = true;
    engine::SceneObject* holder = FindByName("ImgGameDebug");
    GameDebug = holder ? holder->Get<DebugGameScript>() : nullptr;
    if (!GameDebug) {
        engine::Log::Error("The chase camera found no tuning values on ImgGameDebug; keeping the back view");
        return;
    }
    ViewType = GameDebug->GetPlayerCameraViewType();
    // Matching the two keeps OnFrame from seeing a change and swapping in the during-play column,
    // which for FPS_VIEW is (0, -3, 5) instead of (0, 0, 0.5).
    InitViewType = ViewType;
    ViewFor(ViewType, /*duringPlay=*/false, CameraFirstPos, CameraFirstAng);
}

void PlayerCameraScript::OnFirstFrame() {
    SetUp();
}

void PlayerCameraScript::PlaceAt(const Vec3& offset) {
    engine::SceneObject* player = Player.Get();
    Object()->SetPosition(player->Position() + offset);
    Offset = Object()->Position() - player->Position();
}

void PlayerCameraScript::CameraSet(engine::SceneObject* playerObj) {
    SetUp();
    Player = playerObj;
    // What stands between the lens and the glider is drawn faded, so a wall never fills the view.
    if (auto* lens = Object()->Get<engine::ViewCamera>())
        lens->SetFocus(playerObj);
    if (!playerObj)
        return;
    PlaceAt(CameraFirstPos);
    Object()->SetEulerAngles(CameraFirstAng);
    GoalProduction = false;
    goalFlg = false;
    goalCameraMoveFinishFlg = false;
}

void PlayerCameraScript::OnFrame() {
    engine::SceneObject* player = Player.Get();
    if (!player)
        return;
    if (ViewType != InitViewType) {
        // An unknown kind leaves both values untouched, so the previous view is placed again.
        ViewFor(ViewType, /*duringPlay=*/true, CameraFirstPos, CameraFirstAng);
        PlaceAt(CameraFirstPos);
        Object()->SetEulerAngles(CameraFirstAng);
        InitViewType = ViewType;
    }
    Object()->SetPosition(player->Position() + Offset);
    if (goalFlg)
        CameraGoal();
}

void PlayerCameraScript::CameraGoal() {
    engine::SceneObject* player = Player.Get();
    if (!player)
        return;
    if (!GoalProduction) {
        PlaceAt(kGoalStartOffset);
        GoalProduction = true;
    }
    // Tested before the step, so the flag goes up on the frame after the offset comes within 0.1.
    if (glm::length(Offset - CameraGoalPos) < kArrivalDistance)
        goalCameraMoveFinishFlg = true;
    // The fraction applies to what remains, so the swing slows as it nears its end: at 60 frames a
    // second each step covers about 1/60 of the rest. The clamp stops a frame longer than a second
    // from overshooting.
    Offset = SlerpVectors(Offset, CameraGoalPos, engine::Clamp(engine::Time::Delta(), 0.0f, 1.0f));
    Object()->LookAt(player->Position(), Vec3(0, 1, 0));
}
