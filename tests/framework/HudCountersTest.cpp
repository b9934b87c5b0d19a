// The head-up counters: coins (with the fly-in's TmpNum), level, progress count-up with its
// present-box fill, and the three stars.

#include <algorithm>
#include <string>
#include <vector>

#include "engine/ui/ImageWidget.h"
#include "engine/ui/TextWidget.h"
#include "framework/FrameworkComponents.h"
#include "framework/UICoinScript.h"
#include "framework/UIProgressScript.h"
#include "support/TestWorld.h"

using engine::SceneObject;
using Velmora::GlobalDataScript;

namespace {

// Drives the counters the way the game does: a test writes the stored numbers through
// GlobalDataScript's static setters, plays frames, and reads back what the widgets show. The
// scripts pick up changed numbers by themselves, so a change is followed by at least one frame
// before the display is read. The progress tests also depend on frame counts, at 60 frames to the
// second.
class HudCountersTest : public testing_support::TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        // The component types must be registered before a template is instantiated, as the
        // template names them only by text.
        engine::RegisterEngineComponents();
        Velmora::RegisterFrameworkComponents();
        // The present box starts with a fill of 0, so any other fill read later was set by the
        // progress script.
        engine::Resources::AddTemplateText("Fixture/Hud", R"({"name": "Canvas", "children": [
            {"name": "TxtCoin", "components": [ {"type": "TextWidget"}, {"type": "UICoinScript"} ]},
            {"name": "TxtLevel", "components": [ {"type": "TextWidget"}, {"type": "UILevelScript"} ]},
            {"name": "TxtProgress", "components": [ {"type": "TextWidget"},
                {"type": "UIProgressScript", "ColorPresentBox": {"ref": "ImgColorPresentBox"}} ]},
            {"name": "ImgColorPresentBox", "components": [ {"type": "ImageWidget", "FillAmount": 0} ]},
            {"name": "Stars", "components": [ {"type": "UIStarScript"} ], "children": [
                {"name": "ImgStar1", "components": [ {"type": "ImageWidget"} ]},
                {"name": "ImgStar2", "components": [ {"type": "ImageWidget"} ]},
                {"name": "ImgStar3", "components": [ {"type": "ImageWidget"} ]} ]} ]})");
    }
    // The one frame lets the scripts write their first values. For a count-up it is also the frame
    // that shows the starting number.
    void Build() {
        hud_ = World().Instantiate("Fixture/Hud");
        Play(1);
    }
    std::string Text(const char* name) const {
        return hud_->FindChild(name)->Get<engine::TextWidget>()->Text();
    }
    float Fill() const {
        return hud_->FindChild("ImgColorPresentBox")->Get<engine::ImageWidget>()->FillAmount();
    }
    Velmora::UICoinScript* Coins() const { return hud_->FindChild("TxtCoin")->Get<Velmora::UICoinScript>(); }
    Velmora::UIProgressScript* Progress() const {
        return hud_->FindChild("TxtProgress")->Get<Velmora::UIProgressScript>();
    }
    std::vector<bool> StarsFilled() const {
        std::vector<bool> filled;
        for (const char* name : {"Stars/ImgStar1", "Stars/ImgStar2", "Stars/ImgStar3"}) {
            const std::string& picture = hud_->FindChild(name)->Get<engine::ImageWidget>()->Picture();
            // Without this check a star with no picture, or a wrong one, would pass as an empty
            // star. It is an EXPECT because gtest's ASSERT macros cannot be used in a function
            // that returns a value.
            EXPECT_TRUE(picture == GlobalDataScript::RESOURCE_STAR_TRUE ||
                        picture == GlobalDataScript::RESOURCE_STAR_FALSE)
                << name << " shows " << picture;
            filled.push_back(picture == GlobalDataScript::RESOURCE_STAR_TRUE);
        }
        return filled;
    }

    SceneObject* hud_ = nullptr;
};

