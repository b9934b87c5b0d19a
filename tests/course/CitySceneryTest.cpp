// The city scenery on a small fixture city: building tints, the frame-rate label, the camera shots
// and their motions, the skies and weather, and a car driving its waypoints round a block.

#include <cmath>
#include <set>

#include "course/AICarMove.h"
#include "course/AmbientController.h"
#include "course/BuildingColor.h"
#include "course/CameraController.h"
#include "course/CourseComponents.h"
#include "course/MoveCamera.h"
#include "course/SetFPS.h"
#include "course/ViewFPS.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavComponents.h"
#include "engine/scene/MotionAnimator.h"
#include "engine/scene/SceneComponents.h"
#include "engine/scene/ShapeModel.h"
#include "engine/scene/SkyDome.h"
#include "engine/scene/SoundSystem.h"
#include "engine/scene/SunLight.h"
#include "support/TestWorld.h"

using engine::SceneObject;
using engine::Vec3;

namespace {

// Screen size in pixels for the label and button rectangles, which are worked out from it, and for
// the pointer positions that Tap reports.
constexpr int kWidth = 540;
constexpr int kHeight = 960;

class CitySceneryTest : public testing_support::TestWorld {
protected:
    // The component types are registered before a template is built, because the JSON names them
    // as text. The sound device opener returns null, so the tests run without audio hardware.
    void SetUp() override {
        TestWorld::SetUp();
        engine::SoundSystem::SetDeviceOpener([](const ALCchar*) -> ALCdevice* { return nullptr; });
        engine::RegisterSceneComponents();
        engine::RegisterNavComponents();
        RegisterCourseComponents();
        engine::Input::SetScreenSize(kWidth, kHeight);
    }
    // The world goes first, while the silent opener is still in place, and only then is the opener
    // set back for other tests.
    void TearDown() override {
        TestWorld::TearDown();
        engine::SoundSystem::SetDeviceOpener(nullptr);
    }
    // Each call stores its text under the same template name, so a test can build one city after
    // another. The null check is an EXPECT because ASSERT cannot be used in a function that
    // returns a value.
    SceneObject* Build(const std::string& json) {
        engine::Resources::AddTemplateText("Test/City", json);
        SceneObject* root = World().Instantiate("Test/City");
        EXPECT_NE(root, nullptr);
        return root;
    }
    // A press and release of the primary pointer at `point`, over two frames.
    void Tap(const engine::Vec2& point) {
        // Press and release each need a frame of their own, or the interface would see no change
        // between them. A tap therefore costs two frames of motion, which matters to tests that
        // time a shot.
        engine::Input::ReportPointer(true, point);
        Play(1);
        engine::Input::ReportPointer(false, point);
        Play(1);
    }
};

// Twenty buildings, each with a model of its own.
std::string Buildings() {
    // Builds the child list by hand: the comma goes before each entry but the first, since JSON
    // allows none at the end.
    std::string children;
    for (int i = 0; i < 20; ++i) {
        children += std::string(i ? "," : "") + R"({"name": "B)" + std::to_string(i) +
                    R"(", "components": [ {"type": "ShapeModel", "Parts": [ {"shape": "box"} ]},
                                         {"type": "BuildingColor"} ]})";
    }
    return R"({"name": "Block", "children": [)" + children + "]}";
}

// The tints come in child order, so two cities built from the same text can be compared entry by
// entry.
std::vector<engine::Color> Tints(SceneObject* block) {
    std::vector<engine::Color> tints;
    for (const auto& child : block->Children())
        tints.push_back(child->Get<engine::ShapeModel>()->Tint());
    return tints;
}

// The channels are held between 140 / 255, about 0.55, and 1, which keeps the colours light.
// Separate ShapeModels let the buildings differ in tint.
TEST_F(CitySceneryTest, BuildingsGetLightPastelTintsThatASeedRepeats) {
    SceneObject* block = Build(Buildings());
    Play(1);
    const auto first = Tints(block);
    // Collects exact values of one channel; more than 10 different reds among 20 buildings rules
    // out a shared tint while leaving room for chance repeats.
    std::set<float> reds;
    for (const engine::Color& tint : first) {
        for (float channel : {tint.r, tint.g, tint.b}) {
            EXPECT_GE(channel, 140.0f / 255.0f);
            EXPECT_LE(channel, 1.0f);
        }
        EXPECT_FLOAT_EQ(tint.a, 1.0f);
        reds.insert(tint.r);
    }
    EXPECT_GT(reds.size(), 10u) << "each building its own tint";

    // The second city has to draw the same random numbers as the first. Something that drew an
    // extra number before the buildings choose their tints would shift the sequence and break the
    // comparison.
    engine::Random::Seed(12345);
    Restart();
    Play(1);
    SceneObject* again = Build(Buildings());
    Play(1);
    EXPECT_EQ(Tints(again), first) << "the same seed, the same city";
}

