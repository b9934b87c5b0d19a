// The collection screen's testers' panel: shown only in a tester's build, it edits the saved
// counters (storing nothing when a field holds no whole number), resets or completes the skins,
// flips the language for this run and rebuilds the screen on close.

#include "engine/ui/ButtonWidget.h"
#include "engine/ui/InputFieldWidget.h"
#include "engine/ui/TextWidget.h"
#include "engine/ui/ToggleWidget.h"
#include "framework/GlobalDataScript.h"
#include "framework/LanguageScript.h"
#include "rewards/CollectionDebugScript.h"
#include "rewards/RewardSceneFixture.h"
#include "services/ads/AdMobControllerScript.h"

using Velmora::CollectionDebugScript;
using Velmora::GlobalDataScript;
using Velmora::LanguageScript;

namespace {

// Ends in a slash because Part appends an object name directly to it.
constexpr const char* kPanel = "Canvas/PnlDebugBG/Panel/";
// Parallel to kLabels: index n names the input object here and, there, the word the panel uses
// when it refuses that field. The typed values in the tests follow the same order, so a change to
// one list must be made in the others.
const char* const kFields[] = {"IptCoin", "IptStar", "IptLevel", "IptProgress", "IptTutorial"};
const char* const kLabels[] = {"Coin", "Star", "Level", "Progress", "Tutorial"};

class CollectionDebugTest : public rewards_test::RewardSceneFixture {
protected:
    // The debug flag is set after Start and before the first frame, so the screen already sees it
    // when it decides whether to show the entry. debug_ is looked up again on each start, as it
    // belongs to the scene just built, and the lookup includes hidden objects because the entry is
    // inactive when debug is false.
    void StartCollection(bool debug = true) {
        Start(GlobalDataScript::SCENE_ITEM_COLLECTION);
        GlobalDataScript::SetDebugFlg(debug);
        Play(2);  // the entry shows on the first frame, its panel fills on the next
        debug_ = World().FindByPathIncludingHidden("Canvas/ImgDebug")->Get<CollectionDebugScript>();
    }
    engine::SceneObject* Part(const std::string& name) {
        return World().FindByPathIncludingHidden(kPanel + name);
    }
    engine::InputFieldWidget* Field(int n) { return Part(kFields[n])->Get<engine::InputFieldWidget>(); }
    // Serves both a plain label such as txtVer and a button such as BtnLanguage, whose caption is
    // found through its children.
    std::string Text(const std::string& name) {
        return Part(name)->GetInChildren<engine::TextWidget>(true)->Text();
    }
    bool PanelShown() { return World().FindByPathIncludingHidden("Canvas/PnlDebugBG")->ActiveInHierarchy(); }
    // Adds up the owned flags, so the sum is a count of skins only while each flag is 0 or 1.
    int Owned() {
        int owned = 0;
        for (const auto& item : GlobalDataScript::ItemObjList())
            owned += item->GetFlg();
        return owned;
    }
    // Presses a button of the panel the way a finger does: its bound operations run.
    void Press(const std::string& name) {
        // Going through the widget also proves that the button is wired up, which calling the
        // script's method directly would not.
        ASSERT_TRUE(Part(name)->Get<engine::ButtonWidget>()->Press()) << name;
    }

