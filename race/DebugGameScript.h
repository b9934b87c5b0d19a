#pragma once

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"

// The flight-feel values a tester tunes on a device, kept in the preference store: the finger's
// dead zone, the player's speed, the touch gains, the up-and-down direction and the camera view.
// It sits on the game scene's object named "ImgGameDebug"; the player's glider and the chase
// camera read the values through its getters when they start.
//
// A tap on the object opens its tuning panel and freezes the race; OK applies the panel's values
// to the player, the camera and the rivals and stores them; close resumes. A field that does not
// hold a decimal number, or one outside what the getters accept, stops OK at that field (what came
// before stays applied, nothing is stored) and the panel's message names it.
//
// Fields: "Pnl" (the panel), "IptFingerPlay", "IptPlayerSpeed", "IptAmountOfFingerX",
// "IptAmountOfFingerY" (input fields), "TglUpAndDown" (a toggle), "BtnPlayerCameraView" (three
// buttons, by view kind), "BtnOk", "BtnClose" (buttons) and "TxtMessage" (a text label).
class DebugGameScript : public engine::Behaviour {
public:
    void ReadFields(engine::FieldReader& fields) override;
    // Writes the defaults on a fresh install.
    void OnCreate() override;
    void OnFirstFrame() override;
    void OnFrame() override;

    // Each reads the store on every call and keeps no copy.
    float GetFingerPlay() const;
    float GetPlayerSpeed() const;
    float GetAmountOfFingerX() const;
    float GetAmountOfFingerY() const;
    float GetUpAndDown() const;
    int GetPlayerCameraViewType() const;

    // The panel's operations, bound to its controls.
    void PointerUpImgDebugGame();
    void TapBtnPlayerCameraView(int type);
    void OnClickBtnOk();
    void OnClickBtnClose();

    bool IsPanelOpen() const;
    bool GetInitFlg() const { return InitFlg; }
    // The view kind chosen in the panel (not yet applied).
    int GetPanelCameraViewType() const { return PlayerCameraViewType; }
    // The store key of the field the last OK stopped at; empty when it went through.
    const std::string& GetRefusedField() const { return refusedField_; }

    static constexpr int CAMERA_VIEW_KINDS = 3;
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

    void BindControls();
    void FillPanel();
    void ColourCameraButtons(int chosen);
    // The number in the input field; false (naming the field in the panel) when it holds none or
    // one outside [minimum, maximum].
    bool ReadField(const engine::ObjectRef& field, const char* key, float minimum, float maximum,
                   float* value);
    void ShowMessage(const std::string& text);
    void SwitchOnAdDebugSkip();

    engine::ObjectRef Pnl;
    engine::ObjectRef IptFingerPlay;
    engine::ObjectRef IptPlayerSpeed;
    engine::ObjectRef IptAmountOfFingerX;
    engine::ObjectRef IptAmountOfFingerY;
    engine::ObjectRef TglUpAndDown;
    std::vector<engine::ObjectRef> BtnPlayerCameraView;
    engine::ObjectRef BtnOk;
    engine::ObjectRef BtnClose;
    engine::ObjectRef TxtMessage;
    int PlayerCameraViewType = DEFAULT_PLAYER_CAMERA_VIEW;
    // Found when the panel opens: the player's glider and the race controller's stage.
    engine::ObjectRef Player;
    engine::ObjectRef Stage;
    bool InitFlg = false;
    bool framed_ = false;
    std::string refusedField_;
};