TEST_F(CitySceneryTest, TheFrameRateIsAskedForAndCountedOverEachSecond) {
    Build(R"({"name": "Fps", "components": [ {"type": "SetFPS"}, {"type": "ViewFPS"} ]})");
    // Starts from a different value, so the 60 read after the frame must have been set by the
    // component.
    engine::Time::SetTargetFrameRate(30);
    Play(1);
    EXPECT_EQ(engine::Time::TargetFrameRate(), 60);
    auto* view = World().FindByName("Fps")->Get<ViewFPS>();
    EXPECT_EQ(view->LastFPS(), 0) << "nothing counted before a second has passed";
    // With the frame before, this makes 71 frames or about 1.18 seconds, enough for one full
    // second to be counted and not for a second one. The range up to 62 allows for frames at the
    // edge of the second.
    Play(70);
    EXPECT_GE(view->LastFPS(), 60);
    EXPECT_LE(view->LastFPS(), 62);
    EXPECT_EQ(view->Label(), "FPS = " + std::to_string(view->LastFPS()));
    const engine::ScreenRect rect = ViewFPS::LabelRect(kWidth, kHeight);
    // 540 / 2 - 50 = 220 puts a label 100 wide in the middle of the screen. Its y is measured from
    // the bottom, so 10 + 30 gives the top edge.
    EXPECT_EQ(rect, (engine::ScreenRect{kWidth / 2.0f - 50, 10, 100, 30}))
        << "its top 40 pixels above the bottom";

    // A slower frame rate shows in the next second's count.
    engine::HeadlessRunner slow(World(), 1.0f / 20.0f);
    // 45 steps of 0.05 make 2.25 seconds. That finishes the second already begun, which mixes fast
    // and slow frames, and then a whole one at the slow rate, whose count is the one read.
    slow.Play(45);
    EXPECT_GE(view->LastFPS(), 20);
    EXPECT_LE(view->LastFPS(), 22);
}

// The rig stands at x 50, so a camera that stayed on it would show up far from its shot. The list
// order gives the shot numbers 0 to 8, while the flyer and the car are reached through numbers of
// their own, 100 and 200.
constexpr const char* kShots = R"({
    "name": "Shots", "children": [
        { "name": "Rig", "position": [50, 0, 0], "children": [ { "name": "Camera" } ] },
        { "name": "Flyer", "position": [3, 20, 4] },
        { "name": "Car", "position": [-3, 0, 9] },
        { "name": "Shot0", "position": [0, 5, 0] },
        { "name": "Shot1", "position": [1, 5, 0] },
        { "name": "Shot2", "position": [2, 5, 0], "rotation": [10, 20, 0] },
        { "name": "Shot3", "position": [3, 6, -2], "rotation": [15, 30, 0] },
        { "name": "Shot4", "position": [4, 5, 0] },
        { "name": "Shot5", "position": [0, 3, -50], "rotation": [0, 180, 0] },
        { "name": "Shot6", "position": [0, 3, -17] },
        { "name": "Shot7", "position": [0, 3, -25] },
        { "name": "Shot8", "position": [8, 5, 0] },
        { "name": "Director", "components": [ {"type": "CameraController",
            "cameraObject": {"ref": "Rig/Camera"}, "targetCameraFlyingCharacter": {"ref": "Flyer"},
            "targetCameraAIDrivingCar": {"ref": "Car"},
            "targetCameraPoints": [ {"ref": "Shot0"}, {"ref": "Shot1"}, {"ref": "Shot2"}, {"ref": "Shot3"},
                                    {"ref": "Shot4"}, {"ref": "Shot5"}, {"ref": "Shot6"}, {"ref": "Shot7"},
                                    {"ref": "Shot8"} ] } ] } ] })";

