// The saved game state: first-run keys, clamping, the level counter, the reward handshake, the
// gacha price ladder and the random stage pick.

#include <set>

#include "support/TestWorld.h"

using Velmora::GlobalDataScript;
using Mode = GlobalDataScript::E_GAME_MODE;
using Reward = GlobalDataScript::E_REWARD_ID;

namespace {

// Drives the static game state through its getters and setters and compares it with Store(), the
// key and value store behind it. Saved values load on the first touch of the state, so a test that
// needs them fills the store before it calls a getter. Many checks look at both the getter and the
// store, because a value can be right in memory and wrong on disk. The price ladder starts empty,
// so the tests that need prices fill it themselves.
class GlobalDataScriptTest : public testing_support::TestWorld {};

TEST_F(GlobalDataScriptTest, FreshInstallReadsDefaultsAndWritesExactlySixKeys) {
    EXPECT_EQ(GlobalDataScript::CoinCount(), 0);
    EXPECT_EQ(GlobalDataScript::NowLevel(), 1);
    EXPECT_EQ(GlobalDataScript::StageNum(), 1);
    EXPECT_EQ(GlobalDataScript::StarCount(), 0);
    EXPECT_EQ(GlobalDataScript::GameProgress(), 0);
    EXPECT_EQ(GlobalDataScript::SelectItemKeyName(), "ItemObj1");
    EXPECT_EQ(GlobalDataScript::TutorialFlg(), 0);
    EXPECT_EQ(GlobalDataScript::VibeSelectFlg(), 0);
    EXPECT_EQ(GlobalDataScript::GameMode(), Mode::PLAY);
    EXPECT_EQ(GlobalDataScript::RewardID(), Reward::NONE);
    EXPECT_FALSE(GlobalDataScript::RewardFlg());
    EXPECT_TRUE(GlobalDataScript::RewardGachaFlg());
    EXPECT_EQ(GlobalDataScript::RewardCoinNum(), 100);
    EXPECT_EQ(GlobalDataScript::RouletteBlank(), 10);
    EXPECT_EQ(GlobalDataScript::GameMaxLevel(), 0);
    EXPECT_EQ(GlobalDataScript::GameSceneName(), "");
    EXPECT_EQ(GlobalDataScript::RouletteItemNum(), (std::array<int, 6>{0, 100, 150, 200, 300, 500}));
    EXPECT_TRUE(GlobalDataScript::GachaPrice().empty());
    EXPECT_TRUE(GlobalDataScript::ItemObjList().empty());
    EXPECT_EQ(GlobalDataScript::UnownedItemColor(), (engine::Color{0.3f, 0.3f, 0.3f, 1.0f}));

    // The getters above are enough to create these keys, with no setter called. NowLevel and
    // VibeSelect were read as well but must not appear, and one key more or less fails the
    // comparison.
    EXPECT_EQ(Store().Keys(), (std::vector<std::string>{"CoinCount", "GameProgress", "SelectObj", "StageNum",
                                                        "StarCount", "TutorialFlg"}));
    EXPECT_EQ(Store().GetString("SelectObj"), "ItemObj1");
    EXPECT_EQ(Store().GetInt("StageNum"), 1);
}

TEST_F(GlobalDataScriptTest, SavedValuesLoadOnFirstTouchWithoutRewritingTheDirectOnes) {
    Store().SetInt("CoinCount", 1234);
    Store().SetInt("NowLevel", 8);
    Store().SetInt("StageNum", 3);
    Store().SetInt("VibeSelect", 2);
    Store().SetInt("GachaPriceIndex", 4);
    Store().SetString("SelectObj", "ItemObj9");
    // The level is read before the stage on purpose of the next check: setting level 8 would also
    // set the stage to 8, but loading it must leave the saved 3.
    EXPECT_EQ(GlobalDataScript::NowLevel(), 8);
    EXPECT_EQ(GlobalDataScript::StageNum(), 3) << "loading the level does not touch the stage";
    EXPECT_EQ(GlobalDataScript::CoinCount(), 1234);
    EXPECT_EQ(GlobalDataScript::VibeSelectFlg(), 2);
    EXPECT_EQ(GlobalDataScript::SelectItemKeyName(), "ItemObj9");
    // GachaPrice returns the list itself, so assigning to it fills the ladder. The saved index
    // counts from 0, so 4 picks the fifth price, 50.
    GlobalDataScript::GachaPrice() = {10, 20, 30, 40, 50, 60};
    EXPECT_EQ(GlobalDataScript::GetNowGachaPrice(), 50);
}

// One row is a setter and getter pair with the key they save under, so a single loop can cover
// coins, stars and progress.
struct ClampCase {
    const char* what;
    void (*set)(int);
    int (*get)();
    const char* key;
    int written;
    int expected;
};

TEST_F(GlobalDataScriptTest, ClampedValuesStoreTheClampedNumberAndHaveNoLowerBound) {
    // The upper bounds are 99999 coins, 3 stars and 100 progress. Numbers below zero pass through
    // unchanged, so -10 coins is stored as -10.
    const ClampCase cases[] = {
        {"coins over", GlobalDataScript::SetCoinCount, GlobalDataScript::CoinCount, "CoinCount", 123456,
         99999},
        {"coins at max", GlobalDataScript::SetCoinCount, GlobalDataScript::CoinCount, "CoinCount", 99999,
         99999},
        {"coins below zero", GlobalDataScript::SetCoinCount, GlobalDataScript::CoinCount, "CoinCount", -10,
         -10},
        {"stars over", GlobalDataScript::SetStarCount, GlobalDataScript::StarCount, "StarCount", 4, 3},
        {"stars below zero", GlobalDataScript::SetStarCount, GlobalDataScript::StarCount, "StarCount", -1,
         -1},
        {"progress over", GlobalDataScript::SetGameProgress, GlobalDataScript::GameProgress, "GameProgress",
         105, 100},
        {"progress in range", GlobalDataScript::SetGameProgress, GlobalDataScript::GameProgress,
         "GameProgress", 40, 40},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.set(c.written);
        EXPECT_EQ(c.get(), c.expected);
        // A getter that clamped only while reading would pass the check above but leave the
        // oversized number in the store.
        EXPECT_EQ(Store().GetInt(c.key), c.expected);
    }
}

TEST_F(GlobalDataScriptTest, SavedCoinsAboveTheBoundAreClampedAndSavedBackOnFirstTouch) {
    Store().SetInt("CoinCount", 150000);
    // TempCoin is not a saved value, yet reading it counts as the first touch: it loads the state,
    // and the saved 150000 is already 99999 in the store before CoinCount is asked.
    EXPECT_EQ(GlobalDataScript::TempCoin(), 0);
    EXPECT_EQ(Store().GetInt("CoinCount"), 99999);
    EXPECT_EQ(GlobalDataScript::CoinCount(), 99999);
}

TEST_F(GlobalDataScriptTest, NowLevelCarriesTheStageNumberAndSavesBoth) {
    // A different stage is set first, so the 9 read below can only come from SetNowLevel.
    GlobalDataScript::SetStageNum(4);
    GlobalDataScript::SetNowLevel(9);
    EXPECT_EQ(GlobalDataScript::StageNum(), 9);
    EXPECT_EQ(Store().GetInt("NowLevel"), 9);
    EXPECT_EQ(Store().GetInt("StageNum"), 9);
}

// The first line holds the state before ClearStage, the second the totals after it. Rows are
// filled by position, so the order of the fields matters.
struct ClearCase {
    int coins, tempCoin, stars, tempStar, progress, upProgress, level;
    int expectCoins, expectStars, expectProgress;
};

TEST_F(GlobalDataScriptTest, ClearStageBanksTheLevelAndAdvances) {
    // In the first row 10 + 32 gives 42 coins, 2 + 2 stars stop at 3, and 98 + 5 progress stops at
    // 100. In the second 99990 + 50 would be 100040 and stops at 99999. The third starts with
    // stars and progress already full.
    const ClearCase cases[] = {
        {10, 32, 2, 2, 98, 5, 5, 42, 3, 100},
        {99990, 50, 0, 1, 0, 5, 1, 99999, 1, 5},
        {0, 0, 3, 0, 100, 5, 12, 0, 3, 100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        GlobalDataScript::SetCoinCount(c.coins);
        GlobalDataScript::SetTempCoin(c.tempCoin);
        GlobalDataScript::SetStarCount(c.stars);
        GlobalDataScript::SetTempStar(c.tempStar);
        GlobalDataScript::SetGameProgress(c.progress);
        GlobalDataScript::SetGameUpProgress(c.upProgress);
        // This also sets the stage to the same number, so both start at c.level and both must end
        // one higher.
        GlobalDataScript::SetNowLevel(c.level);
        GlobalDataScript::ClearStage();
        EXPECT_EQ(GlobalDataScript::CoinCount(), c.expectCoins);
        EXPECT_EQ(GlobalDataScript::StarCount(), c.expectStars);
        EXPECT_EQ(GlobalDataScript::GameProgress(), c.expectProgress);
        // The level's own coins and stars go back to 0 once banked, so they cannot be added again
        // with the next level.
        EXPECT_EQ(GlobalDataScript::TempCoin(), 0);
        EXPECT_EQ(GlobalDataScript::TempStar(), 0);
        EXPECT_EQ(GlobalDataScript::NowLevel(), c.level + 1);
        EXPECT_EQ(GlobalDataScript::StageNum(), c.level + 1);
        EXPECT_EQ(Store().GetInt("NowLevel"), c.level + 1);
        EXPECT_EQ(Store().GetInt("StageNum"), c.level + 1);
        EXPECT_EQ(Store().GetInt("CoinCount"), c.expectCoins);
    }
}

TEST_F(GlobalDataScriptTest, RewardHandshakeAnswersTrueOnceForTheRightPurpose) {
    GlobalDataScript::SetRewardID(Reward::CLEAR_BONUS);
    GlobalDataScript::SetRewardFlg(true);
    // Asking for the wrong purpose must not use up the grant: purpose and flag both stay for the
    // caller they belong to.
    EXPECT_FALSE(GlobalDataScript::CheckRewardFlg(Reward::SKIP));
    EXPECT_EQ(GlobalDataScript::RewardID(), Reward::CLEAR_BONUS);
    EXPECT_TRUE(GlobalDataScript::RewardFlg());
    // The matching question uses the grant up, clearing purpose and flag together, so the same
    // question below answers false. A caller has to act on the first true.
    EXPECT_TRUE(GlobalDataScript::CheckRewardFlg(Reward::CLEAR_BONUS));
    EXPECT_EQ(GlobalDataScript::RewardID(), Reward::NONE);
    EXPECT_FALSE(GlobalDataScript::RewardFlg());
    EXPECT_FALSE(GlobalDataScript::CheckRewardFlg(Reward::CLEAR_BONUS));
}

TEST_F(GlobalDataScriptTest, RewardNotYetGrantedAnswersFalseAndANewRequestKeepsTheGrant) {
    GlobalDataScript::SetRewardID(Reward::SKIP);
    // The purpose matches here, but without the flag that is not enough.
    EXPECT_FALSE(GlobalDataScript::CheckRewardFlg(Reward::SKIP));
    GlobalDataScript::SetRewardFlg(true);
    GlobalDataScript::SetRewardID(Reward::COINT_GET);  // a new request overwrites the purpose only
    EXPECT_TRUE(GlobalDataScript::RewardFlg());
    EXPECT_FALSE(GlobalDataScript::CheckRewardFlg(Reward::SKIP));
    // The grant given while SKIP was the purpose now counts for the newer request.
    EXPECT_TRUE(GlobalDataScript::CheckRewardFlg(Reward::COINT_GET));
}

TEST_F(GlobalDataScriptTest, GachaPriceClimbsTheLadderAndStaysOnTheLastRung) {
    for (int p = 100; p <= 1000; p += 100)
        GlobalDataScript::GachaPrice().push_back(p);
    std::vector<int> paid;
    // Reading the price does not climb; only UpdateGachaPrice does. Ten rungs and 13 draws leave
    // three more draws at the last price, 1000.
    for (int draw = 0; draw < 13; ++draw) {
        paid.push_back(GlobalDataScript::GetNowGachaPrice());
        GlobalDataScript::UpdateGachaPrice();
    }
    EXPECT_EQ(paid, (std::vector<int>{100, 200, 300, 400, 500, 600, 700, 800, 900, 1000, 1000, 1000, 1000}));
}

TEST_F(GlobalDataScriptTest, SavedRungBeyondTheLadderIsPulledBackAndSaved) {
    Store().SetInt("GachaPriceIndex", 12);
    for (int p = 100; p <= 1000; p += 100)
        GlobalDataScript::GachaPrice().push_back(p);
    EXPECT_EQ(GlobalDataScript::GetNowGachaPrice(), 1000);
    // Index 12 is past the ten rungs, so reading the price pulls it back to 9, the last one, and
    // saves that.
    EXPECT_EQ(Store().GetInt("GachaPriceIndex"), 9);
    GlobalDataScript::UpdateGachaPrice();
    // The index may stand one past the end after a climb; it is the next price read that brings it
    // back into range.
    EXPECT_EQ(Store().GetInt("GachaPriceIndex"), 10) << "the climb itself has no bound";
}

TEST_F(GlobalDataScriptTest, EmptyLadderAnswersZeroWithoutDamagingTheSavedRung) {
    Store().SetInt("GachaPriceIndex", 3);
    // Pulling the index back to the last rung of an empty ladder would give -1, so an empty ladder
    // has to be answered before that step, leaving the saved 3 alone.
    EXPECT_EQ(GlobalDataScript::GetNowGachaPrice(), 0);
    EXPECT_EQ(Store().GetInt("GachaPriceIndex"), 3);
    EXPECT_TRUE(log_.Contains(engine::LogLevel::Error, "The gacha price ladder is empty; answering price 0"));
}

TEST_F(GlobalDataScriptTest, RandomStagePickCoversEveryStoredStageAndSavesIt) {
    GlobalDataScript::SetGameMaxLevel(5);
    std::set<int> seen;
    // With even odds, the chance that 500 picks miss a given stage is 0.8 to the power of 500, so
    // the full set expected below does not make the test flaky.
    for (int i = 0; i < 500; ++i) {
        const int picked = GlobalDataScript::RandamLevel();
        ASSERT_GE(picked, 1);
        ASSERT_LE(picked, 5);
        ASSERT_EQ(GlobalDataScript::StageNum(), picked);
        ASSERT_EQ(Store().GetInt("StageNum"), picked);
        seen.insert(picked);
    }
    EXPECT_EQ(seen, (std::set<int>{1, 2, 3, 4, 5}));
}

TEST_F(GlobalDataScriptTest, RandomStagePickWithNoOrOneStageIsOne) {
    // With 0 there is no stage to choose from, and the answer is still 1, the lowest stage number.
    for (int maxLevel : {0, 1}) {
        GlobalDataScript::SetGameMaxLevel(maxLevel);
        for (int i = 0; i < 20; ++i)
            EXPECT_EQ(GlobalDataScript::RandamLevel(), 1);
    }
}

TEST_F(GlobalDataScriptTest, MemoryOnlyValuesStartAgainOnANewRunAndSavedOnesStay) {
    GlobalDataScript::SetTempCoin(40);
    GlobalDataScript::SetGameMode(Mode::FAILED);
    GlobalDataScript::SetRewardFlg(true);
    GlobalDataScript::SetCoinCount(77);
    GlobalDataScript::SetTutorialFlg(1);
    // Clears the values in memory but not the store, as a new run would. Coins and the tutorial
    // flag then load again from their keys, while the others fall back to their defaults.
    GlobalDataScript::ResetStaticState();
    EXPECT_EQ(GlobalDataScript::TempCoin(), 0);
    EXPECT_EQ(GlobalDataScript::GameMode(), Mode::PLAY);
    EXPECT_FALSE(GlobalDataScript::RewardFlg());
    EXPECT_EQ(GlobalDataScript::CoinCount(), 77);
    EXPECT_EQ(GlobalDataScript::TutorialFlg(), 1);
}

}  // namespace