TEST_F(HudCountersTest, TheCoinCounterShowsThePurseAndTheLevelsCoinsUnlessTmpNumIsSet) {
    GlobalDataScript::SetCoinCount(250);
    GlobalDataScript::SetTempCoin(30);
    Build();
    EXPECT_EQ(Text("TxtCoin"), "280");
    EXPECT_EQ(Coins()->TmpNum, 0);

    // 260 differs from the stored sum, which is 280 both before (250 + 30) and after (280 + 0), so
    // the label can only have it from TmpNum.
    Coins()->TmpNum = 260;  // a fly-in counting up
    GlobalDataScript::SetCoinCount(280);
    GlobalDataScript::SetTempCoin(0);
    Play(1);
    EXPECT_EQ(Text("TxtCoin"), "260") << "TmpNum wins even though the stored total changed";
    Coins()->TmpNum = 0;
    Play(1);
    EXPECT_EQ(Text("TxtCoin"), "280") << "back to the purse plus the level's coins";
    GlobalDataScript::SetTempCoin(7);
    Play(1);
    EXPECT_EQ(Text("TxtCoin"), "287");
}

TEST_F(HudCountersTest, TheLevelLabelFollowsTheLevelCounter) {
    GlobalDataScript::SetNowLevel(12);
    Build();
    EXPECT_EQ(Text("TxtLevel"), "12");
    GlobalDataScript::SetNowLevel(13);
    Play(1);
    EXPECT_EQ(Text("TxtLevel"), "13");
}

TEST_F(HudCountersTest, ProgressCountsUpToWhatTheLevelAddsWithinOneSecondAndFillsTheBox) {
    GlobalDataScript::SetGameProgress(95);
    GlobalDataScript::SetGameUpProgress(5);
    Build();
    // Entry 0 is the text after Build's frame, so an entry's index is the number of frames played
    // since then.
    std::vector<int> shown{std::stoi(Text("TxtProgress"))};
    for (int frame = 0; frame < 80; ++frame) {
        Play(1);
        shown.push_back(std::stoi(Text("TxtProgress")));
        // Index 29 is the 30th frame after Build's: 95 + 5 * 0.5 = 97.5, shown as 97. The fill
        // follows the shown whole number, 0.97 * 0.93 + 0.05 = 0.9521.
        if (frame == 29) {  // half a second after the first frame
            EXPECT_EQ(Text("TxtProgress"), "97");
            EXPECT_NEAR(Fill(), 0.97f * 0.93f + 0.05f, 1e-5);
        }
    }
    EXPECT_EQ(shown.front(), 95);
    EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end()));
    for (int v = 95; v <= 100; ++v)
        EXPECT_NE(std::find(shown.begin(), shown.end(), v), shown.end()) << v << " is shown on the way";
    EXPECT_EQ(shown.back(), 100);
    EXPECT_FALSE(Progress()->GetAnimFlg()) << "the count-up has ended";
    // A progress of 100 gives 0.93 + 0.05, so the box is not quite full even then.
    EXPECT_NEAR(Fill(), 0.98f, 1e-5);
    const int at100 = static_cast<int>(std::find(shown.begin(), shown.end(), 100) - shown.begin());
    // One frame of slack, because summed float frame times may reach a full second a frame early
    // or late.
    EXPECT_NEAR(at100, 60, 1) << "reached after one second";
}

// The expected fill is (progress + up) / 100 * 0.93 + 0.05, and at most 1. For 40 and 5 that is
// 0.4185 + 0.05 = 0.4685; for 100 and 5 it would be 1.0265, so 1 is shown.
struct FillCase {
    int progress;
    int up;
    float fill;
};

TEST_F(HudCountersTest, TheFinalFillRunsFromFivePercentToFullAndBeyondShowsFull) {
    const FillCase cases[] = {
        {0, 0, 0.05f}, {0, 5, 0.0965f}, {40, 5, 0.4685f}, {95, 5, 0.98f}, {100, 5, 1.0f}};
    for (const FillCase& c : cases) {
        SCOPED_TRACE(c.progress);
        GlobalDataScript::SetGameProgress(c.progress);
        GlobalDataScript::SetGameUpProgress(c.up);
        Build();
        // Ten frames more than the count-up's 60, so the fill read is the final one.
        Play(70);
        EXPECT_EQ(Text("TxtProgress"), std::to_string(c.progress + c.up));
        EXPECT_NEAR(Fill(), c.fill, 1e-5);
        // Build overwrites hud_, so the old display has to be removed while the pointer still
        // leads to it.
        World().Remove(hud_);
        Play(1);
    }
}