// Angle of the turn that leads from one rotation to the other. A quaternion and its negative mean
// the same rotation, hence the absolute value, and the cap at 1 keeps a rounding error from making
// acos return NaN. The dot product is the cosine of half the angle: 0.99905 gives 2.5 degrees,
// doubled to 5.
float AngleBetween(const engine::Quat& a, const engine::Quat& b) {
    return glm::degrees(2.0f * std::acos(std::fmin(1.0f, std::fabs(glm::dot(a, b)))));
}

TEST_F(CitySceneryTest, CameraShotsPlaceTheCameraAndTheirMotionsStartAgainAtTheirLimits) {
    SceneObject* root = Build(kShots);
    Play(1);
    auto* director = root->FindChild("Director")->Get<CameraController>();
    SceneObject* camera = root->FindChild("Rig/Camera");
    ASSERT_EQ(director->targetCameraNames.size(), 9u);
    EXPECT_EQ(director->targetCameraNames[3], "Shot3");

    director->ChangeCamera(3);
    EXPECT_EQ(camera->Parent(), nullptr) << "taken off its rig";
    EXPECT_NEAR(glm::length(camera->LocalPosition() - Vec3(3, 6, -2)), 0.0f, 1e-4f);
    EXPECT_LT(AngleBetween(camera->LocalRotation(), engine::QuatFromEuler(Vec3(15, 30, 0))), 0.01f);
    Play(30);
    EXPECT_NEAR(glm::length(camera->LocalPosition() - Vec3(3, 6, -2)), 0.0f, 1e-4f) << "shot 3 holds still";

    // Shot 1 rolls about its viewing axis. The turn is measured against this start, and the
    // forward vector must stay on +z, which a yaw or pitch would change.
    director->ChangeCamera(1);
    const engine::Quat rollStart = camera->LocalRotation();
    Play(60);
    EXPECT_NEAR(AngleBetween(camera->LocalRotation(), rollStart), 5.0f, 0.1f) << "5 degrees a second";
    EXPECT_NEAR(glm::dot(camera->Forward(), Vec3(0, 0, 1)), 1.0f, 1e-3f) << "a roll keeps the view's axis";

    director->ChangeCamera(8);
    Play(120);
    // Shot 8 has no rotation of its own, so 2 seconds at 5 degrees a second read directly as a
    // heading of 10.
    EXPECT_NEAR(camera->EulerAngles().y, 10.0f, 0.2f) << "turning on the spot, 5 degrees a second";
    EXPECT_NEAR(glm::length(camera->Position() - Vec3(8, 5, 0)), 0.0f, 1e-4f);

    // Shot 5 faces -z from z -50: after 2 s it has passed -52 and starts again.
    director->ChangeCamera(5);
    Play(60);
    EXPECT_NEAR(camera->LocalPosition().z, -51.0f, 0.05f);
    // Brings the total to 121 frames, just over 2 seconds. The camera would then be near -52.02,
    // past the limit, so it has gone back to -50.
    Play(61);
    EXPECT_GT(camera->LocalPosition().z, -50.1f) << "back at the start of its street";
    // Shots 6 and 7 face +z and start again past -15 and -23.
    director->ChangeCamera(6);
    Play(90);
    EXPECT_NEAR(camera->LocalPosition().z, -15.5f, 0.05f);
    // The limit of -15 is reached after 120 frames in all; the remaining 10 or so carry the camera
    // only slightly on from -17 again, to about -16.8.
    Play(40);
    EXPECT_LT(camera->LocalPosition().z, -16.0f);
    director->ChangeCamera(7);
    Play(121);
    // Without the restart, 121 frames from -25 would end near -22.98.
    EXPECT_LT(camera->LocalPosition().z, -24.5f) << "started again after passing -23";

    // The follow shots hang the camera on the moving object instead of freeing it, so it travels
    // along. Its world position equals the car's because it sits at the object's own origin.
    director->ChangeCamera(200);
    EXPECT_EQ(camera->Parent(), root->FindChild("Car"));
    EXPECT_NEAR(glm::length(camera->Position() - Vec3(-3, 0, 9)), 0.0f, 1e-4f);
    director->ChangeCamera(100);
    EXPECT_EQ(camera->Parent(), root->FindChild("Flyer"));
    EXPECT_NEAR(glm::length(camera->LocalPosition()), 0.0f, 1e-5f);
    // The number is recorded even though no shot belongs to it, while the camera stays on the
    // flyer from the call before.
    director->ChangeCamera(150);
    EXPECT_EQ(camera->Parent(), root->FindChild("Flyer")) << "an unknown number changes nothing";
    EXPECT_EQ(director->ActiveCameraNum(), 150);
}

