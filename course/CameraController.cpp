/*
 * Turns a number into a camera pose, then moves that pose a little on later frames. ChangeCamera
 * stores the number and either copies a shot object's pose or hangs the camera on a target;
 * OnFrame reads the stored number and applies the motion that goes with it. The street shots loop
 * by calling ChangeCamera again with their own number once the camera has passed a z limit.
 */
#include "CameraController.h"

#include "engine/core/Log.h"

namespace {

constexpr int SHOT_ROLL = 1;
constexpr int SHOT_STREET_LONG = 5;
constexpr int SHOT_STREET_EAST = 6;
constexpr int SHOT_STREET_WEST = 7;
constexpr int SHOT_TURN = 8;
constexpr int SHOT_LAST = 99;
// Where the street shots start again (local z of the camera).
constexpr float STREET_LONG_END_Z = -52.0f;
constexpr float STREET_EAST_END_Z = -15.0f;
constexpr float STREET_WEST_END_Z = -23.0f;

}  // namespace

void CameraController::ReadFields(engine::FieldReader& fields) {
    fields.Read("cameraObject", cameraObject);
    fields.Read("targetCameraPoints", targetCameraPoints);
    fields.Read("targetCameraFlyingCharacter", targetCameraFlyingCharacter);
    fields.Read("targetCameraAIDrivingCar", targetCameraAIDrivingCar);
}

void CameraController::OnFirstFrame() {
    // A missing point still adds an empty name, so an index means the same shot in both lists.
    for (const engine::ObjectRef& point : targetCameraPoints)
        targetCameraNames.push_back(point ? point->Name() : std::string());
}

void CameraController::ChangeCamera(int targetCameraNumber) {
    // The number is stored even when no branch below takes it: -1, for example, leaves the camera
    // where it is and ends its motion, since OnFrame has no case for it.
    activeCameraNum = targetCameraNumber;
    if (targetCameraNumber >= 0 && targetCameraNumber <= SHOT_LAST)
        CopyShot(targetCameraNumber);
    else if (targetCameraNumber == FOLLOW_FLYING_CHARACTER)
        Follow(targetCameraFlyingCharacter.Get());
    else if (targetCameraNumber == FOLLOW_DRIVING_CAR)
        Follow(targetCameraAIDrivingCar.Get());
}

void CameraController::CopyShot(int shot) {
    engine::SceneObject* camera = cameraObject.Get();
    const bool known = shot < static_cast<int>(targetCameraPoints.size()) && targetCameraPoints[shot];
    if (!camera || !known) {
        engine::Log::Error("CameraController " + Object()->PathName() + ": no camera or no shot " +
                           std::to_string(shot));
        return;
    }
    const engine::SceneObject* point = targetCameraPoints[shot].Get();
    // The parent goes first: local values are relative to it, so a camera still hung on a followed
    // target would be placed relative to that target.
    camera->SetParent(nullptr);
    camera->SetLocalPosition(point->LocalPosition());
    camera->SetLocalRotation(point->LocalRotation());
}

void CameraController::Follow(engine::SceneObject* target) {
    engine::SceneObject* camera = cameraObject.Get();
    if (!camera || !target) {
        engine::Log::Error("CameraController " + Object()->PathName() + ": nothing to follow");
        return;
    }
    camera->SetParent(target, false);
    camera->SetLocalPosition(engine::Vec3(0.0f));
    camera->SetLocalRotation(engine::Quat(1.0f, 0.0f, 0.0f, 0.0f));
}

void CameraController::MoveForward(float seconds) {
    engine::SceneObject* camera = cameraObject.Get();
    const engine::Vec3 ahead = camera->LocalRotation() * engine::Vec3(0.0f, 0.0f, 1.0f);
    camera->SetLocalPosition(camera->LocalPosition() + ahead * (speedMoveStreet * seconds));
}

void CameraController::Turn(const engine::Vec3& localAxis, float seconds) {
    engine::SceneObject* camera = cameraObject.Get();
    const float radians = glm::radians(speedRotateRotary * seconds);
    // Multiplying on the right turns about the camera's own axis; at 5 degrees per second a full
    // turn takes 72 seconds.
    camera->SetLocalRotation(camera->LocalRotation() * glm::angleAxis(radians, localAxis));
}

void CameraController::OnFrame() {
    engine::SceneObject* camera = cameraObject.Get();
    if (!camera)
        return;
    const float seconds = engine::Time::Delta();
    switch (activeCameraNum) {
        case SHOT_ROLL:
            Turn(engine::Vec3(0.0f, 0.0f, 1.0f), seconds);
            break;
        case SHOT_STREET_LONG:
            MoveForward(seconds);
            // This street runs towards negative z, so its end is a lower bound; the other two run
            // towards positive z.
            if (camera->LocalPosition().z < STREET_LONG_END_Z)
                ChangeCamera(SHOT_STREET_LONG);
            break;
        case SHOT_STREET_EAST:
            MoveForward(seconds);
            if (camera->LocalPosition().z > STREET_EAST_END_Z)
                ChangeCamera(SHOT_STREET_EAST);
            break;
        case SHOT_STREET_WEST:
            MoveForward(seconds);
            if (camera->LocalPosition().z > STREET_WEST_END_Z)
                ChangeCamera(SHOT_STREET_WEST);
            break;
        case SHOT_TURN:
            Turn(engine::Vec3(0.0f, 1.0f, 0.0f), seconds);
            break;
        default:
            break;
    }
}
