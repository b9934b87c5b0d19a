#pragma once

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"

// Moves a viewing camera between fixed shots of the city, with a slow motion on some of them, or
// hangs it on a flying character or a driving car. A scene binds ChangeCamera to its buttons.
//   0 to 99   the shot object of that number: the camera takes its local position and angles;
//   100       follows the flying character; 200 follows the driving car.
// Motions by shot: 1 rolls, 5, 6 and 7 drive forward and start again at the end of their street,
// 8 turns on the spot; the others hold still.
class CameraController : public engine::Behaviour {
public:
    void ReadFields(engine::FieldReader& fields) override;
    void OnFirstFrame() override;
    void OnFrame() override;

    void ChangeCamera(int targetCameraNumber);
    int ActiveCameraNum() const { return activeCameraNum; }

    std::vector<std::string> targetCameraNames;

    static constexpr float speedMoveStreet = 1.0f;
    static constexpr float speedRotateRotary = 5.0f;
    static constexpr int FOLLOW_FLYING_CHARACTER = 100;
    static constexpr int FOLLOW_DRIVING_CAR = 200;

private:
    void CopyShot(int shot);
    void Follow(engine::SceneObject* target);
    void MoveForward(float seconds);
    void Turn(const engine::Vec3& localAxis, float seconds);

    engine::ObjectRef cameraObject;
    std::vector<engine::ObjectRef> targetCameraPoints;
    engine::ObjectRef targetCameraFlyingCharacter;
    engine::ObjectRef targetCameraAIDrivingCar;
    int activeCameraNum = 0;
};
