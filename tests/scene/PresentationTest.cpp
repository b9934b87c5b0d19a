// What the presentation gathers from the scene each frame: only shown models, the main camera, the
// lights, the environment, the scene's sky and the particles.

#include "SceneFixture.h"
#include "engine/scene/ParticleEmitter.h"
#include "engine/scene/ShapeModel.h"
#include "engine/scene/SkyDome.h"
#include "engine/scene/ViewCamera.h"

using engine::SceneObject;
using engine::Vec3;

namespace {

// Spliced into Street()'s template wherever a plain model is wanted. The part's name is what
// DrawnParts() puts after the slash, so the house's model reads as "House/box".
constexpr const char* kBox = R"({"type": "ShapeModel", "Parts": [ {"name": "box"} ]})";

// Each test builds its scene from template text and reads it back through Frame(), which gathers
// into a new draw list on every call. Gathering plays no frame and needs no GL context, so a
// change made through a setter can be checked at once, while anything that needs time to pass,
// such as removal or emission, needs a Play() first.
class PresentationTest : public scene_test::SceneFixture {
protected:
    // Five models, three of them showing: the shed is hidden by its inactive object and the tree
    // by its disabled component, so both ways of hiding are covered. The chimney sits under the
    // house to show what a parent passes down. The tree's component is written out because kBox
    // has no "enabled" entry.
    SceneObject* Street() {
        return Build(std::string(R"({"name": "Street", "components": [ )") + kBox + R"( ],
            "children": [
                { "name": "House", "components": [ )" +
                     kBox + R"( ],
                  "children": [ { "name": "Chimney", "components": [ )" +
                     kBox + R"( ] } ] },
                { "name": "Shed", "active": false, "components": [ )" +
                     kBox + R"( ] },
                { "name": "Tree", "components": [ {"type": "ShapeModel", "enabled": false, "Parts": [ {"name": "box"} ]} ] } ] })");
    }
};

TEST_F(PresentationTest, HiddenObjectsAndSwitchedOffModelsAreNotDrawn) {
    SceneObject* street = Street();
    // Comparing whole vectors fixes the order too: a parent's parts come before its children's.
    EXPECT_EQ(DrawnParts(), (std::vector<std::string>{"Street/box", "House/box", "Chimney/box"}));
    // The chimney's own active flag is not touched, so it comes back by itself when the house is
    // shown again below.
    street->FindChild("House")->SetActive(false);
    EXPECT_EQ(DrawnParts(), (std::vector<std::string>{"Street/box"})) << "hiding a parent hides its children";
    street->FindChild("House")->SetActive(true);
    street->FindChild("Shed")->SetActive(true);
    street->FindChild("Tree")->Get<engine::ShapeModel>()->SetEnabled(true);
    // Only the component is switched off here; the chimney object stays active. That leaves
    // Street, House, Shed and Tree, hence the 4 parts expected.
    street->FindChild("House/Chimney")->Get<engine::ShapeModel>()->SetEnabled(false);
    const auto parts = DrawnParts();
    EXPECT_EQ(parts.size(), 4u);
    EXPECT_EQ(std::count(parts.begin(), parts.end(), "Chimney/box"), 0);
    EXPECT_EQ(std::count(parts.begin(), parts.end(), "Shed/box"), 1);
}

TEST_F(PresentationTest, RemovedObjectsLeaveTheFrameAtTheEndOfTheirFrame) {
    SceneObject* street = Street();
    // Removal takes effect by the end of the played frame, so the list is read only after Play(1).
    // The chimney goes with its parent, and the shed and tree were hidden from the start, which
    // leaves the street alone.
    World().Remove(street->FindChild("House"));
    Play(1);
    EXPECT_EQ(DrawnParts(), (std::vector<std::string>{"Street/box"}));
}

TEST_F(PresentationTest, TheFrameIsSeenFromTheObjectTaggedMainCamera) {
    // Side is listed first and has a working lens, so picking Main shows that the tag decides and
    // not the order in the scene.
    Build(R"({"name": "Cameras", "children": [
        { "name": "Side", "position": [50, 0, 0], "components": [ {"type": "ViewCamera", "FieldOfView": 30} ] },
        { "name": "Main", "tag": "MainCamera", "position": [0, 4, -10], "rotation": [10, 0, 0],
          "components": [ {"type": "ViewCamera", "FieldOfView": 55, "Near": 0.5, "Far": 900} ] } ] })");
    auto frame = Frame();
    EXPECT_EQ(frame.cameraObject->Name(), "Main");
    EXPECT_EQ(frame.camera.position, Vec3(0, 4, -10));
    EXPECT_FLOAT_EQ(frame.camera.verticalFovDegrees, 55.0f);
    EXPECT_FLOAT_EQ(frame.camera.nearPlane, 0.5f);
    EXPECT_FLOAT_EQ(frame.camera.farPlane, 900.0f);
    // A positive x rotation tips the view down: at 10 degrees the forward vector's y is -sin(10°),
    // about -0.17, which clears the -0.1 limit.
    EXPECT_LT(frame.camera.Forward().y, -0.1f) << "pitched down";

    World().FindByName("Main")->SetActive(false);
    frame = Frame();
    EXPECT_EQ(frame.cameraObject->Name(), "Side") << "without a main camera, any camera";
    EXPECT_FLOAT_EQ(frame.camera.verticalFovDegrees, 30.0f);
}

TEST_F(PresentationTest, AMainCameraWithoutALensUsesTheDefaultOne) {
    // The tagged object has no ViewCamera. The frame still takes its position from the object, and
    // the field of view falls back to 60 degrees.
    Build(R"({"name": "Chase", "tag": "MainCamera", "position": [1, 2, 3]})");
    const auto frame = Frame();
    EXPECT_EQ(frame.camera.position, Vec3(1, 2, 3));
    EXPECT_FLOAT_EQ(frame.camera.verticalFovDegrees, 60.0f);
}

TEST_F(PresentationTest, LightsAndEnvironmentComeFromTheirComponentsTheLastEnabledWinning) {
    Build(R"({"name": "World", "children": [
        { "name": "Sun", "rotation": [90, 0, 0], "components": [ {"type": "SunLight", "Intensity": 0.8, "Color": [1, 0.5, 0.5, 1]} ] },
        { "name": "Lamp", "position": [0, 6, -4], "rotation": [30, 0, 0],
          "components": [ {"type": "SpotLamp", "Angle": 50, "Range": 30, "Intensity": 2} ] },
        { "name": "Weather", "components": [ {"type": "SceneEnvironment", "Fog": true, "FogStart": 10, "FogEnd": 90,
                                                "Shadows": false, "Ambient": [0.1, 0.2, 0.3, 1]} ] } ] })");
    auto frame = Frame();
    // Turning 90 degrees about x swings the forward axis from +z to -y. The tolerance allows for
    // rounding in the rotation.
    EXPECT_NEAR(frame.environment.light.direction.y, -1.0f, 1e-5f) << "the sun shines along its forward axis";
    EXPECT_FLOAT_EQ(frame.environment.light.intensity, 0.8f);
    EXPECT_TRUE(frame.environment.spot.enabled);
    EXPECT_EQ(frame.environment.spot.position, Vec3(0, 6, -4));
    EXPECT_FLOAT_EQ(frame.environment.spot.angleDegrees, 50.0f);
    EXPECT_TRUE(frame.environment.fog.enabled);
    EXPECT_FLOAT_EQ(frame.environment.fog.end, 90.0f);
    EXPECT_FALSE(frame.environment.shadows.enabled);
    EXPECT_FLOAT_EQ(frame.environment.ambient.g, 0.2f);

