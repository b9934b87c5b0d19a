// Saved values of the wrong kind or outside their valid range: each is replaced by its default
// with a log line naming the save and the key, where the game state reads it; the good values load.

#include <climits>

#include "race/DebugGameScript.h"
#include "support/TestWorld.h"

using Velmora::GlobalDataScript;

namespace {

// Writes bad and good values into the store, makes the game read them afresh and checks both the
// value returned and the error logged. GlobalDataScript keeps what it has read in static state, so
// its tests call ResetStaticState between saving and reading. DebugGameScript's getters pick up a
// changed value without a reset. Two tables hold the single-value cases, and separate tests cover
// the gacha price, the selected skin, sums near the largest int and the camera view.
class SavedValueRangeTest : public testing_support::TestWorld {
protected:
    // Counts matching error lines instead of just finding one, so a fault reported twice fails a
    // test that expects 1.
    int ErrorsHolding(const std::string& text) const {
        return log_.CountHolding(engine::LogLevel::Error, text);
    }
    // Saves `value` under `key` with the store's setter for its kind.
    void Save(const std::string& key, const engine::PreferenceValue& value) {
        // The store's getters care about the kind a value was saved as, so a float must go in as a
        // float: 1.0f saved as an int would hide the wrong-kind case.
        std::visit(
            [&](const auto& v) {
                using T = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<T, int>)
                    Store().SetInt(key, v);
                else if constexpr (std::is_same_v<T, float>)
                    Store().SetFloat(key, v);
                else
                    Store().SetString(key, v);
            },
            value);
    }
};

struct SavedCase {
    const char* key;
    engine::PreferenceValue saved;
    // The getter under test, called after the reset so that it has to go back to the store.
    std::function<int()> read;
    int expected;
    const char* logged;  // empty: no line
};

TEST_F(SavedValueRangeTest, EachSavedValueIsCheckedAgainstItsOwnRange) {
    // Below the range gives the default and a log line. Above it, CoinCount and StarCount are
    // clamped silently (7 stars read as 3), while VibeSelect 9 falls back to 0 and is logged. The
    // kind counts as well as the value: GameProgress 1.0f is refused although it is whole.
    const SavedCase cases[] = {
        {"CoinCount", -1000000, GlobalDataScript::CoinCount, 0, "CoinCount -1000000 is outside 0 to"},
        {"CoinCount", 2.5f, GlobalDataScript::CoinCount, 0, "CoinCount should be a whole number"},
        {"CoinCount", std::string("lots"), GlobalDataScript::CoinCount, 0,
         "CoinCount should be a whole number"},
        {"CoinCount", INT_MAX, GlobalDataScript::CoinCount, 99999, ""},  // above: clamped, as always
        {"NowLevel", 0, GlobalDataScript::NowLevel, 1, "NowLevel 0 is outside 1 to"},
        {"NowLevel", INT_MIN, GlobalDataScript::NowLevel, 1, "NowLevel -2147483648 is outside 1 to"},
        {"StageNum", -3, GlobalDataScript::StageNum, 1, "StageNum -3 is outside 1 to"},
        {"StarCount", -1, GlobalDataScript::StarCount, 0, "StarCount -1 is outside 0 to"},
        {"StarCount", 7, GlobalDataScript::StarCount, 3, ""},
        {"GameProgress", -50, GlobalDataScript::GameProgress, 0, "GameProgress -50 is outside 0 to"},
        {"GameProgress", 1.0f, GlobalDataScript::GameProgress, 0, "GameProgress should be a whole number"},
        {"VibeSelect", 9, GlobalDataScript::VibeSelectFlg, 0, "VibeSelect 9 is outside 0 to 2"},
        {"VibeSelect", 2, GlobalDataScript::VibeSelectFlg, 2, ""},
        {"TutorialFlg", std::string("x"), GlobalDataScript::TutorialFlg, 0,
         "TutorialFlg should be a whole number"},
    };
    for (const SavedCase& c : cases) {
        SCOPED_TRACE(c.key);
        Store().DeleteAll();
        // Written before the case's own value, so a case for CoinCount or NowLevel overwrites its
        // neighbour and not the other way round.
        Store().SetInt("CoinCount", 700);  // a good neighbour, unless the case replaces it
        Store().SetInt("NowLevel", 4);
        Save(c.key, c.saved);
        // Drops the values held in memory; without this the getter could answer from the previous
        // case.
        GlobalDataScript::ResetStaticState();
        log_.Clear();
        EXPECT_EQ(c.read(), c.expected);
        // Tests the first character, which is the terminating zero for an empty text, so those
        // cases expect no log line at all.
        if (*c.logged) {
            EXPECT_EQ(ErrorsHolding(c.logged), 1);
            EXPECT_EQ(ErrorsHolding("the preferences in memory: "), 1) << "the line names where the save is";
        } else {
            EXPECT_TRUE(log_.Lines().empty());
        }
        // One bad value must not spoil the others. The check is skipped where the case itself
        // replaced this key.
        if (std::string(c.key) != "CoinCount") {
            EXPECT_EQ(GlobalDataScript::CoinCount(), 700);
        }
        if (std::string(c.key) != "NowLevel") {
            EXPECT_EQ(GlobalDataScript::NowLevel(), 4);
        }
    }
}

