#include "DebugGameScript.h"

#include "engine/core/Log.h"
#include "engine/core/PreferenceStore.h"

#include <string>
#include <variant>

namespace {

engine::PreferenceStore& Store() {
    return engine::PreferenceStore::Current();
}

// A stored tuning value. Absent, it answers 0 like the store; present but of another kind or
// outside its valid range (a damaged or edited save), it answers the default with a log line.
float ReadTuning(const char* key, float minimum, float maximum, float fallback) {
    const auto& values = Store().Values();
    auto it = values.find(key);
    if (it == values.end())
        return 0.0f;
    const float* value = std::get_if<float>(&it->second);
    if (!value) {
        engine::Log::Error(Store().Describe() + ": " + key + " should be a number; using " +
                           std::to_string(fallback));
        return fallback;
    }
    if (!(*value >= minimum && *value <= maximum)) {
        engine::Log::Error(Store().Describe() + ": " + key + " " + std::to_string(*value) + " is outside " +
                           std::to_string(minimum) + " to " + std::to_string(maximum) + "; using " +
                           std::to_string(fallback));
        return fallback;
    }
    return *value;
}

// Speeds and gains far beyond these make the flight numerically unstable.
constexpr float kMaxTuning = 1000.0f;
constexpr float kMinPlayerSpeed = 1.0f;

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
    return ReadTuning(SAVE_FINGER_PLAY, 0.0f, kMaxTuning, DEFAULT_FINGER_PLAY);
}
float DebugGameScript::GetPlayerSpeed() const {
    // A speed of 0 would never reach the goal.
    return ReadTuning(SAVE_PLAYER_SPEED, kMinPlayerSpeed, kMaxTuning, DEFAULT_PLAYER_SPEED);
}
float DebugGameScript::GetAmountOfFingerX() const {
    return ReadTuning(SAVE_AMOUNT_OF_FINGER_X, 0.0f, kMaxTuning, DEFAULT_AMOUNT_OF_FINGER);
}
float DebugGameScript::GetAmountOfFingerY() const {
    return ReadTuning(SAVE_AMOUNT_OF_FINGER_Y, 0.0f, kMaxTuning, DEFAULT_AMOUNT_OF_FINGER);
}
float DebugGameScript::GetUpAndDown() const {
    const float direction = ReadTuning(SAVE_UP_AND_DOWN, -1.0f, 1.0f, DEFAULT_UP_AND_DOWN);
    if (direction == -1.0f || direction == 1.0f || !Store().HasKey(SAVE_UP_AND_DOWN))
        return direction;
    engine::Log::Error(Store().Describe() + ": " + SAVE_UP_AND_DOWN + " should be -1 or 1; using -1");
    return DEFAULT_UP_AND_DOWN;
}
int DebugGameScript::GetPlayerCameraViewType() const {
    // A whole number outside the three kinds is the camera's to handle (it keeps its own view).
    const auto& values = Store().Values();
    auto it = values.find(SAVE_PLAYER_CAMERA_VIEW);
    if (it == values.end())
        return 0;
    if (const int* view = std::get_if<int>(&it->second))
        return *view;
    engine::Log::Error(Store().Describe() + ": " + SAVE_PLAYER_CAMERA_VIEW +
                       " should be a whole number; using " + std::to_string(DEFAULT_PLAYER_CAMERA_VIEW));
    return DEFAULT_PLAYER_CAMERA_VIEW;
}
