// The skin collection and its gacha on the real scene: which buttons show, the grid's tints, frame
// and preview, touches on owned and unowned skins, the draw with its price ladder, the advert-paid
// re-draw, and a draw cut short never leaving an unowned skin selected.

#include <set>
#include <string>
#include <vector>

#include "RewardSceneFixture.h"
#include "engine/ui/ImageWidget.h"
#include "engine/ui/TextWidget.h"
#include "rewards/ItemCollectionScrollViewScript.h"
#include "rewards/ItemControlScript.h"
#include "rewards/ItemGachaScript.h"

using Velmora::GlobalDataScript;
using Velmora::ItemCollectionScrollViewScript;
using Velmora::ItemControlScript;
using Velmora::ItemGachaScript;

namespace {

// Drives the collection screen in a headless session and reads the outcome from the widgets,
// GlobalDataScript and the saved store. A test usually seeds the storage with SetSaved and Own,
// calls StartCollection, then presses a button or cell and plays frames of 1/60 s. Seeding comes
// first because a session takes its saved values from the fixture's map. A draw runs over many
// frames, so PlayDraw plays it to its landing before coins and prize are checked. The last tests
// end a draw early, by a scene change and by quitting.
constexpr const char* kGachaPicture = "Canvas/GachaParent/Card/ImgGachaItemSelect";
constexpr const char* kPrice = "Canvas/GachaParent/Card/ImgGacha/Price/TxtGachaPrice";

// Both script pointers belong to the running scene. StartCollection sets them afresh, and they
// must not be used after a Quit or a change of scene.
class CollectionTest : public rewards_test::RewardSceneFixture {
protected:
    // Starts the screen; `beforeFirstFrame` changes the game state after the game's configuration.
    void StartCollection(const std::function<void()>& beforeFirstFrame = {}) {
        Start(GlobalDataScript::SCENE_ITEM_COLLECTION);
        // Runs between the session's creation and its first frame: late enough not to be
        // overwritten by the game's configuration, early enough for the screen's first frame to
        // see it.
        if (beforeFirstFrame)
            beforeFirstFrame();
        Play(1);
        grid_ = Find<ItemCollectionScrollViewScript>();
        // gacha_ stays null when the panel cannot be found, so only the grid is asserted below.
        // Tests that draw through gacha_ need a start with the panel present, which means at least
        // one skin still to win.
        gacha_ = World().FindByPath("Canvas/GachaParent") ? Find<ItemGachaScript>() : nullptr;
        ASSERT_NE(grid_, nullptr);
    }
    // Both ends are included, and the call must come before StartCollection. Own(2, 35) leaves
    // only skin 36 to win, because skin 1 is owned without a saved value.
    void Own(int first, int last) {
        for (int n = first; n <= last; ++n)
            SetSaved("ItemObj" + std::to_string(n), 1);
    }
    // A hidden parent counts as hidden, and so does a path that names no object.
    bool Shown(const std::string& path) {
        engine::SceneObject* object = World().FindByPathIncludingHidden(path);
        return object && object->ActiveInHierarchy();
    }
    // Skins are numbered from 1 and the list from 0, so Cell(7) is entry 6, the same skin as
    // ItemObjList()[6]. A number outside the list throws.
    ItemControlScript* Cell(int skinNumber) { return grid_->ItemList().at(skinNumber - 1); }
    bool Framed(const ItemControlScript* cell) { return cell->ImgSelect->ActiveInHierarchy(); }
    engine::Color Tint(const ItemControlScript* cell) {
        return cell->ImgItem->Get<engine::ImageWidget>()->GetColor();
    }
    std::string Preview() {
        return World().FindByPath("Canvas/Preview/ImgSelectItem")->Get<engine::ImageWidget>()->Picture();
    }
    // Looks among hidden objects too: winning the last skin hides the whole panel, and PlayDraw
    // still reads the picture after that frame.
    std::string GachaPicture() {
        return World().FindByPathIncludingHidden(kGachaPicture)->Get<engine::ImageWidget>()->Picture();
    }
    std::string PriceLabel() {
        return World().FindByPathIncludingHidden(kPrice)->Get<engine::TextWidget>()->Text();
    }
    // Returns every framed skin number, so comparing with {5} proves both that skin 5 is framed
    // and that no other is.
    std::vector<int> FramedSkins() {
        std::vector<int> framed;
        for (size_t i = 0; i < grid_->ItemList().size(); ++i) {
            if (Framed(grid_->ItemList()[i]))
                framed.push_back(static_cast<int>(i) + 1);
        }
        return framed;
    }
    bool Drawing() { return gacha_->GetAnimMode() != ItemGachaScript::ANIME_IDLE; }
    // Plays the running draw to its landing; the candidates' pictures shown on the way.
    std::vector<std::string> PlayDraw() {
        // The caller must have started the draw; with none running the loop is skipped and the
        // list stays empty.
        std::vector<std::string> pictures;
        for (int frame = 0; frame < 600 && Drawing(); ++frame) {
            Play(1);
            // Stores a picture only when it differs from the one before, so a picture standing for
            // many frames gives one entry. The same skin may appear again later in the list.
            if (pictures.empty() || pictures.back() != GachaPicture())
                pictures.push_back(GachaPicture());
        }
        // EXPECT rather than ASSERT, because gtest's ASSERT macros cannot be used in a function
        // that returns a value.
        EXPECT_FALSE(Drawing()) << "a draw lands within ten seconds";
        return pictures;
    }