    // The stage is built after the scene, under a template path of its own, so its environment is
    // the last enabled one. Both environments stay in the world.
    Build(R"({"name": "Stage", "components": [ {"type": "SceneEnvironment", "Fog": false} ]})", "Test/Stage");
    EXPECT_FALSE(Frame().environment.fog.enabled) << "a stage's environment replaces the scene's";
    // Lamp is the only SpotLamp, so hiding it leaves the frame with no spot light. Hiding Stage
    // makes Weather the last enabled environment again.
    World().FindByName("Lamp")->SetActive(false);
    World().FindByName("Stage")->SetActive(false);
    frame = Frame();
    EXPECT_FALSE(frame.environment.spot.enabled);
    EXPECT_TRUE(frame.environment.fog.enabled) << "and the scene's comes back when the stage goes";
}

TEST_F(PresentationTest, TheSkysRotationIsReadAndWrittenByName) {
    SceneObject* scene = Build(
        R"({"name": "SceneSky", "components": [ {"type": "SkyDome", "Rotation": 15, "CloudCover": 0.2} ]})");
    engine::SkyDome* sky = engine::SkyDome::Current();
    // An ASSERT, because the lines below use the pointer.
    ASSERT_EQ(sky, scene->Get<engine::SkyDome>());
    EXPECT_FLOAT_EQ(sky->GetFloat("_Rotation"), 15.0f);
    // 15 from the template plus 30 gives the 45 degrees expected in the frame.
    sky->SetFloat("_Rotation", sky->GetFloat("_Rotation") + 30.0f);
    EXPECT_FLOAT_EQ(Frame().environment.sky.rotationDegrees, 45.0f);
    // Cloud cover is limited to 1 by the time it reaches the frame, so 3 comes out as 1.
    sky->SetFloat("_CloudCover", 3.0f);
    EXPECT_FLOAT_EQ(Frame().environment.sky.cloudCover, 1.0f);
    // Reading an unknown name gives 0. The read and the write that follows share a single log line
    // between them.
    EXPECT_FLOAT_EQ(sky->GetFloat("_Exposure"), 0.0f);
    sky->SetFloat("_Exposure", 2.0f);
    EXPECT_EQ(LogCount(engine::LogLevel::Error, "_Exposure"), 1) << "an unknown name is reported once";
}

