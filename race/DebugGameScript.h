#pragma once

#include "engine/core/Behaviour.h"

// The flight-feel values a tester tunes on a device, kept in the preference store: the finger's
// dead zone, the player's speed, the touch gains, the up-and-down direction and the camera view.
// It sits on the game scene's object named "ImgGameDebug"; the player's glider and the chase
// camera read the values through its getters when they start.
class DebugGameScript : public engine::Behaviour {
public:
    // Writes the defaults on a fresh install.
    void OnCreate() override;

    // Each reads the store on every call and keeps no copy.
    float GetFingerPlay() const;
    float GetPlayerSpeed() const;
    float GetAmountOfFingerX() const;
    float GetAmountOfFingerY() const;
    float GetUpAndDown() const;
    int GetPlayerCameraViewType() const;

    // The speed written on a fresh install; the player's glider also flies it when the store
    // holds none.
    static constexpr float DEFAULT_PLAYER_SPEED = 60.0f;

private:
    static constexpr const char* SAVE_EXIST = "Exist";
    static constexpr const char* SAVE_FINGER_PLAY = "FingerPlay";
    static constexpr const char* SAVE_PLAYER_SPEED = "PlayerSpeed";
    static constexpr const char* SAVE_AMOUNT_OF_FINGER_X = "AmountOfFingerX";
    static constexpr const char* SAVE_AMOUNT_OF_FINGER_Y = "AmountOfFingerY";
    static constexpr const char* SAVE_UP_AND_DOWN = "UpAndDown";
    static constexpr const char* SAVE_PLAYER_CAMERA_VIEW = "PlayerCameraView";

    static constexpr float DEFAULT_FINGER_PLAY = 0.0f;
    static constexpr float DEFAULT_AMOUNT_OF_FINGER = 10.0f;
    static constexpr float DEFAULT_UP_AND_DOWN = -1.0f;
    static constexpr int DEFAULT_PLAYER_CAMERA_VIEW = 1;  // the back view
};