TEST_F(HudCountersTest, ShowingTheProgressAgainStartsTheCountUpOver) {
    GlobalDataScript::SetGameProgress(50);
    GlobalDataScript::SetGameUpProgress(10);
    Build();
    Play(70);
    ASSERT_EQ(Text("TxtProgress"), "60");
    SceneObject* progress = hud_->FindChild("TxtProgress");
    progress->SetActive(false);
    Play(30);
    progress->SetActive(true);
    // Showing the object sets the flag at once, before a frame has run; the label follows in the
    // next frame.
    EXPECT_TRUE(Progress()->GetAnimFlg());
    Play(1);
    EXPECT_EQ(Text("TxtProgress"), "50") << "from the stored progress again";
    Play(30);
    // Half of the 10 to add after half a second. The 30 frames spent hidden do not count towards
    // it.
    EXPECT_EQ(Text("TxtProgress"), "55");
    Play(40);
    EXPECT_EQ(Text("TxtProgress"), "60");
}

TEST_F(HudCountersTest, ALevelBankedUnderTheDisplayCountsUpFromTheNewProgress) {
    // NEXT banks the level and the next stage loads in the same scene: the display stays shown.
    GlobalDataScript::SetGameProgress(0);
    GlobalDataScript::SetGameUpProgress(5);
    Build();
    Play(70);
    ASSERT_EQ(Text("TxtProgress"), "5");
    // Only the stored progress changes; the level still adds 5, so the new target is 5 + 5 = 10.
    GlobalDataScript::SetGameProgress(5);
    Play(1);
    // The label cannot show the restart, as the old end (0 + 5) and the new start are both 5. The
    // flag can.
    EXPECT_TRUE(Progress()->GetAnimFlg()) << "the count-up runs again";
    EXPECT_EQ(Text("TxtProgress"), "5") << "from the new stored progress";
    Play(70);
    EXPECT_EQ(Text("TxtProgress"), "10");
    EXPECT_NEAR(Fill(), 0.10f * 0.93f + 0.05f, 1e-5);
    // A further 70 frames would reveal a count-up that keeps starting over after reaching its
    // target.
    Play(70);
    EXPECT_EQ(Text("TxtProgress"), "10") << "and stops there while the progress stays";
    EXPECT_FALSE(Progress()->GetAnimFlg());
}

// Star n is filled when banked plus picked is at least n. So 2 + 1 fills all three, 3 + 2 fills no
// more than that, and -1 fills none.
struct StarCase {
    int banked;
    int picked;
    std::vector<bool> filled;
};

TEST_F(HudCountersTest, StarsFillByTheBankedAndThePickedUpStars) {
    const StarCase cases[] = {
        {0, 0, {false, false, false}}, {-1, 0, {false, false, false}}, {1, 0, {true, false, false}},
        {0, 2, {true, true, false}},   {2, 1, {true, true, true}},     {3, 2, {true, true, true}},
    };
    // Built once for all cases, so each frame has to repaint the same three pictures from the new
    // counts.
    Build();
    for (const StarCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.banked) + " + " + std::to_string(c.picked));
        GlobalDataScript::SetStarCount(c.banked);
        GlobalDataScript::SetTempStar(c.picked);
        Play(1);
        EXPECT_EQ(StarsFilled(), c.filled);
    }
}

TEST_F(HudCountersTest, AMissingLabelOrPictureIsReportedOnce) {
    engine::Resources::AddTemplateText("Fixture/BareHud", R"({"name": "Canvas", "children": [
        {"name": "TxtCoin", "components": [ {"type": "UICoinScript"} ]},
        {"name": "Stars", "components": [ {"type": "UIStarScript"} ], "children": [
            {"name": "ImgStar1", "components": [ {"type": "ImageWidget"} ]} ]} ]})");
    World().Instantiate("Fixture/BareHud");
    // Several frames, so that a script reporting the same lack in each of them would be counted
    // more than once.
    Play(3);
    EXPECT_EQ(log_.Count(engine::LogLevel::Error, "Canvas/TxtCoin: the coin counter has no text label"), 1);
    // ImgStar3 is absent from the template as well, but only the message about ImgStar2 is counted
    // here.
    EXPECT_EQ(log_.Count(engine::LogLevel::Error, "Canvas/Stars: the star counter has no picture ImgStar2"),
              1);
}

}  // namespace
