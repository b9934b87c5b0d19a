// Scenes load by name after the frame that asked (or a later one, while their data is not there); objects
// marked to survive are kept.

#include "support/ProbeWorld.h"

using testing_support::Probe;

namespace {

// Exercises the two ways of changing scene: LoadSceneNow, which reports success or failure at
// once, and LoadScene, which leaves a request to be met after a frame once the readiness callback
// agrees. Old objects are watched through ObjectRef, which reads as false when its object is gone,
// while lookups by name find whatever the current scene holds.
class SceneLoadTest : public testing_support::ProbeWorld {};

TEST_F(SceneLoadTest, SceneReferencesResolveFromTheTopLevel) {
    ASSERT_TRUE(World().LoadSceneNow("TwoRoots"));
    EXPECT_EQ(World().SceneName(), "TwoRoots");
    engine::SceneObject* camera = World().FindByName("Camera");
    ASSERT_NE(camera, nullptr);
    // The target lies under Canvas, not under Camera, so the path must start at the scene's top
    // level. The lookup includes hidden objects, so the check does not depend on ImgCountdown
    // being shown.
    EXPECT_EQ(camera->Get<Probe>()->Target.Get(), World().FindByPathIncludingHidden("Canvas/ImgCountdown"));
}

TEST_F(SceneLoadTest, LoadAskedDuringAFrameHappensAfterItAndKeepsSurvivors) {
    ASSERT_TRUE(World().LoadSceneNow("TwoRoots"));
    engine::SceneObject* ads = World().CreateObject("AdMob");
    ads->Add<Probe>(&journal_, "ads");
    World().KeepAcrossScenes(ads);
    // A lookup by name after the reload would find the new Camera, so only a reference taken now
    // can show that the old one went.
    engine::ObjectRef oldCamera = World().FindByName("Camera");
    Play(30);
    const double before = engine::Time::SinceSceneLoad();
    EXPECT_NEAR(before, 0.5, 1e-4);

    Probe* trigger = World().CreateObject("Trigger")->Add<Probe>();
    bool stillThere = false;
    trigger->SetHook([&](Probe&, const std::string& step) {
        if (step == "frame") {
            World().LoadScene("TwoRoots");
            // Read in the same hook call as the request: a load carried out on the spot would make
            // this false.
            stillThere = static_cast<bool>(oldCamera);
        }
    });
    Play(1);
    EXPECT_TRUE(stillThere);
    EXPECT_FALSE(oldCamera) << "the old scene's objects are gone after the frame";
    EXPECT_NE(World().FindByName("Camera"), nullptr) << "the new scene's objects are there";
    EXPECT_NE(World().FindByName("AdMob"), nullptr);
    EXPECT_EQ(World().FindByName("Trigger"), nullptr);
    // The clock falls back from about 0.5 to 0, not to one frame's 1/60, so it restarts after the
    // frame's own time was added.
    EXPECT_NEAR(engine::Time::SinceSceneLoad(), 0.0, 1e-6);
    EXPECT_EQ(std::count(journal_.begin(), journal_.end(), "ads:remove"), 0);
}

TEST_F(SceneLoadTest, LoadWaitsWhileItsSceneIsNotReadyAndHappensOnceItIs) {
    ASSERT_TRUE(World().LoadSceneNow("TwoRoots"));
    bool ready = false;
    std::vector<std::string> asked;
    World().SetSceneReadiness([&](const std::string& scene) {
        asked.push_back(scene);
        return ready;
    });
    engine::ObjectRef oldCamera = World().FindByName("Camera");
    EXPECT_FALSE(World().SceneLoadWaiting()) << "nothing asked for yet";
    World().LoadScene("TwoRoots");
    Play(3);
    EXPECT_TRUE(oldCamera) << "loaded before its data was there";
    EXPECT_TRUE(World().SceneLoadWaiting());
    EXPECT_FALSE(log_.Contains(engine::LogLevel::Error, "No scene named"));
    ASSERT_FALSE(asked.empty());
    EXPECT_EQ(asked.back(), "TwoRoots");

    ready = true;
    // No frame has run since ready changed, so this reports a request held back by readiness, not
    // just any request still to be met.
    EXPECT_FALSE(World().SceneLoadWaiting());
    Play(1);
    EXPECT_FALSE(oldCamera) << "the load did not happen once the data was there";
    EXPECT_NE(World().FindByName("Camera"), nullptr);
    EXPECT_FALSE(World().SceneLoadWaiting());
}

TEST_F(SceneLoadTest, UnknownSceneIsReportedAndChangesNothing) {
    ASSERT_TRUE(World().LoadSceneNow("TwoRoots"));
    EXPECT_FALSE(World().LoadSceneNow("NoSuchScene"));
    EXPECT_TRUE(log_.Contains(engine::LogLevel::Error, "No scene named NoSuchScene"));
    EXPECT_NE(World().FindByName("Camera"), nullptr);
}

}  // namespace
