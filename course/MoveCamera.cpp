/*
 * Places one camera at stored shots and animates two of them. A button press, the first frame and
 * the end of the street drive all go through ChangeCameraAnimation, which moves the camera and
 * sets the two motion flags. OnFrame then reads those flags to drive or turn the camera, so at
 * most one motion runs at a time. The shot number indexes both vector lists and the captions, so
 * their order must match the SHOT_ constants.
 */
#include "MoveCamera.h"

#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/scene/JsonValueReaders.h"
#include "engine/ui/DebugOverlay.h"

namespace {

constexpr float STREET_END_Z = -52.0f;
constexpr float BUTTON_X = 30.0f;
constexpr float BUTTON_WIDTH = 150.0f;
constexpr float BUTTON_HEIGHT = 80.0f;
constexpr float BUTTON_TOP = 30.0f;   // the first button's top edge, below the screen's top
constexpr float BUTTON_STEP = 80.0f;  // from one button's top to the next one's
const char* const BUTTON_CAPTIONS[] = {"Hiroba", "Street", "Rotary"};

// A list of [x, y, z] entries; an entry of another shape is logged and read as zero, so that the
// shots keep their numbers.
void ReadVectors(engine::FieldReader& fields, const char* name, std::vector<engine::Vec3>* out) {
    const nlohmann::json* raw = fields.Raw(name);
    if (!raw)
        return;
    if (!raw->is_array()) {
        engine::Log::Error(std::string("MoveCamera: field ") + name + " is not a list");
        return;
    }
    // Cleared only after the checks above, so an absent or malformed field leaves the list as it
    // was.
    out->clear();
    for (const nlohmann::json& entry : *raw) {
        engine::Vec3 value(0.0f);
        // ReadVec3 looks a value up by key, so the bare list entry is wrapped in a small object
        // first.
        const nlohmann::json wrapped = {{"entry", entry}};
        if (!engine::ReadVec3(wrapped, "entry", &value))
            engine::Log::Error(std::string("MoveCamera: an entry of ") + name + " is not [x, y, z]");
        out->push_back(value);
    }
}

}  // namespace

void MoveCamera::ReadFields(engine::FieldReader& fields) {
    fields.Read("targetCamera", targetCamera);
    ReadVectors(fields, "cameraPositions", &cameraPositions);
    ReadVectors(fields, "cameraRotaions", &cameraRotaions);
}

void MoveCamera::OnFirstFrame() {
    ChangeCameraAnimation(SHOT_HIROBA);
}

void MoveCamera::ChangeCameraAnimation(int cameraNum) {
    // Both motions end before the shot is checked, so a request that fails leaves the camera
    // standing instead of carrying on with the old motion.
    streetAnimIsPlaying = false;
    rotaryAnimIsPlaying = false;
    engine::SceneObject* camera = targetCamera.Get();
    // A negative number becomes a huge unsigned one, so the upper bound checks below reject it
    // too.
    const size_t shot = static_cast<size_t>(cameraNum);
    if (!camera || shot >= cameraPositions.size() || shot >= cameraRotaions.size()) {
        engine::Log::Error("MoveCamera " + Object()->PathName() + ": no camera or no shot " +
                           std::to_string(cameraNum));
        return;
    }
    camera->SetPosition(cameraPositions[shot]);
    camera->SetEulerAngles(cameraRotaions[shot]);
    streetAnimIsPlaying = cameraNum == SHOT_STREET;
    rotaryAnimIsPlaying = cameraNum == SHOT_ROTARY;
    // Called last, when camera and flags already belong to the new shot; a handler that calls
    // StopAnimations therefore has the final say.
    if (shotChanged_)
        shotChanged_(cameraNum);
}

void MoveCamera::StopAnimations() {
    streetAnimIsPlaying = false;
    rotaryAnimIsPlaying = false;
}

void MoveCamera::OnFrame() {
    engine::SceneObject* camera = targetCamera.Get();
    if (!camera)
        return;
    const float seconds = engine::Time::Delta();
    if (streetAnimIsPlaying) {
        camera->SetPosition(camera->Position() + camera->Forward() * (speedMoveStreet * seconds));
        // Only a falling z ends the drive, so the street shot has to face toward negative z. Past
        // -52 the still shot takes over, which also clears the street flag.
        if (camera->Position().z < STREET_END_Z)
            ChangeCameraAnimation(SHOT_HIROBA);
    }
    if (rotaryAnimIsPlaying) {
        const float radians = glm::radians(speedRotateRotary * seconds);
        // Multiplying on the right turns the camera about its own y axis, which leans with a
        // pitched shot. At 5 degrees per second a full turn takes 72 seconds.
        camera->SetLocalRotation(camera->LocalRotation() *
                                 glm::angleAxis(radians, engine::Vec3(0.0f, 1.0f, 0.0f)));
    }
}

const char* MoveCamera::ButtonCaption(int shot) {
    return shot >= SHOT_HIROBA && shot <= SHOT_ROTARY ? BUTTON_CAPTIONS[shot] : "";
}

engine::ScreenRect MoveCamera::ButtonRect(int shot, int screenHeight) {
    const float top = BUTTON_TOP + BUTTON_STEP * static_cast<float>(shot);
    // The rectangle starts at its bottom edge. On a screen 600 high, shot 1 has its top 110 below
    // the screen's top, giving 600 - 110 - 80 = 410; shot 0 starts at 490, so the buttons touch
    // without overlapping.
    return engine::ScreenRect{BUTTON_X, static_cast<float>(screenHeight) - top - BUTTON_HEIGHT, BUTTON_WIDTH,
                              BUTTON_HEIGHT};
}

void MoveCamera::OnLateFrame() {
    for (int shot = SHOT_HIROBA; shot <= SHOT_ROTARY; ++shot) {
        if (engine::DebugOverlay::Button(BUTTON_CAPTIONS[shot],
                                         ButtonRect(shot, engine::Input::ScreenHeight())))
            ChangeCameraAnimation(shot);
    }
}
