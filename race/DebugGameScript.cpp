#include "DebugGameScript.h"

#include "engine/core/Log.h"
#include "engine/core/PreferenceStore.h"

namespace {

engine::PreferenceStore& Store() {
    return engine::PreferenceStore::Current();
}

}  // namespace

void DebugGameScript::OnCreate() {
    if (Store().HasKey(SAVE_EXIST))
        return;
    Store().SetInt(SAVE_EXIST, 0);
    Store().SetFloat(SAVE_FINGER_PLAY, DEFAULT_FINGER_PLAY);
    Store().SetFloat(SAVE_PLAYER_SPEED, DEFAULT_PLAYER_SPEED);
    Store().SetFloat(SAVE_AMOUNT_OF_FINGER_X, DEFAULT_AMOUNT_OF_FINGER);
    Store().SetFloat(SAVE_AMOUNT_OF_FINGER_Y, DEFAULT_AMOUNT_OF_FINGER);
    Store().SetFloat(SAVE_UP_AND_DOWN, DEFAULT_UP_AND_DOWN);
    Store().SetInt(SAVE_PLAYER_CAMERA_VIEW, DEFAULT_PLAYER_CAMERA_VIEW);
    engine::Log::Info("Create Debug Data");
}

float DebugGameScript::GetFingerPlay() const {
    return Store().GetFloat(SAVE_FINGER_PLAY);
}
float DebugGameScript::GetPlayerSpeed() const {
    return Store().GetFloat(SAVE_PLAYER_SPEED);
}
float DebugGameScript::GetAmountOfFingerX() const {
    return Store().GetFloat(SAVE_AMOUNT_OF_FINGER_X);
}
float DebugGameScript::GetAmountOfFingerY() const {
    return Store().GetFloat(SAVE_AMOUNT_OF_FINGER_Y);
}
float DebugGameScript::GetUpAndDown() const {
    return Store().GetFloat(SAVE_UP_AND_DOWN);
}
int DebugGameScript::GetPlayerCameraViewType() const {
    return Store().GetInt(SAVE_PLAYER_CAMERA_VIEW);
}