// The two lists run in step: entry 0 is the square, 1 the street and 2 the rotary. The positions
// differ enough for a check to tell which shot is showing.
constexpr const char* kTour = R"({
    "name": "Tour", "children": [
        { "name": "Camera" },
        { "name": "Guide", "components": [ {"type": "MoveCamera", "targetCamera": {"ref": "Camera"},
            "cameraPositions": [[0, 4, -10], [0, 2, -50], [5, 6, -20]],
            "cameraRotaions": [[20, 0, 0], [0, 180, 0], [10, 90, 0]] } ] } ] })";

// The street and the rotary each run a motion of their own, and the flags tell which is on. The
// street run ends by itself at the square, unlike the street shot of CameraController, which
// starts over.
TEST_F(CitySceneryTest, TheTourButtonsShowTheSquareTheStreetAndTheRotary) {
    SceneObject* root = Build(kTour);
    Play(1);
    auto* guide = root->FindChild("Guide")->Get<MoveCamera>();
    SceneObject* camera = root->FindChild("Camera");
    EXPECT_NEAR(glm::length(camera->Position() - Vec3(0, 4, -10)), 0.0f, 1e-4f) << "the square first";
    EXPECT_FALSE(guide->StreetAnimIsPlaying());

    const engine::ScreenRect street = MoveCamera::ButtonRect(MoveCamera::SHOT_STREET, kHeight);
    // The buttons are 80 high and stacked from the top of the screen, with y measured from the
    // bottom to the lower edge. With margins of 30, 110 and 190 their y values are 850, 770 and
    // 690, so they touch without overlapping.
    EXPECT_EQ(street, (engine::ScreenRect{30, kHeight - 110.0f - 80.0f, 150, 80}));
    EXPECT_EQ(MoveCamera::ButtonRect(MoveCamera::SHOT_HIROBA, kHeight).y, kHeight - 30.0f - 80.0f);
    EXPECT_EQ(MoveCamera::ButtonRect(MoveCamera::SHOT_ROTARY, kHeight).y, kHeight - 190.0f - 80.0f);
    // Aims at the middle of the button, (105, 810), well inside its edges.
    Tap(street.Center());
    EXPECT_TRUE(guide->StreetAnimIsPlaying());
    EXPECT_FALSE(guide->RotaryAnimIsPlaying());
    EXPECT_NEAR(camera->Position().z, -50.0f, 1e-4f) << "at the head of the street";
    Play(60);
    EXPECT_NEAR(camera->Position().z, -51.0f, 0.05f) << "down the street at 1 a second";
    // The run lasts 2 seconds, from -50 to -52 at 1 a second. These frames bring the total to 130,
    // past the 120 it needs.
    Play(70);
    EXPECT_NEAR(glm::length(camera->Position() - Vec3(0, 4, -10)), 0.0f, 1e-4f)
        << "past -52, back to the square";
    EXPECT_FALSE(guide->StreetAnimIsPlaying());

    Tap(MoveCamera::ButtonRect(MoveCamera::SHOT_ROTARY, kHeight).Center());
    EXPECT_TRUE(guide->RotaryAnimIsPlaying());
    // Taken after the tap, because the turn may already have begun in its last frame; the checks
    // below compare against it and not against the shot's 90 degrees.
    const float heading = camera->EulerAngles().y;
    Play(60);
    EXPECT_NEAR(camera->EulerAngles().y - heading, 5.0f, 0.2f);
    EXPECT_NEAR(glm::length(camera->Position() - Vec3(5, 6, -20)), 0.0f, 1e-4f);
    // Ends the turn without moving the camera. Had it gone on, the 30 frames that follow would
    // have added 2.5 degrees.
    guide->StopAnimations();
    Play(30);
    EXPECT_NEAR(camera->EulerAngles().y - heading, 5.0f, 0.2f) << "stopped where it was";
}

