#pragma once

#include <functional>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/ui/ScreenRect.h"

// Three camera shots of the city behind three on-screen buttons: "Hiroba" (the square, still),
// "Street" (drives down the street and starts again at its end) and "Rotary" (turns on the spot).
// Positions and angles of the shots are set on the scene object.
class MoveCamera : public engine::Behaviour {
public:
    void ReadFields(engine::FieldReader& fields) override;
    void OnFirstFrame() override;
    void OnFrame() override;
    void OnLateFrame() override;

    bool StreetAnimIsPlaying() const { return streetAnimIsPlaying; }
    bool RotaryAnimIsPlaying() const { return rotaryAnimIsPlaying; }
    // Stops the street and rotary motions where the camera is (another camera script takes over).
    void StopAnimations();
    // Told the shot number each time a shot starts, so that a scene can stop its other shots.
    void SetShotChangedHandler(std::function<void(int)> handler) { shotChanged_ = std::move(handler); }

    static constexpr float speedMoveStreet = 1.0f;
    static constexpr float speedRotateRotary = 5.0f;
    static constexpr int SHOT_HIROBA = 0;
    static constexpr int SHOT_STREET = 1;
    static constexpr int SHOT_ROTARY = 2;
    // The buttons' rectangles in screen pixels (origin bottom-left) on a screen that high.
    static engine::ScreenRect ButtonRect(int shot, int screenHeight);
    static const char* ButtonCaption(int shot);

private:
    void ChangeCameraAnimation(int cameraNum);

    engine::ObjectRef targetCamera;
    std::vector<engine::Vec3> cameraPositions;
    std::vector<engine::Vec3> cameraRotaions;
    bool streetAnimIsPlaying = false;
    bool rotaryAnimIsPlaying = false;
    std::function<void(int)> shotChanged_;
};
