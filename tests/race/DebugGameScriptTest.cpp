// The stored flight-feel values and their defaults.

#include "race/DebugGameScript.h"
#include "race/RaceComponents.h"
#include "services/ads/AdMobControllerScript.h"
#include "support/TestWorld.h"

namespace {

// Runs the debug tuning component in a bare test world and compares what it leaves in the store
// and log. The cases cover an empty store, one already holding the Exist marker, and the first
// played frame. Creating the component is enough to write the defaults, while the adverts switch
// needs a frame.
class DebugGameScriptTest : public testing_support::TestWorld {
protected:
    DebugGameScript* Create() { return World().CreateObject("ImgGameDebug")->Add<DebugGameScript>(); }
};

TEST_F(DebugGameScriptTest, FreshInstallWritesTheSevenDefaultsOnceAndLogsIt) {
    DebugGameScript* tuning = Create();
    EXPECT_EQ(log_.Count(engine::LogLevel::Info, "Create Debug Data"), 1);
    // The marker is stored as 0, so its presence counts and not its value; the fallback of -1
    // tells a stored 0 from a missing key.
    EXPECT_EQ(Store().GetInt("Exist", -1), 0);
    EXPECT_FLOAT_EQ(Store().GetFloat("FingerPlay", -1), 0);
    EXPECT_FLOAT_EQ(Store().GetFloat("PlayerSpeed"), 60);
    EXPECT_FLOAT_EQ(Store().GetFloat("AmountOfFingerX"), 10);
    EXPECT_FLOAT_EQ(Store().GetFloat("AmountOfFingerY"), 10);
    EXPECT_FLOAT_EQ(Store().GetFloat("UpAndDown"), -1);
    EXPECT_EQ(Store().GetInt("PlayerCameraView"), 1);
    EXPECT_EQ(Store().Keys().size(), 7u);
    EXPECT_FLOAT_EQ(tuning->GetPlayerSpeed(), 60);
    EXPECT_EQ(tuning->GetPlayerCameraViewType(), 1);

    // 75 differs from the default of 60, so a second round of defaults would show up here.
    Store().SetFloat("PlayerSpeed", 75);
    Create();  // a later start writes nothing
    EXPECT_EQ(log_.Count(engine::LogLevel::Info, "Create Debug Data"), 1);
    EXPECT_FLOAT_EQ(Store().GetFloat("PlayerSpeed"), 75);
    EXPECT_FLOAT_EQ(tuning->GetPlayerSpeed(), 75) << "getters read the store on every call";
}

TEST_F(DebugGameScriptTest, StoreWithTheMarkerButNoSpeedAnswersZero) {
    Store().SetInt("Exist", 0);
    DebugGameScript* tuning = Create();
    EXPECT_FLOAT_EQ(tuning->GetPlayerSpeed(), 0);
    EXPECT_FALSE(Store().HasKey("PlayerSpeed"));
    EXPECT_EQ(log_.Count(engine::LogLevel::Info, "Create Debug Data"), 0);
}

TEST_F(DebugGameScriptTest, TheFirstFrameSwitchesTheAdvertsDebugSkipOn) {
    auto* adverts = World().CreateObject("AdMob")->Add<Velmora::AdMobControllerScript>();
    // Cleared first, so the true read below can only come from the played frame.
    adverts->SetDebugSkip(false);
    DebugGameScript* tuning = Create();
    EXPECT_FALSE(tuning->GetInitFlg());
    Play(1);
    EXPECT_TRUE(tuning->GetInitFlg());
    EXPECT_TRUE(adverts->DebugSkip()) << "rewards are granted at once and interstitials skipped";
}

}  // namespace
