#pragma once

#include <functional>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Behaviour.h"

class AmbientController;
class CameraController;
class MoveCamera;

// The city showcase scene's glue: binds its interface buttons to the sky and weather switches
// (AmbientController) and to the camera shots (CameraController), lets the three on-screen tour
// buttons (MoveCamera) and the shot buttons take the camera from each other, and starts every car
// of the scene (AICarMove) on its first frame.
//
// Fields: "Ambient", "Cameras", "Tour" (objects carrying those behaviours), "SkyButtons" (sunny,
// cloudy, night), "WeatherButtons" (none, wind, rain), "ShotButtons" with "ShotNumbers" (the
// CameraController number of each), "LightButtons" with "LightAngles" (degrees added to the
// sun's pitch), "Environment" with "SkyAmbients" (the scene's ambient light under each sky, so a
// night looks dark), "StartCars" (true). It opens on the sunny sky.
class CityShowcaseScript : public engine::Behaviour {
public:
    void ReadFields(engine::FieldReader& fields) override;
    void OnFirstFrame() override;

    // What the buttons call, also for tests and scripts.
    void ShowSky(int ambientType);
    void ShowWeather(int particleType);
    void ShowShot(int cameraNumber);
    void TiltLight(float degrees);

    // What the showcase shows now, for a test driving the page or the window: every car's place,
    // the camera's place with its shot (CameraController's number, and the tour's street or rotary
    // motion), the sky, sun intensity, street lamp and weather, and the centres of the three tour
    // buttons (screen pixels, origin bottom left, as the summary's other buttons).
    nlohmann::json Describe() const;

private:
    void Bind(const engine::ObjectRef& button, std::function<void()> handler);
    void StartCars();

    engine::ObjectRef Ambient;
    engine::ObjectRef Cameras;
    engine::ObjectRef Tour;
    std::vector<engine::ObjectRef> SkyButtons;
    std::vector<engine::ObjectRef> WeatherButtons;
    std::vector<engine::ObjectRef> ShotButtons;
    std::vector<int> ShotNumbers;
    std::vector<engine::ObjectRef> LightButtons;
    std::vector<float> LightAngles;
    engine::ObjectRef Environment;
    std::vector<engine::Color> SkyAmbients;
    bool StartCarsOnStart = true;
};
