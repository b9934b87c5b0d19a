// The game scene's bootstrap sets up the advert controller: found or made as "AdMob", kept across
// scene loads, its advert units and its starting DebugSkip written on every start of the scene.

#include <string>

#include "AdFixture.h"
#include "race/GameMainScript.h"

using services::AdFormat;
using Velmora::AdMobControllerScript;

namespace {

class AdBootstrapTest : public ad_test::AdFixture {
protected:
    // The base set-up runs first, so the scripted network, the platform and the UI components are
    // in place before the game scene's own templates are added.
    void SetUp() override {
        AdFixture::SetUp();
        // The smallest stages and gliders the bootstrap can load.
        for (int n = 1; n <= 5; ++n) {
            // The stage numbers are fixed at 1 to 5 here, while the glider loop below follows
            // SKIN_COUNT; a stage with a higher number needs its template added to this loop.
            engine::Resources::AddTemplateText("Stage/Stage" + std::to_string(n),
                                               R"({"name": "Stage", "tag": "Stage", "children": [
                                                   {"name": "PlayerPos", "tag": "PlayerPos"}]})");
        }
        for (int n = 1; n <= GameMainScript::SKIN_COUNT; ++n)
            engine::Resources::AddTemplateText("Player/Player" + std::to_string(n), R"({"name": "Glider"})");
        // This scene brings its own canvas, so a controller that outlives the game scene has
        // somewhere to show its box.
        engine::Resources::AddTemplateText("Scenes/Other", R"({"objects": [
            {"name": "Canvas", "components": [ {"type": "UiCanvas"} ]} ]})");
    }

    // The game scene starting: its bootstrap and its canvas.
    void StartGameScene() {
        // The fixture and the "Other" scene each supply a canvas, so one is made only when neither
        // is present. After a scene load canvas_ still refers to the earlier scene's canvas, which
        // is why the cases here look at the controller's own box instead.
        if (!World().FindByName("Canvas"))
            canvas_ = World().Instantiate("Test/Canvas");
        World().CreateObject("GameMain")->Add<GameMainScript>();
        Play(1);
    }
    // Looked up by name on each call, so a test sees the controller that is in the world now, or
    // null when there is none. Comparing the result with an earlier pointer shows whether the same
    // one survived.
    AdMobControllerScript* Controller() {
        engine::SceneObject* adMob = World().FindByName("AdMob");
        return adMob ? adMob->Get<AdMobControllerScript>() : nullptr;
    }
    int AdMobObjects() {
        // Only top-level objects are counted; each matching name adds one, so a duplicate made by
        // the bootstrap would give 2.
        int count = 0;
        for (const auto& root : World().TopLevelObjects())
            count += root->Name() == "AdMob";
        return count;
    }
};

TEST_F(AdBootstrapTest, TheGameSceneMakesOneSurvivingControllerThatSkipsAdvertsByDefault) {
    StartGameScene();
    AdMobControllerScript* controller = Controller();
    ASSERT_NE(controller, nullptr) << "made from " << AdMobControllerScript::RESOURCE_ADMOB;
    EXPECT_TRUE(controller->DebugSkip());
    EXPECT_FALSE(controller->InitFlg()) << "with DebugSkip on nothing is loaded";
    EXPECT_FALSE(network_->Started());
    EXPECT_EQ(controller->AdUnitId_Reward_Android, "house-test/rewarded/android");
    EXPECT_EQ(controller->AdUnitId_Banner_iOS, "house-test/banner/ios");

    // Changed by a debug screen, then the game scene comes back.
    controller->SetDebugSkip(false);
    // Both values are moved away from what the bootstrap writes, so finding them restored later
    // proves a rewrite and not a leftover.
    controller->AdUnitId_Inst_Android = "changed";
    World().LoadScene("Other");
    Play(1);
    ASSERT_EQ(Controller(), controller) << "the controller survives the scene load";
    StartGameScene();
    EXPECT_EQ(AdMobObjects(), 1) << "the set-up finds it and makes no second one";
    EXPECT_TRUE(controller->DebugSkip()) << "written again";
    EXPECT_EQ(controller->AdUnitId_Inst_Android, "house-test/interstitial/android");
}

TEST_F(AdBootstrapTest, ABuildThatShowsAdvertsStartsTheNetworkOncePerRun) {
    // Must come before the scene starts, because the bootstrap passes this setting on to the
    // controller while starting; the fixture's TearDown resets it.
    services::AdSettings::SetDebugSkipAtStart(false);
    StartGameScene();
    AdMobControllerScript* controller = Controller();
    ASSERT_NE(controller, nullptr);
    EXPECT_FALSE(controller->DebugSkip());
    EXPECT_TRUE(controller->InitFlg());
    EXPECT_EQ(network_->CountCalls("start"), 1);
    EXPECT_EQ(network_->Created(AdFormat::Rewarded), 1);

    World().LoadScene("Other");
    Play(1);
    StartGameScene();
    // The bootstrap has now run twice on the same controller. Counts still at 1 show that the
    // second run neither started the network nor requested adverts again.
    EXPECT_EQ(network_->CountCalls("start"), 1);
    EXPECT_EQ(network_->Created(AdFormat::Rewarded), 1);
}

TEST_F(AdBootstrapTest, ASceneLoadTakesTheControllersMessageWithItsCanvasButNotTheController) {
    services::AdSettings::SetDebugSkipAtStart(false);
    // All three formats fail, since a single successful load could take the message away again.
    network_->For(AdFormat::Banner).loadSucceeds = false;
    network_->For(AdFormat::Interstitial).loadSucceeds = false;
    network_->For(AdFormat::Rewarded).loadSucceeds = false;
    StartGameScene();
    AdMobControllerScript* controller = Controller();
    // The controller exists only once the scene has started, so its mode is set here, ahead of the
    // frames in which the failures bring up the box.
    controller->ErrorType = AdMobControllerScript::ADMOB_ERROR_TYPE::ALL_ERROR;
    Play(2);
    ASSERT_NE(controller->MsgBox(), nullptr);

    World().LoadScene("Other");
    Play(1);
    ASSERT_EQ(Controller(), controller);
    EXPECT_EQ(controller->MsgBox(), nullptr) << "the box went with the old scene's canvas";
    // 1.1 seconds is 66 frames, just past the one-second retry, so another failure has time to
    // arrive.
    PlaySeconds(1.1f);
    EXPECT_NE(controller->MsgBox(), nullptr) << "the next failure shows a box on the new canvas";
}

}  // namespace