// The lamp and the wind start hidden and the rain starts shown, so the tests have something to
// switch both ways. The sun's pitch of 40 and yaw of 30 are the base that the light rotation is
// measured from.
constexpr const char* kWeather = R"({
    "name": "Weather", "children": [
        { "name": "Camera" },
        { "name": "Sun", "rotation": [40, 30, 0], "components": [ {"type": "SunLight", "Intensity": 1} ] },
        { "name": "Lamp", "active": false, "components": [ {"type": "SpotLamp"} ] },
        { "name": "Sunny", "components": [ {"type": "SkyDome"} ] },
        { "name": "Cloudy", "components": [ {"type": "SkyDome", "CloudCover": 0.9} ] },
        { "name": "Night", "components": [ {"type": "SkyDome", "ZenithColor": [0, 0, 0.1, 1]} ] },
        { "name": "Wind", "active": false, "components": [ {"type": "ParticleEmitter", "Preset": "wind"} ] },
        { "name": "Rain", "components": [ {"type": "ParticleEmitter", "Preset": "rain"} ] },
        { "name": "Ambient", "components": [ {"type": "AmbientController", "cameraObject": {"ref": "Camera"},
            "lightObject": {"ref": "Sun"}, "spotLightObject": {"ref": "Lamp"},
            "skyboxMaterials": [ {"ref": "Sunny"}, {"ref": "Cloudy"}, {"ref": "Night"} ],
            "particleObjects": [ {"ref": "Wind"}, {"ref": "Rain"} ] } ] } ] })";

// Night alone lights the lamp and turns shadows off. It comes first in the table, so the skies
// after it have to undo both settings, not merely leave them as they were.
TEST_F(CitySceneryTest, ThreeSkiesSetTheLightTheStreetLampAndShadows) {
    SceneObject* root = Build(kWeather);
    Play(1);
    auto* ambient = root->FindChild("Ambient")->Get<AmbientController>();
    auto* sun = root->FindChild("Sun")->Get<engine::SunLight>();
    SceneObject* lamp = root->FindChild("Lamp");
    struct Case {
        AmbientController::AmbientType sky;
        const char* dome;
        float intensity;
        bool lampShown;
        bool shadows;
    };
    const Case cases[] = {
        {AmbientController::AMBIENT_SKYBOX_NIGHT, "Night", 0.1f, true, false},
        {AmbientController::AMBIENT_SKYBOX_CLOUD, "Cloudy", 0.3f, false, true},
        {AmbientController::AMBIENT_SKYBOX_SUNNY, "Sunny", 0.5f, false, true},
    };
    for (const Case& c : cases) {
        ambient->changeSkybox(c.sky);
        // The current sky is compared by pointer, so it must be the very dome listed for this
        // type.
        EXPECT_EQ(engine::SkyDome::Current(), root->FindChild(c.dome)->Get<engine::SkyDome>()) << c.dome;
        EXPECT_FLOAT_EQ(sun->Intensity(), c.intensity) << c.dome;
        EXPECT_EQ(lamp->ActiveSelf(), c.lampShown) << c.dome;
        EXPECT_EQ(sun->CastsShadows(), c.shadows) << c.dome;
    }
    // Shadows can be switched off on their own, also under a sky that turned them on.
    ambient->changeShadow(false);
    EXPECT_FALSE(sun->CastsShadows());
    // The skies are numbered 0 to 2, so 3 is the first value out of range. The sun keeps the 0.5
    // of the sunny sky set last in the loop.
    ambient->changeSkybox(static_cast<AmbientController::AmbientType>(3));
    EXPECT_FLOAT_EQ(sun->Intensity(), 0.5f) << "a sky that does not exist changes nothing";

    const Vec3 base = ambient->LightBaseRotation();
    EXPECT_NEAR(base.x, 40.0f, 1e-3f);
    // The angle is added to the base pitch each time: 40 + 25 = 65, then 40 - 10 = 30. Adding up
    // from call to call would give 55 instead. The yaw of 30 has to survive both calls.
    ambient->rotateAmbientLight(25.0f);
    EXPECT_NEAR(root->FindChild("Sun")->EulerAngles().x, 65.0f, 1e-2f);
    ambient->rotateAmbientLight(-10.0f);
    EXPECT_NEAR(root->FindChild("Sun")->EulerAngles().x, 30.0f, 1e-2f) << "from the base, not added up";
    EXPECT_NEAR(root->FindChild("Sun")->EulerAngles().y, 30.0f, 1e-2f);
}

