/*
 * Connects the showcase's buttons to the behaviours that carry out their work, and reports the
 * resulting state as JSON. ReadFields stores object references, OnFirstFrame turns them into
 * button handlers, and the Show methods look the behaviour up again at each call, so a missing one
 * is skipped. Two behaviours can move the camera, and control passes both ways: a tour shot sends
 * CameraController a number it has no motion for, while a shot button stops the tour before
 * choosing its own shot.
 */
#include "CityShowcaseScript.h"

#include "AICarMove.h"
#include "AmbientController.h"
#include "CameraController.h"
#include "MoveCamera.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/scene/JsonValueReaders.h"
#include "engine/scene/SceneEnvironment.h"
#include "engine/scene/SunLight.h"
#include "engine/ui/ButtonWidget.h"

namespace {

// Numbers CameraController holds still on: the tour has the camera.
constexpr int CAMERA_HELD_BY_TOUR = -1;

// Gives null both for an empty reference and for an object without a T, so callers need one check.
template <class T>
T* On(const engine::ObjectRef& object) {
    return object ? object->Get<T>() : nullptr;
}

// A list of [r, g, b(, a)] entries; a bad entry is logged and left out.
void ReadColors(engine::FieldReader& fields, const char* name, std::vector<engine::Color>* out) {
    const nlohmann::json* raw = fields.Raw(name);
    if (!raw)
        return;
    if (!raw->is_array()) {
        engine::Log::Error(std::string("CityShowcaseScript: field ") + name + " is not a list");
        return;
    }
    // Cleared only once the field is known to be a list; an absent or malformed field leaves the
    // colours as they were.
    out->clear();
    for (const nlohmann::json& entry : *raw) {
        engine::Color color{1.0f, 1.0f, 1.0f, 1.0f};
        // ReadColor looks a value up by key, so the bare list entry is wrapped in an object under
        // a key of its own.
        const nlohmann::json wrapped = {{"entry", entry}};
        if (engine::ReadColor(wrapped, "entry", &color))
            out->push_back(color);
        else
            engine::Log::Error(std::string("CityShowcaseScript: an entry of ") + name + " is not a colour");
    }
}

}  // namespace

void CityShowcaseScript::ReadFields(engine::FieldReader& fields) {
    fields.Read("Ambient", Ambient);
    fields.Read("Cameras", Cameras);
    fields.Read("Tour", Tour);
    fields.Read("SkyButtons", SkyButtons);
    fields.Read("WeatherButtons", WeatherButtons);
    fields.Read("ShotButtons", ShotButtons);
    fields.Read("ShotNumbers", ShotNumbers);
    fields.Read("LightButtons", LightButtons);
    fields.Read("LightAngles", LightAngles);
    fields.Read("StartCars", StartCarsOnStart);
    fields.Read("Environment", Environment);
    ReadColors(fields, "SkyAmbients", &SkyAmbients);
}

void CityShowcaseScript::Bind(const engine::ObjectRef& button, std::function<void()> handler) {
    auto* widget = On<engine::ButtonWidget>(button);
    if (!widget) {
        engine::Log::Error("CityShowcaseScript " + Object()->PathName() + ": a button has no ButtonWidget");
        return;
    }
    widget->AddPointerUpHandler(std::move(handler));
}

void CityShowcaseScript::OnFirstFrame() {
    for (size_t i = 0; i < SkyButtons.size(); ++i)
        Bind(SkyButtons[i], [this, i] { ShowSky(static_cast<int>(i)); });
    // The weather numbers start at -1 for none: button 0 sends -1, button 1 sends 0 and button 2
    // sends 1.
    for (size_t i = 0; i < WeatherButtons.size(); ++i)
        Bind(WeatherButtons[i], [this, i] { ShowWeather(static_cast<int>(i) - 1); });
    // Buttons and numbers pair up by index, and the longer list's surplus is ignored. The number
    // is copied into the handler, so it is fixed here.
    for (size_t i = 0; i < ShotButtons.size() && i < ShotNumbers.size(); ++i)
        Bind(ShotButtons[i], [this, number = ShotNumbers[i]] { ShowShot(number); });
    for (size_t i = 0; i < LightButtons.size() && i < LightAngles.size(); ++i)
        Bind(LightButtons[i], [this, angle = LightAngles[i]] { TiltLight(angle); });
    // A tour shot takes the camera from the shot buttons' motions.
    if (auto* tour = On<MoveCamera>(Tour)) {
        tour->SetShotChangedHandler([this](int) {
            if (auto* cameras = On<CameraController>(Cameras))
                cameras->ChangeCamera(CAMERA_HELD_BY_TOUR);
        });
    }
    // Called directly, so the first sky takes the same path as a button press, ambient light
    // included.
    ShowSky(AmbientController::AMBIENT_SKYBOX_SUNNY);
    if (StartCarsOnStart)
        StartCars();
}