TEST_F(SavedValueRangeTest, ANegativeGachaRungAndAWrongKindSkinReadAsTheirDefaults) {
    Store().SetInt("GachaPriceIndex", -40);
    // A number under a key that should hold text, the reverse of the wrong-kind cases in the
    // table.
    Store().SetInt("SelectObj", 17);
    GlobalDataScript::ResetStaticState();
    GlobalDataScript::GachaPrice() = {100, 200, 300};
    // Rung -40 is read as 0, which picks the first of the three prices, 100.
    EXPECT_EQ(GlobalDataScript::GetNowGachaPrice(), 100);
    EXPECT_EQ(GlobalDataScript::SelectItemKeyName(), "ItemObj1");
    EXPECT_EQ(ErrorsHolding("GachaPriceIndex -40 is outside 0 to"), 1);
    EXPECT_EQ(ErrorsHolding("SelectObj should be a text; using ItemObj1"), 1);
}

TEST_F(SavedValueRangeTest, SumsOnSavedValuesSaturateInsteadOfOverflowing) {
    Store().SetInt("NowLevel", INT_MAX);
    Store().SetInt("GachaPriceIndex", INT_MAX);
    GlobalDataScript::ResetStaticState();
    GlobalDataScript::SetTempCoin(INT_MAX);
    GlobalDataScript::SetTempStar(INT_MAX);
    GlobalDataScript::SetGameUpProgress(INT_MAX);
    // 90000 plus the INT_MAX waiting in the temporary coins would overflow an int, so the addition
    // has to stop at the limit of 99999.
    GlobalDataScript::SetCoinCount(90000);
    GlobalDataScript::ClearStage();
    EXPECT_EQ(GlobalDataScript::CoinCount(), 99999);
    EXPECT_EQ(GlobalDataScript::StarCount(), 3);
    EXPECT_EQ(GlobalDataScript::GameProgress(), 100);
    EXPECT_EQ(GlobalDataScript::NowLevel(), INT_MAX);
    // No StageNum was saved here, yet after ClearStage it stands at INT_MAX, the same as the
    // level.
    EXPECT_EQ(GlobalDataScript::StageNum(), INT_MAX);
    // Moving up from rung INT_MAX must save that same rung again, not wrap round to a negative
    // one.
    GlobalDataScript::UpdateGachaPrice();
    EXPECT_EQ(Store().GetInt("GachaPriceIndex"), INT_MAX);
}

// Has no getter field, unlike SavedCase: these getters belong to a DebugGameScript object made
// anew for each case, so the loop picks one by key.
struct TuningCase {
    const char* key;
    engine::PreferenceValue saved;
    float expected;
    const char* logged;
};