TEST_F(CitySceneryTest, OneWeatherEffectShowsAtATime) {
    SceneObject* root = Build(kWeather);
    Play(1);
    auto* ambient = root->FindChild("Ambient")->Get<AmbientController>();
    SceneObject* wind = root->FindChild("Wind");
    SceneObject* rain = root->FindChild("Rain");
    // Starts from rain shown and wind hidden, so this call has to switch both. The order then goes
    // back to rain and ends with neither.
    ambient->changeParticle(AmbientController::PARTICLE_WIND);
    EXPECT_TRUE(wind->ActiveSelf());
    EXPECT_FALSE(rain->ActiveSelf());
    ambient->changeParticle(AmbientController::PARTICLE_RAIN);
    EXPECT_FALSE(wind->ActiveSelf());
    EXPECT_TRUE(rain->ActiveSelf());
    ambient->changeParticle(AmbientController::PARTICLE_NONE);
    EXPECT_FALSE(wind->ActiveSelf());
    EXPECT_FALSE(rain->ActiveSelf());
}

// A ring road of side 6 round a block, with four waypoints at its corners and a car on the first.
constexpr const char* kRing = R"({
    "name": "Ring", "children": [
        { "name": "Streets", "components": [ {"type": "NavSurface", "CellSize": 0.1, "CellHeight": 0.1,
                                               "AgentRadius": 0.3, "AgentHeight": 1} ],
          "children": [
            { "name": "S", "components": [ {"type": "ShapeModel", "Parts": [
                {"shape": "plane", "width": 8, "depth": 2, "position": [0, 0, -3]} ]} ] },
            { "name": "N", "components": [ {"type": "ShapeModel", "Parts": [
                {"shape": "plane", "width": 8, "depth": 2, "position": [0, 0, 3]} ]} ] },
            { "name": "W", "components": [ {"type": "ShapeModel", "Parts": [
                {"shape": "plane", "width": 2, "depth": 4, "position": [-3, 0, 0]} ]} ] },
            { "name": "E", "components": [ {"type": "ShapeModel", "Parts": [
                {"shape": "plane", "width": 2, "depth": 4, "position": [3, 0, 0]} ]} ] } ] },
        { "name": "Waypoints", "children": [
            { "name": "P0", "position": [-3, 0, -3], "rotation": [0, 90, 0] },
            { "name": "P1", "position": [3, 0, -3] },
            { "name": "P2", "position": [3, 0, 3] },
            { "name": "P3", "position": [-3, 0, 3] } ] },
        { "name": "Car", "position": [-1, 0, 3],
          "components": [ {"type": "NavAgent", "Speed": 2, "Radius": 0.3, "Height": 1},
                          {"type": "AICarMove", "targetAICar": {"ref": "Car/Body"},
                           "targetNavMeshObjects": [ {"ref": "Waypoints/P0"}, {"ref": "Waypoints/P1"},
                                                     {"ref": "Waypoints/P2"}, {"ref": "Waypoints/P3"} ]} ],
          "children": [ { "name": "Body", "components": [ {"type": "MotionAnimator",
              "States": { "00_Stop": [], "01_Run": [ {"motion": "bob", "height": 0.02, "period": 0.3} ] },
              "On": ["01_Run"]} ] } ] } ] })";