void CityShowcaseScript::StartCars() {
    World().VisitActive([](engine::SceneObject& object) {
        if (auto* car = object.Get<AICarMove>())
            car->InitAICar();
    });
}

void CityShowcaseScript::ShowSky(int ambientType) {
    if (auto* ambient = On<AmbientController>(Ambient))
        ambient->changeSkybox(static_cast<AmbientController::AmbientType>(ambientType));
    auto* environment = On<engine::SceneEnvironment>(Environment);
    // The index is checked because SkyAmbients may hold fewer colours than there are skies; the
    // ambient light then stays as it was.
    if (environment && ambientType >= 0 && ambientType < static_cast<int>(SkyAmbients.size()))
        environment->SetAmbient(SkyAmbients[static_cast<size_t>(ambientType)]);
}

void CityShowcaseScript::ShowWeather(int particleType) {
    if (auto* ambient = On<AmbientController>(Ambient))
        ambient->changeParticle(static_cast<AmbientController::ParticleType>(particleType));
}

void CityShowcaseScript::ShowShot(int cameraNumber) {
    // The tour stops first, or both behaviours could go on moving the camera; the button's number
    // is then the last one set.
    if (auto* tour = On<MoveCamera>(Tour))
        tour->StopAnimations();
    if (auto* cameras = On<CameraController>(Cameras))
        cameras->ChangeCamera(cameraNumber);
}

void CityShowcaseScript::TiltLight(float degrees) {
    if (auto* ambient = On<AmbientController>(Ambient))
        ambient->rotateAmbientLight(degrees);
}

// A missing behaviour shows up as a value, not as a missing key: null for the camera shot, -1 for
// the sky, false for the flags, an empty object for the tour buttons.
nlohmann::json CityShowcaseScript::Describe() const {
    auto vector = [](const engine::Vec3& v) { return nlohmann::json::array({v.x, v.y, v.z}); };
    nlohmann::json city;
    nlohmann::json cars = nlohmann::json::array();
    World().VisitActive([&](engine::SceneObject& object) {
        if (object.Get<AICarMove>())
            cars.push_back(vector(object.Position()));
    });
    city["cars"] = cars;
    const auto* cameras = On<CameraController>(Cameras);
    const auto* tour = On<MoveCamera>(Tour);
    city["camera_shot"] = cameras ? nlohmann::json(cameras->ActiveCameraNum()) : nlohmann::json();
    city["tour_street"] = tour && tour->StreetAnimIsPlaying();
    city["tour_rotary"] = tour && tour->RotaryAnimIsPlaying();
    // Looked up by tag, so this reports the tagged camera's pose whatever object CameraController
    // was given.
    const engine::SceneObject* camera = World().FindWithTag("MainCamera");
    city["camera_position"] = camera ? vector(camera->Position()) : nlohmann::json();
    city["camera_angles"] = camera ? vector(camera->EulerAngles()) : nlohmann::json();
    const auto* ambient = On<AmbientController>(Ambient);
    city["sky"] = ambient ? ambient->ShownSky() : -1;
    city["weather"] = ambient ? ambient->ShownParticle() : AmbientController::PARTICLE_NONE;
    city["street_lamp"] = ambient && ambient->SpotLightShown();
    nlohmann::json buttons = nlohmann::json::object();
    for (int shot = MoveCamera::SHOT_HIROBA; shot <= MoveCamera::SHOT_ROTARY; ++shot) {
        const engine::ScreenRect rect = MoveCamera::ButtonRect(shot, engine::Input::ScreenHeight());
        buttons[MoveCamera::ButtonCaption(shot)] = {rect.Center().x, rect.Center().y};
    }
    city["tour_buttons"] = tour ? buttons : nlohmann::json::object();
    return city;
}
