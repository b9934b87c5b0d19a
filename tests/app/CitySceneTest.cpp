// The city showcase scene with the real resources: it starts cleanly, its cars drive the streets
// after their start delay, and its buttons switch the sky, the weather and the camera shot.

#include <gtest/gtest.h>

#include <cmath>

#include "app/GameSession.h"
#include "course/AICarMove.h"
#include "course/CameraController.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/headless/HeadlessRunner.h"
#include "engine/scene/SkyDome.h"
#include "engine/scene/SunLight.h"
#include "engine/ui/UiSystem.h"

namespace {

// Opens the City scene in a real session and works it as a player would, by pointer presses at the
// places where the buttons are laid out.
class CitySceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetEchoToStderr(false);
        // Set before the session exists, so the interface is laid out for 540 by 960 from the
        // start and Press finds its buttons inside that area.
        engine::Input::SetScreenSize(540, 960);
        GameSession::Options options;
        options.firstScene = "City";
        session_ = std::make_unique<GameSession>(options);
        runner_ = std::make_unique<engine::HeadlessRunner>(session_->Runtime());
    }
    engine::SceneObject* Find(const std::string& path) { return session_->Runtime().FindByPath(path); }
    // Presses the interface button at `path` where it is on screen.
    void Press(const std::string& path) {
        engine::SceneObject* button = Find(path);
        ASSERT_NE(button, nullptr) << path;
        // Looks the button up in the current layout, so at least one frame has to be played before
        // the first Press. A failed ASSERT leaves only Press, not the test that called it.
        const engine::UiElement* element =
            session_->Runtime().GetService<engine::UiSystem>().Layout().Find(button);
        ASSERT_NE(element, nullptr) << path << " is not laid out";
        const engine::Vec2 at = element->rect.Center();
        // Held for one frame and released for another at the same point, so the interface sees
        // both halves of the press in separate frames.
        engine::Input::ReportPointer(true, at);
        runner_->Play(1);
        engine::Input::ReportPointer(false, at);
        runner_->Play(1);
    }
    std::vector<std::string> Errors() const {
        std::vector<std::string> errors;
        for (const auto& line : log_.Lines()) {
            if (line.level == engine::LogLevel::Error)
                errors.push_back(line.text);
        }
        return errors;
    }

    // Declared first, so it captures from before SetUp starts the session and is destroyed last.
    // The runner, which works on the session's runtime, is destroyed before the session.
    engine::LogCapture log_;
    std::unique_ptr<GameSession> session_;
    std::unique_ptr<engine::HeadlessRunner> runner_;
};

// On a street: within half a street's width of an avenue's or a cross street's centre line.
bool OnAStreet(const engine::Vec3& p) {
    // The avenues run along z at these x values: a car at x 13.5 is still on the one at 12, while
    // at 13.6 it needs a cross street under it.
    for (float x : {-12.0f, 0.0f, 12.0f}) {
        if (std::fabs(p.x - x) <= 1.5f)
            return true;
    }
    // The cross streets run along x, so here only z counts. Height is ignored in both loops.
    for (float z : {-48.0f, -30.0f, -12.0f, 6.0f}) {
        if (std::fabs(p.z - z) <= 1.5f)
            return true;
    }
    return false;
}

TEST_F(CitySceneTest, CarsWaitTheirStartDelayThenDriveTheStreets) {
    ASSERT_TRUE(session_->Started());
    runner_->Play(1);
    std::vector<engine::SceneObject*> cars;
    session_->Runtime().VisitActive([&cars](engine::SceneObject& object) {
        if (object.Get<AICarMove>())
            cars.push_back(&object);
    });
    ASSERT_EQ(cars.size(), 6u);
    // The positions are taken after one frame and serve twice: to show that the cars are held at
    // first and that they have moved later.
    std::vector<engine::Vec3> start;
    for (auto* car : cars)
        start.push_back(car->Position());
    // For these 120 frames the cars must still be waiting; the tolerance of 0.001 only allows for
    // rounding.
    runner_->Play(60 * 2);
    for (size_t i = 0; i < cars.size(); ++i)
        EXPECT_LT(glm::length(cars[i]->Position() - start[i]), 1e-3f) << "held, car " << i;
    // Checks after each of 1200 frames rather than at the end, so that a car cutting across a
    // block between two streets is noticed.
    for (int frame = 0; frame < 60 * 20; ++frame) {
        runner_->Play(1);
        for (auto* car : cars)
            ASSERT_TRUE(OnAStreet(car->Position())) << car->Name() << " left the streets";
    }
    // This is the straight distance from the start, not the length driven, so a car that had just
    // come back to its starting place would fail.
    for (size_t i = 0; i < cars.size(); ++i)
        EXPECT_GT(glm::length(cars[i]->Position() - start[i]), 5.0f) << "car " << i << " drove on";
    EXPECT_EQ(Errors(), std::vector<std::string>{});
}

TEST_F(CitySceneTest, ButtonsSwitchTheSkyTheWeatherAndTheShot) {
    ASSERT_TRUE(session_->Started());
    runner_->Play(2);
    // The pointer is kept for the whole test, so the later intensity check reads the same light
    // after the sky has changed.
    auto* sun = Find("Sun")->Get<engine::SunLight>();
    EXPECT_FLOAT_EQ(sun->Intensity(), 0.5f) << "it opens on the sunny sky";
    Press("Canvas/BtnNight");
    EXPECT_EQ(engine::SkyDome::Current(), Find("Skies/Night")->Get<engine::SkyDome>());
    EXPECT_FLOAT_EQ(sun->Intensity(), 0.1f);
    EXPECT_NE(Find("StreetLamp"), nullptr) << "the street lamp is lit at night";
    Press("Canvas/BtnRain");
    EXPECT_NE(Find("Main Camera/Rain"), nullptr);
    EXPECT_EQ(Find("Main Camera/Wind"), nullptr);
    // Fetched before the press so that the check below shows this very camera moving under the
    // car's mount.
    engine::SceneObject* camera = session_->Runtime().FindWithTag("MainCamera");
    Press("Canvas/BtnCar");
    EXPECT_EQ(Find("Director")->Get<CameraController>()->ActiveCameraNum(), 200);
    EXPECT_EQ(camera->Parent(), Find("Cars/Car2/CameraMount")) << "the camera rides with the car now";
    // The summary a browser test reads says the same.
    const nlohmann::json city = session_->Summary()["city"];
    // The presses add up: the night sky and the rain chosen earlier must still hold after the
    // switch to the car shot.
    EXPECT_EQ(city["sky"], 2);
    EXPECT_EQ(city["street_lamp"], true);
    EXPECT_EQ(city["weather"], 1);
    EXPECT_EQ(city["camera_shot"], 200);
    EXPECT_EQ(city["cars"].size(), 6u);
    EXPECT_EQ(city["tour_buttons"].size(), 3u);
    EXPECT_EQ(Errors(), std::vector<std::string>{});
}

}  // namespace
