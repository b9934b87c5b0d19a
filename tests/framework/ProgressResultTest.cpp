// The progress result screen: which prize it offers, what collecting it pays, declining, the return
// to the game scene, and a reward that arrives after the screen has gone.

#include <string>

#include "LevelEndFixture.h"
#include "engine/ui/ImageWidget.h"
#include "engine/ui/TextWidget.h"
#include "framework/GlobalDataScript.h"
#include "framework/ProgressResultScript.h"

using engine::SceneObject;
using Velmora::GlobalDataScript;
using Reward = GlobalDataScript::E_REWARD_ID;

namespace {

// Plays the prize screen from building to leaving. SetUp fills a catalogue of skins and the
// progress meter, BuildScreen makes the canvas, and taps on its two buttons collect or decline the
// prize. Ownership, coins, the meter and the pending reward live in GlobalDataScript's static
// state, which outlasts a scene load, so the tests check that state as well as the widgets.
// Whatever decides the prize, such as owned skins or the coin amount, has to be set before
// BuildScreen.
class ProgressResultTest : public testing_support::LevelEndWorld {
protected:
    void SetUp() override {
        LevelEndWorld::SetUp();
        // An empty scene is enough: the tests look at the scene's name, not at its contents.
        engine::Resources::AddTemplateText("Scenes/GameMain", R"({"objects": []})");
        GlobalDataScript::SetGameSceneName("GameMain");
        // A catalogue of five skins; the first is owned from the start.
        std::vector<std::string> icons, templates;
        for (int n = 1; n <= 5; ++n) {
            icons.push_back("Icon/Player_" + std::to_string(n));
            templates.push_back("Player/Player" + std::to_string(n));
        }
        GlobalDataScript::InitItems(icons, templates);
        // A full meter is the starting point; paying or declining brings it to 0, and merely
        // leaving keeps it at 100.
        GlobalDataScript::SetGameProgress(100);
    }

    // Takes a skin number counted from 1, while the list counts from 0: Own(2) opens entry 1. The
    // number must lie within 1 to 5.
    void Own(int skin) { GlobalDataScript::ItemObjList()[skin - 1]->OpenItem(); }

    SceneObject* BuildScreen() {
        // The buttons name their handlers as text, and Target points to Prize, the object that
        // carries ProgressResultScript. Renaming a handler means changing these strings as well.
        engine::Resources::AddTemplateText(
            "Fixture/ProgressResult",
            R"({"name": "Canvas", "components": [ {"type": "UiCanvas"} ], "children": [
            {"name": "Prize", "components": [ {"type": "UiRect", "Position": [0, 300], "Size": [400, 400]}, {"type": "ImageWidget"},
                {"type": "ProgressResultScript", "TxtNum": {"ref": "TxtNum"}, "ImgCongra": {"ref": "ImgCongra"},
                 "TxtSkinGet": {"ref": "TxtSkinGet"}, "ImgGetBtn": {"ref": "ImgGetBtn"}, "TxtNoThanks": {"ref": "TxtNoThanks"}} ]},
            {"name": "TxtNum", "components": [ {"type": "TextWidget"} ]},
            {"name": "ImgCongra", "components": [ {"type": "UiRect", "Position": [0, 700]} ]},
            {"name": "TxtSkinGet", "components": [ {"type": "TextWidget", "Text": "New skin!"},
                {"type": "SoundEmitter", "Clip": "Sound/gacha", "Loop": true} ]},
            {"name": "ImgGetBtn", "components": [ {"type": "UiRect", "Position": [0, -300], "Size": [400, 120]}, {"type": "ImageWidget"},
                {"type": "ButtonWidget", "OnPointerUp": ["ProgressResultScript.PointerUpGet"], "Target": {"ref": "Prize"}} ]},
            {"name": "TxtNoThanks", "components": [ {"type": "UiRect", "Position": [0, -600], "Size": [400, 120]}, {"type": "ImageWidget"},
                {"type": "ButtonWidget", "OnPointerUp": ["ProgressResultScript.PointerUpNoThanks"], "Target": {"ref": "Prize"}} ]} ]})");
        // Points canvas_ at the newest screen, so after a second build Find looks there and not at
        // the one that left.
        canvas_ = World().Instantiate("Fixture/ProgressResult");
        // The script chooses its prize in this frame; the picture and the label are read straight
        // afterwards.
        Play(1);
        return canvas_;
    }
    SceneObject* Find(const char* path) const { return canvas_->FindChild(path); }
    std::string Picture() const { return Find("Prize")->Get<engine::ImageWidget>()->Picture(); }
    std::string Text(const char* path) const { return Find(path)->Get<engine::TextWidget>()->Text(); }

    SceneObject* canvas_ = nullptr;
};