TEST_F(PresentationTest, AStagesSkyIsTheScenesSkyWhileItIsShown) {
    SceneObject* scene =
        Build(R"({"name": "SceneSky", "components": [ {"type": "SkyDome", "ZenithColor": [0, 0, 1, 1]} ]})");
    SceneObject* stage =
        Build(R"({"name": "StageSky", "components": [ {"type": "SkyDome", "ZenithColor": [1, 0, 0, 1]} ]})",
              "Test/StageSky");
    // The sky built last becomes the current one without being asked.
    EXPECT_EQ(engine::SkyDome::Current(), stage->Get<engine::SkyDome>());
    EXPECT_FLOAT_EQ(Frame().environment.sky.zenithColor.r, 1.0f);
    scene->Get<engine::SkyDome>()->MakeCurrent();
    EXPECT_EQ(engine::SkyDome::Current(), scene->Get<engine::SkyDome>());
    // The stage's sky is made current again before it is removed; otherwise the scene's sky would
    // already be current and the return to it would go unproved.
    stage->Get<engine::SkyDome>()->MakeCurrent();
    World().Remove(stage);
    Play(1);
    EXPECT_EQ(engine::SkyDome::Current(), scene->Get<engine::SkyDome>()) << "the scene's sky comes back";
    EXPECT_FLOAT_EQ(Frame().environment.sky.zenithColor.b, 1.0f);
}

TEST_F(PresentationTest, ParticlesFollowTheirObjectAndStopWhenHidden) {
    // With an empty spawn box and no speed, a particle stays where it was born, so its position
    // tells where the object was at that moment.
    SceneObject* coin = Build(R"({"name": "Coin", "position": [5, 2, 0], "components": [
        {"type": "ParticleEmitter", "Preset": "sparkles", "EmitRate": 60, "SpawnBox": [0, 0, 0], "Speed": 0}]})");
    // No frame has been played yet, so nothing has been emitted.
    EXPECT_TRUE(Frame().billboards.empty());
    Play(30);
    auto frame = Frame();
    ASSERT_FALSE(frame.billboards.empty());
    for (const auto& billboard : frame.billboards)
        EXPECT_LT(glm::distance(billboard.position, Vec3(5, 2, 0)), 0.01f);
    coin->SetActive(false);
    EXPECT_TRUE(Frame().billboards.empty());
    coin->SetActive(true);
    EXPECT_TRUE(Frame().billboards.empty()) << "shown again, it starts afresh";
    // Moved while no particles are left, so whatever appears near the new place was born after the
    // move.
    coin->SetLocalPosition(Vec3(-5, 0, 0));
    Play(10);
    frame = Frame();
    const auto near = std::count_if(
        frame.billboards.begin(), frame.billboards.end(),
        [](const auto& billboard) { return glm::distance(billboard.position, Vec3(-5, 0, 0)) < 0.01f; });
    EXPECT_GT(near, 0) << "new particles are born where the object went";
}

TEST_F(PresentationTest, ABurstEmitterShowsParticlesOnlyWhenBurst) {
    SceneObject* balloon =
        Build(R"({"name": "Balloon", "components": [ {"type": "ParticleEmitter", "Preset": "burst"} ]})");
    auto* emitter = balloon->Get<engine::ParticleEmitter>();
    Play(5);
    EXPECT_EQ(emitter->Count(), 0u);
    emitter->Burst();
    // The burst is counted straight away, with no frame played in between.
    EXPECT_EQ(static_cast<int>(emitter->Count()), emitter->Settings().burstCount);
    Play(120);
    EXPECT_EQ(emitter->Count(), 0u) << "a burst fades away";
}