// Follows the car through its whole start: the hold, the placing on waypoint 0, a short wait, and
// then the drive. The animator states show the phases, with "00_Stop" on until the car sets off.
TEST_F(CitySceneryTest, ACarHeldForItsStartDelayDrivesItsWaypointsAndWrapsBackToTheFirst) {
    SceneObject* root = Build(kRing);
    Play(1);
    SceneObject* car = root->FindChild("Car");
    auto* move = car->Get<AICarMove>();
    auto* animator = root->FindChild("Car/Body")->Get<engine::MotionAnimator>();
    // Four waypoints give 3, so this is the last index and not the number of waypoints.
    EXPECT_EQ(move->TargetNavMeshObjectCounts(), 3);
    // Begins the hold. The agent's own speed of 2 is set to 0, so it cannot roll off during the
    // delay.
    move->InitAICar();
    EXPECT_TRUE(animator->IsStateOn("00_Stop"));
    EXPECT_FALSE(animator->IsStateOn("01_Run"));
    EXPECT_FLOAT_EQ(move->Agent()->Speed(), 0.0f);
    const Vec3 held = car->Position();
    // 175 frames, five short of the 3 second delay; the 10 after it cross the end of the delay.
    // The margins keep the test from depending on the exact frame.
    Play(60 * 3 - 5);
    EXPECT_LT(glm::length(car->Position() - held), 1e-3f) << "held still through the start delay";
    Play(10);
    // The car started at (-1, 0, 3), on the far side of the block, so being here means it was
    // moved and did not drive.
    EXPECT_LT(glm::length(car->Position() - Vec3(-3, 0, -3)), 0.3f) << "placed on waypoint 0";
    EXPECT_NEAR(car->EulerAngles().y, 90.0f, 0.5f) << "turned as waypoint 0 is";
    EXPECT_EQ(move->TargetNavMeshObjectNow(), 1);
    EXPECT_TRUE(animator->IsStateOn("00_Stop")) << "not yet running";
    // A further half second is enough for the wait on waypoint 0 to end and for the switch to the
    // running state.
    Play(30);
    EXPECT_TRUE(animator->IsStateOn("01_Run"));
    EXPECT_FALSE(animator->IsStateOn("00_Stop"));
    EXPECT_FLOAT_EQ(move->Agent()->Speed(), AICarMove::CAR_SPEED_MAX);

    // Round the block: 1, 2, 3, then back to 1 (waypoint 0 is only the start).
    std::vector<int> visited = {move->TargetNavMeshObjectNow()};
    // Positive only inside the block, where both |x| and |z| are under 2. At (3, 0, 0) the smaller
    // term is 2 - 3 = -1, which is on the road; at (1, 0, 0.5) it is 1. Starting from 0, the
    // maximum rises only if the car cuts through.
    float farthestFromRoad = 0.0f;
    // Ends at the fourth target, or after 40 seconds of play if the car gets stuck; the list
    // compared below would then be too short.
    for (int frame = 0; frame < 60 * 40 && visited.size() < 4; ++frame) {
        Play(1);
        // Records a target only when it changes, so the list holds the order of the waypoints and
        // not one entry a frame.
        if (move->TargetNavMeshObjectNow() != visited.back())
            visited.push_back(move->TargetNavMeshObjectNow());
        const Vec3 p = car->Position();
        // Inside the block is more than 2 units from both centre lines... of the ring's near side.
        farthestFromRoad =
            std::fmax(farthestFromRoad, std::fmin(2.0f - std::fabs(p.x), 2.0f - std::fabs(p.z)));
    }
    EXPECT_EQ(visited, (std::vector<int>{1, 2, 3, 1}));
    EXPECT_LE(farthestFromRoad, 0.0f) << "it kept to the ring road";
}

// A single waypoint gives the car nowhere to go. The target index stays at 0 over 30 frames.
TEST_F(CitySceneryTest, ACarWithoutTwoWaypointsSaysSoAndStays) {
    Build(R"({"name": "Lonely", "children": [
        { "name": "Streets", "components": [ {"type": "NavSurface"},
            {"type": "ShapeModel", "Parts": [ {"shape": "plane", "width": 10, "depth": 10} ]} ] },
        { "name": "Car", "components": [ {"type": "NavAgent"},
            {"type": "AICarMove", "targetNavMeshObjects": [ {"ref": "Streets"} ]} ] } ] })");
    Play(30);
    SceneObject* car = World().FindByName("Car");
    EXPECT_EQ(car->Get<AICarMove>()->TargetNavMeshObjectNow(), 0);
    // Exactly one matching line is expected, so the message must not repeat with each frame that
    // the car waits.
    EXPECT_EQ(std::count_if(log_.Lines().begin(), log_.Lines().end(),
                            [](const engine::LogLine& l) {
                                return l.text.find("at least two waypoints") != std::string::npos;
                            }),
              1);
}

}  // namespace