TEST_F(ProgressResultTest, OffersTheFirstSkinNotOwnedInCatalogueOrder) {
    // Added before the screen is built, because a screen built without a controller logs that at
    // once, as the last test shows.
    AddAdController();
    Own(2);
    Own(4);  // skins 3 and 5 are not owned: 3 comes first
    BuildScreen();
    EXPECT_EQ(Picture(), "Icon/Player_3");
    EXPECT_EQ(Text("TxtNum"), "x1");
    EXPECT_TRUE(Find("ImgCongra")->ActiveSelf());
    EXPECT_FALSE(Find("TxtSkinGet")->ActiveSelf());

    Tap(Find("ImgGetBtn"));
    Play(1);
    EXPECT_EQ(GlobalDataScript::ItemObjList()[2]->GetFlg(), 1);
    EXPECT_EQ(Store().GetInt("ItemObj3"), 1) << "saved under its key";
    // Skin 5 was not owned either, but one payment opens just the skin on offer.
    EXPECT_EQ(GlobalDataScript::ItemObjList()[4]->GetFlg(), 0);
    EXPECT_EQ(GlobalDataScript::SelectItemKeyName(), "ItemObj1") << "the selection stays";
    EXPECT_EQ(GlobalDataScript::GameProgress(), 0);
    // The default of -1 tells a saved 0 from a key that was never written.
    EXPECT_EQ(Store().GetInt("GameProgress", -1), 0);
    EXPECT_EQ(GlobalDataScript::CoinCount(), 0);
    EXPECT_EQ(Text("TxtSkinGet"), "New skin!") << "the skin label keeps its text";
    EXPECT_TRUE(Find("TxtSkinGet")->ActiveSelf());
    EXPECT_TRUE(Sounding(Find("TxtSkinGet")));
    EXPECT_FALSE(Find("ImgGetBtn")->ActiveSelf());
    EXPECT_FALSE(Find("TxtNoThanks")->ActiveSelf());

    // With the frame after the tap, 111 frames must still fall short of the two seconds, and 15
    // more, 126 in all, must pass them.
    Play(110);
    EXPECT_EQ(World().SceneName(), "") << "still here before two seconds";
    Play(15);
    EXPECT_EQ(World().SceneName(), "GameMain") << "back two seconds after payment";
}

TEST_F(ProgressResultTest, WithEverySkinOwnedItOffersCoinsAndPaysThem) {
    AddAdController();
    // Starts at 2 because skin 1 is owned from the start; after the loop no skin is left to offer.
    for (int n = 2; n <= 5; ++n)
        Own(n);
    GlobalDataScript::SetProgressCoinNum(100);
    // A non-zero balance shows that the prize is added and does not replace it: 250 + 100 = 350.
    GlobalDataScript::SetCoinCount(250);
    BuildScreen();
    EXPECT_EQ(Picture(), "Framework/Graphics/roulette_coin");
    EXPECT_EQ(Text("TxtNum"), "x100");
    Tap(Find("ImgGetBtn"));
    Play(1);
    EXPECT_EQ(Text("TxtSkinGet"), "Coin Get !");
    EXPECT_EQ(GlobalDataScript::CoinCount(), 350);
    EXPECT_EQ(GlobalDataScript::GameProgress(), 0);
}

TEST_F(ProgressResultTest, DecliningEmptiesTheMeterAndReturnsWithoutAnAdvert) {
    AddAdController();
    BuildScreen();
    // No further frame is played: the game scene is there as soon as the tap is over, without the
    // two-second wait that follows a payment.
    Tap(Find("TxtNoThanks"));
    EXPECT_EQ(GlobalDataScript::GameProgress(), 0);
    EXPECT_EQ(Store().GetInt("GameProgress", -1), 0);
    EXPECT_EQ(World().SceneName(), "GameMain");
    // Entry 1 is skin 2, the first one not owned and therefore the prize that was on offer.
    EXPECT_EQ(GlobalDataScript::ItemObjList()[1]->GetFlg(), 0) << "nothing paid";
    EXPECT_EQ(GlobalDataScript::RewardID(), Reward::NONE) << "no advert asked for";
}

TEST_F(ProgressResultTest, LeavingBeforePaymentKeepsTheMeterFullSoThePrizeIsOfferedAgain) {
    AddAdController();
    BuildScreen();
    World().LoadScene("GameMain");  // the app is closed, say, and the game scene comes back
    Play(1);
    EXPECT_EQ(GlobalDataScript::GameProgress(), 100);
}

// A prize granted after the screen had gone used to be paid by the next progress result unasked.
TEST_F(ProgressResultTest, APrizeGrantedAfterTheScreenLeftIsNotPaidByTheNextOne) {
    AddAdController();
    BuildScreen();
    // Sets the request directly, leaving the state of a player who asked for the prize and is
    // still watching.
    GlobalDataScript::SetRewardID(Reward::PROGRESS_RESULT);  // asked; the advert is still on
    World().LoadScene("GameMain");
    Play(1);
    // No prize screen exists at this point, so the grant stays in the static state, where the next
    // screen could mistake it for its own.
    GlobalDataScript::SetRewardFlg(true);  // the late grant
    BuildScreen();
    // Several frames give the new screen time to act on the old grant if it were going to.
    Play(3);
    EXPECT_EQ(GlobalDataScript::ItemObjList()[1]->GetFlg(), 0);
    EXPECT_EQ(GlobalDataScript::GameProgress(), 100);
    EXPECT_TRUE(Find("ImgGetBtn")->ActiveSelf()) << "the offer is still open";
}

TEST_F(ProgressResultTest, WithoutAnAdControllerTheGetButtonLogsAndDoesNothing) {
    BuildScreen();
    // The message comes from building the screen, before any button is touched.
    EXPECT_TRUE(Logged("no ad controller"));
    Tap(Find("ImgGetBtn"));
    Play(2);
    EXPECT_EQ(GlobalDataScript::GameProgress(), 100);
    EXPECT_TRUE(Find("ImgGetBtn")->ActiveSelf());
}

}  // namespace