// The particles are simulated when they are looked at: sparkles looked at every frame and sparkles
// looked at only at the end, on two gliders flown alike (with a burst and a pause of the emission on the
// way), come out particle for particle the same.
TEST_F(PresentationTest, ParticlesLookedAtLateAreTheSameAsParticlesLookedAtEveryFrame) {
    // Both gliders share this text, and with it the seed, so their random choices match. It closes
    // the object that each Build() call below opens with its name.
    const std::string sparkles =
        R"("components": [ {"type": "ParticleEmitter", "Preset": "sparkles", "Seed": 7,
        "EmitRate": 20, "Lifetime": 6, "SpawnBox": [0.5, 0.5, 0.5], "Speed": 1, "MaxParticles": 1000}]})";
    SceneObject* watched = Build(R"({"name": "Watched", )" + sparkles);
    SceneObject* unwatched = Build(R"({"name": "Unwatched", )" + sparkles);
    auto* eager = watched->Get<engine::ParticleEmitter>();
    auto* late = unwatched->Get<engine::ParticleEmitter>();
    std::vector<size_t> looked;
    for (int frame = 0; frame < 240; ++frame) {
        // Both gliders move before the frame is played, along a path that changes every frame.
        // Catching up late therefore has to place each birth where the glider was then, not where
        // it ended.
        for (SceneObject* glider : {watched, unwatched})
            glider->SetLocalPosition(Vec3(std::sin(frame * 0.05f) * 4.0f, 0.1f * frame, 0.5f * frame));
        if (frame == 60) {
            eager->Burst(5);
            late->Burst(5);
        }
        if (frame == 100 || frame == 150) {
            // Emission stops at frame 100 and starts again at frame 150.
            eager->SetEmitting(frame == 150);
            late->SetEmitting(frame == 150);
        }
        Play(1);
        // Only the watched emitter may be asked here: Count() brings the simulation up to date, so
        // asking the other one too would remove the difference being tested.
        looked.push_back(eager->Count());  // the watched sparkles are simulated here, frame by frame
    }
    // The first look at the unwatched emitter since the loop ended, which makes it catch up on its
    // waiting steps.
    EXPECT_EQ(late->Count(), looked.back());
    std::vector<engine::Billboard> seen, caughtUp;
    eager->AppendBillboards(&seen);
    late->AppendBillboards(&caughtUp);
    ASSERT_FALSE(seen.empty());
    ASSERT_EQ(seen.size(), caughtUp.size());
    for (size_t i = 0; i < seen.size(); ++i) {
        // Compared exactly, without a tolerance: catching up has to repeat the same arithmetic in
        // the same order, and the particles have to be listed in the same order as well.
        EXPECT_EQ(seen[i].position, caughtUp[i].position) << i;
        EXPECT_EQ(seen[i].size, caughtUp[i].size) << i;
        EXPECT_EQ(seen[i].color.a, caughtUp[i].color.a) << i;
    }
}

// A headless run with no picture at the end promises to draw nothing: its emitters keep no steps to
// simulate (so none is ever simulated), and a drawing asked for anyway is refused, said once.
TEST_F(PresentationTest, ARunPromisedNeverToBeDrawnKeepsNoParticleStepsAndRefusesToDraw) {
    engine::PresentationSystem& presentation = World().GetService<engine::PresentationSystem>();
    // Promised before the emitter is built and any frame is played, so no step is recorded
    // beforehand.
    presentation.PromiseNoDrawing();
    SceneObject* coin = Build(R"({"name": "Coin", "components": [
        {"type": "ParticleEmitter", "Preset": "sparkles", "EmitRate": 60}]})");
    Play(30);
    EXPECT_EQ(coin->Get<engine::ParticleEmitter>()->Count(), 0u);
    EXPECT_TRUE(Frame().billboards.empty());
    // Asked twice to show that each call is refused while the log gets one line. This fixture
    // creates no GL context, so the refusal has to come before any GL work.
    EXPECT_FALSE(presentation.RenderNow(engine::Viewport{64, 64}));
    EXPECT_FALSE(presentation.RenderNow(engine::Viewport{64, 64}));
    EXPECT_EQ(LogCount(engine::LogLevel::Error, "promised to draw nothing"), 1);
}

TEST_F(PresentationTest, AnUnknownPresetIsReportedAndTheDefaultKept) {
    Build(R"({"name": "Odd", "components": [ {"type": "ParticleEmitter", "Preset": "confetti"} ]})");
    // The report comes while the template is being built, before any frame is played or gathered.
    // The component is still created and usable, with the sparkles style.
    EXPECT_GT(LogCount(engine::LogLevel::Error, "confetti"), 0);
    EXPECT_EQ(World().FindByName("Odd")->Get<engine::ParticleEmitter>()->Settings().style,
              engine::ParticleStyle::Sparkles);
}

}  // namespace