    ItemCollectionScrollViewScript* grid_ = nullptr;
    ItemGachaScript* gacha_ = nullptr;
};

// The first three flags are the state set up before the first frame, the last three are the
// visibility expected after it.
struct ButtonCase {
    // Becomes part of the gtest test name, so it must be unique within the suite and hold no
    // spaces or punctuation.
    const char* name;
    bool debug, rewardGacha, complete;
    bool debugShown, gachaReShown, gachaShown;
};

class CollectionButtonsTest : public CollectionTest, public ::testing::WithParamInterface<ButtonCase> {};

TEST_P(CollectionButtonsTest, FollowTheFlagsAndTheCollection) {
    const ButtonCase& c = GetParam();
    // Completes the collection of 36; skin 1 needs no entry.
    if (c.complete)
        Own(2, 36);
    // The lambda runs inside this call, so capturing the case by reference is enough.
    StartCollection([&] {
        GlobalDataScript::SetDebugFlg(c.debug);
        GlobalDataScript::SetRewardGachaFlg(c.rewardGacha);
    });
    EXPECT_EQ(Shown("Canvas/ImgDebug"), c.debugShown);
    EXPECT_EQ(Shown("Canvas/GachaParent/Card/ImgGachaRe"), c.gachaReShown);
    EXPECT_EQ(Shown("Canvas/GachaParent/Card/ImgGacha"), c.gachaShown);
    EXPECT_FALSE(Shown("Canvas/PnlDebugBG")) << "the debug panel always starts hidden";
}

// The reward flag swaps the coin button for the advert button, a complete collection hides both
// whatever the flag says, and the debug button follows its own flag alone.
INSTANTIATE_TEST_SUITE_P(
    Cases, CollectionButtonsTest,
    ::testing::Values(ButtonCase{"CoinGacha", false, false, false, false, false, true},
                      ButtonCase{"AdvertGachaAndDebug", true, true, false, true, true, false},
                      ButtonCase{"CompleteHidesBoth", false, true, true, false, false, false},
                      ButtonCase{"CompleteWithDebug", true, false, true, true, false, false}),
    [](const ::testing::TestParamInfo<ButtonCase>& info) { return std::string(info.param.name); });

TEST_F(CollectionTest, TheGridShowsEverySkinTintedByOwnershipWithTheSelectionFramed) {
    Own(5, 5);
    SetSaved("SelectObj", std::string("ItemObj5"));
    StartCollection();
    ASSERT_EQ(grid_->ItemList().size(), 36u);
    for (int n = 1; n <= 36; ++n) {
        EXPECT_EQ(Cell(n)->ItemObj()->KeyName(), "ItemObj" + std::to_string(n)) << "catalogue order";
        EXPECT_EQ(Cell(n)->ImgItem->Get<engine::ImageWidget>()->Picture(),
                  "Icon/Player_" + std::to_string(n));
        // Skin 1 counts as owned although nothing was saved for it; skin 5 comes from the storage.
        const bool owned = n == 1 || n == 5;
        EXPECT_EQ(Tint(Cell(n)), owned ? ItemControlScript::OWNED_COLOR : ItemControlScript::NOT_OWNED_COLOR)
            << "skin " << n;
    }
    EXPECT_EQ(FramedSkins(), std::vector<int>{5});
    EXPECT_EQ(Preview(), "Icon/Player_5");
    EXPECT_EQ(Cell(1)->Object()->Parent(), World().FindByPath("Canvas/ScrollView/Content"));
}

TEST_F(CollectionTest, TouchingAnOwnedSkinSelectsItAndAnUnownedOneChangesNothing) {
    StartCollection();
    // Calls the cell's handler directly, so ownership alone decides here and not where the finger
    // lands.
    Cell(7)->PointerUpSelectItem();
    Play(1);
    EXPECT_EQ(GlobalDataScript::SelectItemKeyName(), "ItemObj1") << "a greyed skin ignores the touch";
    EXPECT_EQ(FramedSkins(), std::vector<int>{1});
    EXPECT_EQ(Preview(), "Icon/Player_1");

    // Opens skin 7 in the game data while the grid is running. The cell that just refused the
    // touch must now accept it without the screen being reloaded.
    GlobalDataScript::ItemObjList()[6]->OpenItem();
    Cell(7)->PointerUpSelectItem();
    Play(1);
    EXPECT_EQ(GlobalDataScript::SelectItemKeyName(), "ItemObj7");
    EXPECT_EQ(Store().GetString("SelectObj"), "ItemObj7") << "saved for the next race";
    EXPECT_EQ(FramedSkins(), std::vector<int>{7});
    EXPECT_EQ(Preview(), "Icon/Player_7");
    EXPECT_EQ(Tint(Cell(7)), ItemControlScript::OWNED_COLOR) << "owned now, it shows its colours";
}

TEST_F(CollectionTest, TapsOnTheSceneReachTheCellsAndTheGacha) {
    Own(3, 3);
    // Enough for the first price of 100, so the tap on the gacha button below can start a draw.
    SetSaved("CoinCount", 300);
    StartCollection();
    ASSERT_TRUE(Tap("Canvas/ScrollView/Content/ItemObj3"));
    EXPECT_EQ(GlobalDataScript::SelectItemKeyName(), "ItemObj3");
    // Tap answers true because the cell is on screen, not because the touch had an effect, so the
    // selection is checked separately.
    ASSERT_TRUE(Tap("Canvas/ScrollView/Content/ItemObj2"));
    EXPECT_EQ(GlobalDataScript::SelectItemKeyName(), "ItemObj3") << "skin 2 is not owned";
    ASSERT_TRUE(Tap("Canvas/GachaParent/Card/ImgGacha"));
    EXPECT_TRUE(Drawing());
}

TEST_F(CollectionTest, ASelectionNamingNoSkinFramesNothingAndPreviewsTheFirstSkin) {
    // The catalogue ends at skin 36, so this key matches no cell.
    SetSaved("SelectObj", std::string("ItemObj99"));
    StartCollection();
    EXPECT_TRUE(FramedSkins().empty());
    EXPECT_EQ(Preview(), "Icon/Player_1");
    EXPECT_EQ(ErrorsWith("ItemObj99"), 1) << "one log line names the unknown selection";
    // Half a second more shows that the error is logged once and not on every frame.
    Play(30);
    EXPECT_EQ(ErrorsWith("ItemObj99"), 1);
}

TEST_F(CollectionTest, ADrawWithExactlyThePriceEndsAtZeroCoinsAndShowsTheNextPrice) {
    // Exactly the first price: the balance may equal the price, it need not exceed it.
    SetSaved("CoinCount", 100);
    StartCollection();
    EXPECT_EQ(PriceLabel(), "100");
    gacha_->PointerUpGacha();
    ASSERT_TRUE(Drawing());
    EXPECT_TRUE(Shown("Canvas/GachaParent/PnlFilter"));
    // While the draw runs, the candidate's picture carries the tint of a skin not owned; after the
    // landing it is plain white.
    EXPECT_EQ(World().FindByPathIncludingHidden(kGachaPicture)->Get<engine::ImageWidget>()->GetColor(),
              GlobalDataScript::UnownedItemColor());
    EXPECT_EQ(GlobalDataScript::CoinCount(), 100) << "charged only at the landing";
    PlayDraw();
    EXPECT_EQ(GlobalDataScript::CoinCount(), 0);
    EXPECT_EQ(PriceLabel(), "200");
    // The saved index moved from 0 to 1, which is the step from price 100 to price 200.
    EXPECT_EQ(Store().GetInt("GachaPriceIndex"), 1);
    const std::string prize = GlobalDataScript::SelectItemKeyName();
    EXPECT_NE(prize, "ItemObj1");
    EXPECT_EQ(Store().GetString("SelectObj"), prize) << "the prize is selected and saved";
    EXPECT_EQ(Store().GetInt(prize), 1) << "and owned";
    EXPECT_EQ(World().FindByPathIncludingHidden(kGachaPicture)->Get<engine::ImageWidget>()->GetColor(),
              (engine::Color{1, 1, 1, 1}));
    EXPECT_TRUE(Shown("Canvas/GachaParent/Card/EffectRay"));
    EXPECT_FALSE(Shown("Canvas/GachaParent/PnlFilter"));
    // 125 frames are about 2.08 s, just past the two seconds for which the rays stay.
    Play(125);
    EXPECT_FALSE(Shown("Canvas/GachaParent/Card/EffectRay")) << "the rays go after two seconds";
    gacha_->PointerUpGacha();
    EXPECT_FALSE(Drawing()) << "no coins left for the next price";
}

TEST_F(CollectionTest, ThePriceLadderRepeatsItsLastRung) {
    SetSaved("CoinCount", 2500);
    // Starts high on the ladder, where a draw no longer raises the price: 2500 coins become 1500,
    // then 500, and the label stays at 1000.
    SetSaved("GachaPriceIndex", 9);
    StartCollection();
    EXPECT_EQ(PriceLabel(), "1000");
    gacha_->PointerUpGacha();
    PlayDraw();
    EXPECT_EQ(GlobalDataScript::CoinCount(), 1500);
    EXPECT_EQ(PriceLabel(), "1000");
    gacha_->PointerUpGacha();
    PlayDraw();
    EXPECT_EQ(GlobalDataScript::CoinCount(), 500);
    gacha_->PointerUpGacha();
    EXPECT_FALSE(Drawing()) << "500 coins do not pay 1000";
}

TEST_F(CollectionTest, WithOneSkinLeftEveryPictureShowsItAndThePanelHidesAfterwards) {
    Own(2, 35);
    // Far more than one draw costs, so the panel hides for want of skins and not of coins.
    SetSaved("CoinCount", 5000);
    StartCollection();
    gacha_->PointerUpGacha();
    const std::vector<std::string> pictures = PlayDraw();
    // One entry means that skin 36 was already pictured after the first frame and never gave way
    // to another.
    EXPECT_EQ(pictures, std::vector<std::string>{"Icon/Player_36"});
    EXPECT_EQ(GlobalDataScript::SelectItemKeyName(), "ItemObj36");
    EXPECT_FALSE(Shown("Canvas/GachaParent")) << "nothing left to win";
    EXPECT_EQ(Tint(Cell(36)), ItemControlScript::OWNED_COLOR) << "the won skin turns white at the landing";
    EXPECT_EQ(FramedSkins(), std::vector<int>{36});
}

TEST_F(CollectionTest, TheSelectionAndTheFrameHopWithEveryPictureOfADraw) {
    SetSaved("CoinCount", 100);
    StartCollection();
    gacha_->PointerUpGacha();
    std::set<std::string> visited;
    int hops = 0;
    std::string last = GlobalDataScript::SelectItemKeyName();
    // Steps one frame at a time so that no hop of the selection is missed between two readings.
    while (Drawing()) {
        Play(1);
        const std::string now = GlobalDataScript::SelectItemKeyName();
        // Leaves out the landing frame: there the prize is saved, and the check that the store
        // still holds ItemObj1 would no longer apply.
        if (now != last && Drawing()) {
            ++hops;
            visited.insert(now);
            // substr(7) drops the seven letters of "ItemObj", so "ItemObj12" gives "12" and the
            // picture "Icon/Player_12".
            EXPECT_EQ("Icon/Player_" + now.substr(7), GachaPicture()) << "the selection is the skin pictured";
            EXPECT_EQ(FramedSkins(), std::vector<int>{std::stoi(now.substr(7))}) << "the frame follows";
            EXPECT_EQ(Preview(), "Icon/Player_" + now.substr(7)) << "and the preview";
            EXPECT_EQ(Store().GetString("SelectObj"), "ItemObj1") << "the saved selection stays owned";
        }
        last = now;
    }
    // Ten pictures a second for at least 2.5 s make about 25 hops, and the slower phase adds some
    // more.
    EXPECT_GT(hops, 25) << "about ten pictures a second for 2.5 to 3.5 s, then two a second";
    EXPECT_GT(visited.size(), 20u);
    EXPECT_EQ(visited.count("ItemObj1"), 0u) << "only skins not owned are candidates";
}

TEST_F(CollectionTest, ASecondPressDuringADrawIsIgnored) {
    SetSaved("CoinCount", 1000);
    StartCollection();
    gacha_->PointerUpGacha();
    // A third of a second, well inside the fast phase, so the draw is surely still running when
    // both buttons are pressed.
    Play(20);
    // Kept to compare afterwards: an unchanged value shows that the second press did not begin the
    // draw anew.
    const float length = gacha_->GetAnimeStartTime();
    gacha_->PointerUpGacha();
    gacha_->PointerUpGachaRe();
    EXPECT_EQ(GlobalDataScript::RewardID(), GlobalDataScript::E_REWARD_ID::NONE) << "no advert is asked for";
    EXPECT_EQ(gacha_->GetAnimeStartTime(), length) << "the draw is not restarted";
    PlayDraw();
    // 1000 less the first price of 100. A second draw at the next price of 200 would have left
    // 700.
    EXPECT_EQ(GlobalDataScript::CoinCount(), 900) << "charged once";
}

struct RedrawCase {
    const char* name;
    bool priceLabel;
    int coinsAfter;
};

class RedrawTest : public CollectionTest, public ::testing::WithParamInterface<RedrawCase> {};

TEST_P(RedrawTest, AnAdvertPaidDrawChargesOnlyWhereAPriceLabelExists) {
    SetSaved("CoinCount", 500);
    StartCollection([&] { GlobalDataScript::SetRewardGachaFlg(true); });
    // Replaces the script's label reference with an empty one after the first frame; the script
    // itself keeps running.
    if (!GetParam().priceLabel)
        gacha_->TxtGachaPrice = engine::ObjectRef();
    gacha_->PointerUpGachaRe();
    EXPECT_EQ(GlobalDataScript::RewardID(), GlobalDataScript::E_REWARD_ID::ITEM_GET_GACHA);
    // Asking for the advert must not start the draw by itself, so a few frames pass with the
    // reward still missing.
    Play(3);
    EXPECT_FALSE(Drawing()) << "the draw waits for the advert's reward";
    GlobalDataScript::SetRewardFlg(true);  // the ad controller grants it
    Play(1);
    ASSERT_TRUE(Drawing());
    PlayDraw();
    // With the label the first price of 100 is taken, 500 to 400; without it the purse keeps its
    // 500.
    EXPECT_EQ(GlobalDataScript::CoinCount(), GetParam().coinsAfter);
    EXPECT_NE(GlobalDataScript::SelectItemKeyName(), "ItemObj1");
}

INSTANTIATE_TEST_SUITE_P(Cases, RedrawTest,
                         ::testing::Values(RedrawCase{"WithPriceLabel", true, 400},
                                           RedrawCase{"WithoutPriceLabel", false, 500}),
                         [](const ::testing::TestParamInfo<RedrawCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(CollectionTest, TheAdControllerFromTheGameScenePaysTheReDraw) {
    Start("GameMain");
    Play(2);
    GlobalDataScript::SetRewardGachaFlg(true);
    // Changes the scene within the same session, so the ad controller from GameMain is still
    // there. StartCollection would quit first and begin a session without it.
    World().LoadScene(GlobalDataScript::SCENE_ITEM_COLLECTION);
    Play(2);
    grid_ = Find<ItemCollectionScrollViewScript>();
    gacha_ = Find<ItemGachaScript>();
    ASSERT_NE(gacha_, nullptr);
    ASSERT_TRUE(Tap("Canvas/GachaParent/Card/ImgGachaRe"));
    // No test code sets the reward flag here: the controller has to answer the button's request by
    // itself.
    Play(1);
    EXPECT_TRUE(Drawing()) << "the advert's reward starts the draw";
    PlayDraw();
    EXPECT_NE(GlobalDataScript::SelectItemKeyName(), "ItemObj1");
    EXPECT_EQ(ErrorsWith("no ad controller"), 0);
}

TEST_F(CollectionTest, AnEmptyPriceLadderRefusesCoinPaidDraws) {
    SetSaved("CoinCount", 5000);
    // With the ladder emptied there is no price to charge. The 5000 coins rule out a refusal for
    // lack of money.
    StartCollection([] { GlobalDataScript::GachaPrice().clear(); });
    gacha_->PointerUpGacha();
    EXPECT_FALSE(Drawing());
    EXPECT_EQ(GlobalDataScript::CoinCount(), 5000);
}

TEST_F(CollectionTest, ADrawCutShortByASceneChangeLeavesTheOwnedSkinSelected) {
    SetSaved("CoinCount", 100);
    StartCollection();
    gacha_->PointerUpGacha();
    // Two thirds of a second: several pictures have passed, and the draw is far from its landing.
    Play(40);
    ASSERT_TRUE(Drawing());
    ASSERT_NE(GlobalDataScript::SelectItemKeyName(), "ItemObj1") << "the selection hops during the draw";
    // Leaves the screen while the selection stands on a skin not owned; the selection must return
    // to the owned one.
    World().LoadScene("GameMain");
    Play(2);
    EXPECT_EQ(GlobalDataScript::SelectItemKeyName(), "ItemObj1");
    ASSERT_NE(GlobalDataScript::GetSelectItemObj(), nullptr);
    EXPECT_EQ(GlobalDataScript::GetSelectItemObj()->GetFlg(), 1) << "the next race flies an owned skin";
    EXPECT_EQ(GlobalDataScript::CoinCount(), 100) << "and nothing was charged";
}

TEST_F(CollectionTest, ADrawCutShortByQuittingLeavesTheOwnedSkinSaved) {
    SetSaved("CoinCount", 100);
    StartCollection();
    gacha_->PointerUpGacha();
    Play(40);
    ASSERT_TRUE(Drawing());
    Quit();
    // Reads the fixture's map, because Quit has already destroyed the session.
    EXPECT_EQ(std::get<std::string>(saved_->at("SelectObj")), "ItemObj1");
    // A new session on the same storage, like opening the app again after closing it in mid-draw.
    Start("GameMain");
    Play(1);
    EXPECT_EQ(GlobalDataScript::GetSelectItemObj()->KeyName(), "ItemObj1");
}

}  // namespace