    CollectionDebugScript* debug_ = nullptr;
};

TEST_F(CollectionDebugTest, OnlyATestersBuildShowsTheEntry) {
    StartCollection(false);
    EXPECT_FALSE(World().FindByPathIncludingHidden("Canvas/ImgDebug")->ActiveInHierarchy());
    StartCollection(true);
    EXPECT_TRUE(World().FindByPathIncludingHidden("Canvas/ImgDebug")->ActiveInHierarchy());
    EXPECT_FALSE(PanelShown());
    // The same call opens and closes the panel, so tests that need it open call this once after
    // StartCollection.
    debug_->PointerUpImgDebug();
    EXPECT_TRUE(PanelShown());
    debug_->PointerUpImgDebug();
    EXPECT_FALSE(PanelShown());
}

TEST_F(CollectionDebugTest, ThePanelShowsTheCountersTheLanguageAndTheVersion) {
    // Saved before the start so that the new run loads them. The fields are then compared with the
    // getters rather than with these numbers, so the test holds whatever the getters make of a
    // saved value.
    SetSaved("CoinCount", 1234);
    SetSaved("StarCount", 2);
    StartCollection();
    EXPECT_EQ(Field(0)->Text(), std::to_string(GlobalDataScript::CoinCount()));
    EXPECT_EQ(Field(1)->Text(), std::to_string(GlobalDataScript::StarCount()));
    EXPECT_EQ(Field(2)->Text(), std::to_string(GlobalDataScript::NowLevel()));
    EXPECT_EQ(Field(3)->Text(), std::to_string(GlobalDataScript::GameProgress()));
    EXPECT_EQ(Field(4)->Text(), std::to_string(GlobalDataScript::TutorialFlg()));
    EXPECT_EQ(Text("txtVer"), "FW : 1.1.5");
    EXPECT_EQ(Text("BtnLanguage"), LanguageScript::LanguageNo() != 0 ? "英語" : "日本語");
}

TEST_F(CollectionDebugTest, OkStoresTheCountersThroughTheirOwnClampingWrites) {
    StartCollection();
    debug_->PointerUpImgDebug();
    // In kFields order: coins, stars, level, progress, tutorial. Only the coin value lies beyond
    // its limit, so 123456 is stored as 99999 while the other four must come back unchanged.
    const char* const typed[] = {"123456", "2", "7", "45", "1"};
    for (int n = 0; n < 5; ++n)
        Field(n)->SetText(typed[n]);
    Press("BtnOk");
    EXPECT_EQ(debug_->RefusedField(), "");
    EXPECT_EQ(GlobalDataScript::CoinCount(), 99999) << "coins above 99999 are kept at 99999";
    EXPECT_EQ(Field(0)->Text(), "123456") << "the field keeps what was typed";
    EXPECT_EQ(GlobalDataScript::StarCount(), 2);
    EXPECT_EQ(GlobalDataScript::NowLevel(), 7);
    EXPECT_EQ(GlobalDataScript::StageNum(), 7) << "the stage number follows the level";
    EXPECT_EQ(GlobalDataScript::GameProgress(), 45);
    EXPECT_EQ(GlobalDataScript::TutorialFlg(), 1);
    EXPECT_TRUE(PanelShown()) << "OK leaves the panel open";
    // Saved at once: a new app run reads them back.
    Start(GlobalDataScript::SCENE_ITEM_COLLECTION);
    EXPECT_EQ(GlobalDataScript::CoinCount(), 99999);
    EXPECT_EQ(GlobalDataScript::NowLevel(), 7);
}

TEST_F(CollectionDebugTest, OneFieldWithoutAWholeNumberStoresNothingAndIsNamed) {
    // Only plain digits that fit an int pass: a sign, a leading space, a decimal point or trailing
    // letters are refused, and 99999999999 is beyond the 32-bit maximum of 2147483647. With five
    // fields this makes 35 runs, each on a freshly started screen.
    const char* const bad[] = {"", "abc", "12abc", "99999999999", "-1", " 5", "1.5"};
    for (int refused = 0; refused < 5; ++refused) {
        for (const char* text : bad) {
            SCOPED_TRACE(std::string(kFields[refused]) + " = \"" + text + "\"");
            StartCollection();
            const int coins = GlobalDataScript::CoinCount();
            const int level = GlobalDataScript::NowLevel();
            // Taken after the start, so anything the screen saves while opening is not mistaken
            // for a write by OK.
            const auto savedBefore = Store().Values();
            const char* const good[] = {"500", "1", "3", "20", "1"};
            // Just one field is bad in each run. With refused = 4 the four good values come first,
            // which shows that all fields are checked before any is stored.
            for (int n = 0; n < 5; ++n)
                Field(n)->SetText(n == refused ? text : good[n]);
            debug_->OnClickBtnOk();
            EXPECT_EQ(debug_->RefusedField(), kLabels[refused]);
            EXPECT_NE(Text("TxtMessage").find(kLabels[refused]), std::string::npos) << Text("TxtMessage");
            EXPECT_EQ(GlobalDataScript::CoinCount(), coins);
            EXPECT_EQ(GlobalDataScript::NowLevel(), level);
            EXPECT_EQ(Store().Values(), savedBefore) << "nothing stored, not even the fields before it";
        }
    }
}

TEST_F(CollectionDebugTest, ResetKeepsThePriceRungAndSelectsTheFirstSkinAndOpenAllKeepsTheSelection) {
    SetSaved("ItemObj5", 1);
    SetSaved("ItemObj9", 1);
    SetSaved("GachaPriceIndex", 3);
    StartCollection();
    // Selects a skin that the reset is about to take away, so the selection has to move to the
    // first skin.
    GlobalDataScript::SetSelectItemKeyName("ItemObj9");
    debug_->PointerUpImgDebug();
    // Confirms that the rung is 3 just before the reset; otherwise the same check afterwards would
    // prove nothing.
    ASSERT_EQ(Store().GetInt("GachaPriceIndex", -1), 3);
    Press("BtnInitGacha");
    EXPECT_EQ(Owned(), 1);
    EXPECT_EQ(GlobalDataScript::ItemObjList().front()->GetFlg(), 1);
    // The default of -1 tells a stored 0 from a key that is absent, so this passes only if the
    // reset wrote the flag.
    EXPECT_EQ(Store().GetInt("ItemObj9", -1), 0) << "saved as not owned";
    EXPECT_EQ(GlobalDataScript::GetSelectItemObj()->KeyName(),
              GlobalDataScript::ItemObjList().front()->KeyName());
    EXPECT_EQ(Store().GetInt("GachaPriceIndex", -1), 3) << "the gacha price rung is not reset";

    GlobalDataScript::SetSelectItemKeyName("ItemObj1");
    Press("BtnOpenGacha");
    EXPECT_EQ(Owned(), static_cast<int>(GlobalDataScript::ItemObjList().size()));
    EXPECT_EQ(Store().GetInt("ItemObj36", -1), 1);
    EXPECT_EQ(GlobalDataScript::GetSelectItemObj()->KeyName(), "ItemObj1") << "open-all leaves the selection";

    // Close rebuilds the screen from the changed state: every skin owned, no gacha to draw.
    Press("BtnClose");
    Play(3);
    EXPECT_FALSE(World().FindByPathIncludingHidden("Canvas/GachaParent/Card/ImgGacha")->ActiveInHierarchy());
    EXPECT_FALSE(
        World().FindByPathIncludingHidden("Canvas/GachaParent/Card/ImgGachaRe")->ActiveInHierarchy());
}

TEST_F(CollectionDebugTest, TheAdSkipToggleShowsAndSetsTheAdvertsDebugSkipOnOk) {
    // Repeats the steps of StartCollection by hand, because the advert object must exist and have
    // its skip set between Start and the first frame for the toggle to pick it up.
    Start(GlobalDataScript::SCENE_ITEM_COLLECTION);
    GlobalDataScript::SetDebugFlg(true);
    // Reuses the scene's own advert object and component if there are any, so the test does not
    // end up with a second one beside the one the panel finds.
    engine::SceneObject* adMob = World().FindByName("AdMob");
    if (!adMob)
        adMob = World().CreateObject("AdMob");
    auto* adverts = adMob->Get<Velmora::AdMobControllerScript>();
    if (!adverts)
        adverts = adMob->Add<Velmora::AdMobControllerScript>();
    adverts->SetDebugSkip(true);
    Play(2);
    debug_ = World().FindByPathIncludingHidden("Canvas/ImgDebug")->Get<CollectionDebugScript>();
    auto* toggle = Part("TglAdSkip")->Get<engine::ToggleWidget>();
    EXPECT_TRUE(toggle->IsOn());
    toggle->SetIsOn(false);
    EXPECT_TRUE(adverts->DebugSkip()) << "nothing changes before OK";
    debug_->OnClickBtnOk();
    EXPECT_FALSE(adverts->DebugSkip());
    // The letter makes OK refuse the coin field. The toggle is switched on as well, so a skip that
    // is still false shows that the refusal came before the toggle was applied.
    Field(0)->SetText("x");
    toggle->SetIsOn(true);
    debug_->OnClickBtnOk();
    EXPECT_FALSE(adverts->DebugSkip()) << "a refused field leaves the skip alone too";
}

TEST_F(CollectionDebugTest, TheLanguageFlipAnswersAtOnceAndIsNotSaved) {
    StartCollection();
    const int language = LanguageScript::LanguageNo();
    // Text number 0 serves as a probe: it must read differently once the other language's table is
    // loaded.
    const std::string firstText =
        LanguageScript::GetStr(static_cast<Velmora::LanguageScript::eDISPLAY_NO>(0));
    const auto savedBefore = Store().Values();
    debug_->PointerUpImgDebug();
    Press("BtnLanguage");
    EXPECT_NE(LanguageScript::LanguageNo(), language);
    EXPECT_EQ(Text("BtnLanguage"), LanguageScript::LanguageNo() != 0 ? "英語" : "日本語");
    EXPECT_NE(LanguageScript::GetStr(static_cast<Velmora::LanguageScript::eDISPLAY_NO>(0)), firstText)
        << "the table reloaded";
    // The second press must undo the first, which also leaves the language as it was found, since
    // LanguageNo is static and could outlive this test.
    Press("BtnLanguage");
    EXPECT_EQ(LanguageScript::LanguageNo(), language) << "twice is back to the system's language";
    EXPECT_EQ(Text("BtnLanguage"), language != 0 ? "英語" : "日本語");
    EXPECT_EQ(Store().Values(), savedBefore) << "the choice is not saved";
}

}  // namespace