TEST_F(SavedValueRangeTest, TuningValuesOutsideTheirRangeReadAsTheirDefaults) {
    // The int 60 equals the default, so only the log line shows that it was refused. UpAndDown 0.5
    // lies between -1 and 1 but is refused too, as just those two values are valid. Very large
    // numbers are matched by their first digit, because the rest of the printed number is long.
    const TuningCase cases[] = {
        {"PlayerSpeed", 0.0f, 60.0f, "PlayerSpeed 0.000000 is outside 1.000000 to 1000.000000"},
        {"PlayerSpeed", 3e38f, 60.0f, "PlayerSpeed 3"},
        {"PlayerSpeed", -60.0f, 60.0f, "PlayerSpeed -60"},
        {"PlayerSpeed", 60, 60.0f, "PlayerSpeed should be a number"},
        {"PlayerSpeed", 75.0f, 75.0f, ""},
        {"FingerPlay", -1.0f, 0.0f, "FingerPlay -1"},
        {"AmountOfFingerX", 1e30f, 10.0f, "AmountOfFingerX 1"},
        {"AmountOfFingerY", std::string("10"), 10.0f, "AmountOfFingerY should be a number"},
        {"UpAndDown", 0.5f, -1.0f, "UpAndDown should be -1 or 1"},
        {"UpAndDown", 1.0f, 1.0f, ""},
    };
    for (const TuningCase& c : cases) {
        SCOPED_TRACE(c.key);
        Store().DeleteAll();
        World().CreateObject("ImgGameDebug")->Add<DebugGameScript>();  // writes the defaults
        DebugGameScript* tuning = World().FindByName("ImgGameDebug")->Get<DebugGameScript>();
        // Must come after the component is added, since adding it writes the defaults and would
        // overwrite the case's value.
        Save(c.key, c.saved);
        log_.Clear();
        const std::string key = c.key;
        // Any key not named here ends at GetUpAndDown, so a case with a new key needs a branch of
        // its own.
        const float read = key == "PlayerSpeed"       ? tuning->GetPlayerSpeed()
                           : key == "FingerPlay"      ? tuning->GetFingerPlay()
                           : key == "AmountOfFingerX" ? tuning->GetAmountOfFingerX()
                           : key == "AmountOfFingerY" ? tuning->GetAmountOfFingerY()
                                                      : tuning->GetUpAndDown();
        EXPECT_FLOAT_EQ(read, c.expected);
        if (*c.logged) {
            EXPECT_EQ(ErrorsHolding(c.logged), 1);
        } else {
            EXPECT_TRUE(log_.Lines().empty());
        }
        // The old object has to be gone before the next turn, which creates another with the same
        // name and then looks it up by that name.
        World().Remove(World().FindByName("ImgGameDebug"));
        Play(1);
    }
}

TEST_F(SavedValueRangeTest, ACameraViewOfTheWrongKindReadsAsTheBackView) {
    DebugGameScript* tuning = World().CreateObject("ImgGameDebug")->Add<DebugGameScript>();
    // 2.0f equals a valid view, but it is a float, so the getter falls back to 1.
    Store().SetFloat("PlayerCameraView", 2.0f);
    EXPECT_EQ(tuning->GetPlayerCameraViewType(), 1);
    Store().SetString("PlayerCameraView", "fps");
    EXPECT_EQ(tuning->GetPlayerCameraViewType(), 1);
    // Two bad reads, one of the float and one of the text, leave one line each.
    EXPECT_EQ(ErrorsHolding("PlayerCameraView should be a whole number; using 1"), 2);
    // View 2 differs from the default, so reading it back proves that a good value gets through
    // after two bad ones.
    Store().SetInt("PlayerCameraView", 2);
    EXPECT_EQ(tuning->GetPlayerCameraViewType(), 2);
}

}  // namespace
