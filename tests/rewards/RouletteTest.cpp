// The star roulette on its real scene: the fields under the arrow, the speed law through every
// mode, the payouts (coins through the fly-in, a skin at once), one more spin, and the layout that
// survives quitting in the middle of a spin.

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "RewardSceneFixture.h"
#include "engine/ui/ImageWidget.h"
#include "engine/ui/TextWidget.h"
#include "framework/CoinGetAnimScript.h"
#include "rewards/RouletteControlScript.h"
#include "rewards/RouletteItemScript.h"

using Velmora::CoinGetAnimScript;
using Velmora::GlobalDataScript;
using Velmora::RouletteControlScript;
using Mode = RouletteControlScript::ROULETTE_MODE;

namespace {

// Runs the star roulette in a headless session and follows it through its modes: START, SPEED_UP,
// SPEED_MAX, then after the stop button SPEED_DOWN, SPEED_DOWN_2 and STOP. StartRoulette loads the
// scene with three stars, and SpinAndStop takes one spin to its rest. SaveLayout fixes the wheel
// beforehand, often with six equal fields, so the prize does not depend on where the arrow stops.
// After the payout an advert's reward leads from ONE_MORE back to START. FieldAt is checked by
// itself, without a scene.
constexpr float kFrame = 1.0f / 60.0f;

// The field boundaries: strictly "greater than" each bound, field 0 wrapping through 0.
struct FieldCase {
    float degrees;
    int field;
};

TEST(RouletteFieldTest, EachBoundaryBelongsToTheFieldBelowIt) {
    // Fields are 60 degrees wide and centred on multiples of 60: field 1 runs from just above 30
    // up to and including 90. Field 0 takes what lies above 330 together with 0 to 30.
    const FieldCase cases[] = {{0.0f, 0},    {15.0f, 0},  {30.0f, 0},   {30.01f, 1},
                               {89.99f, 1},  {90.0f, 1},  {90.01f, 2},  {150.0f, 2},
                               {150.01f, 3}, {210.0f, 3}, {210.01f, 4}, {270.0f, 4},
                               {270.01f, 5}, {330.0f, 5}, {330.01f, 0}, {359.99f, 0}};
    for (const FieldCase& c : cases)
        EXPECT_EQ(RouletteControlScript::FieldAt(c.degrees), c.field) << "arrow at " << c.degrees;
}

// roulette_ points into the running scene. It has to be looked up again after each Quit or scene
// change, which StartRoulette does.
class RouletteTest : public rewards_test::RewardSceneFixture {
protected:
    void StartRoulette(uint64_t seed = 7) {
        Start(GlobalDataScript::SCENE_STAR_ROULETTE, seed);
        // Set after the session exists but before its first frame, so the screen opens with the
        // stars that pay for a spin.
        GlobalDataScript::SetStarCount(3);
        Play(1);
        roulette_ = Find<RouletteControlScript>();
        ASSERT_NE(roulette_, nullptr);
    }
    // A saved wheel, as a spin quit in the middle leaves it.
    void SaveLayout(const std::array<int, 6>& values) {
        // The presence of this key marks a saved wheel; without it the position keys are not used.
        // In the values, 0 stands for a skin field and a positive number for that many coins.
        SetSaved(RouletteControlScript::SAVE_ROULETTE_STATUS, 0);
        for (int i = 0; i < 6; ++i)
            SetSaved(RouletteControlScript::SAVE_ROULETTE_POSITION + std::to_string(i), values[i]);
    }
    bool Shown(const char* path) {
        engine::SceneObject* object = World().FindByPathIncludingHidden(path);
        return object && object->ActiveInHierarchy();
    }
    // Plays to full speed, presses stop and plays until the wheel has stopped.
    void SpinAndStop(int framesAtFullSpeed = 10) {
        // Needs a wheel that is starting or speeding up. One second of START and two of SPEED_UP
        // are about 180 frames, so 400 leaves ample room.
        ASSERT_TRUE(PlayUntil([&] { return roulette_->GetRouletteMode() == Mode::SPEED_MAX; }, 400));
        Play(framesAtFullSpeed);
        roulette_->PointerUpStop();
        // The two slowing modes take about 240 frames. The helper returns on the frame that
        // reaches STOP, so a coin prize is still on its way to the purse.
        ASSERT_TRUE(PlayUntil([&] { return roulette_->GetRouletteMode() == Mode::STOP; }, 400));
    }
    // The fly-in sits on the same scene object as the roulette script.
    CoinGetAnimScript* FlyIn() { return roulette_->Object()->Get<CoinGetAnimScript>(); }

    RouletteControlScript* roulette_ = nullptr;
};

TEST_F(RouletteTest, TheArrowHighlightsEachFieldAsItEntersIt) {
    StartRoulette();
    // The highlight follows a change of field, so at the start, before the arrow has moved, no
    // field is framed.
    for (int i = 0; i < 6; ++i)
        EXPECT_FALSE(Shown(("Canvas/Roulette/Wheel/Field" + std::to_string(i) + "/ImgFrame").c_str()))
            << "field 0 under the arrow at the start is not highlighted";
    const FieldCase moves[] = {{330.0f, 5}, {330.5f, 0}, {30.0f, 0}, {30.01f, 1}, {200.0f, 3}};
    for (const FieldCase& move : moves) {
        // Places the arrow and updates the selection by hand, with no frame played between, so the
        // wheel's own turning cannot shift the angle.
        roulette_->SetArrowAngle(move.degrees);
        roulette_->UpdateSelectItem();
        EXPECT_EQ(roulette_->GetSelectIndex(), move.field) << "arrow at " << move.degrees;
        for (int i = 0; i < 6; ++i) {
            EXPECT_EQ(Shown(("Canvas/Roulette/Wheel/Field" + std::to_string(i) + "/ImgFrame").c_str()),
                      i == move.field)
                << "only the field under the arrow at " << move.degrees << " is framed";
        }
    }
    // -30 + 360 = 330, which by the boundary rule still belongs to field 5.
    roulette_->SetArrowAngle(-30.0f);
    EXPECT_FLOAT_EQ(roulette_->ArrowAngle(), 330.0f) << "the angle is kept wrapped into [0, 360)";
    // The engine's angle is wrapped before comparing, so -30 and 330 count as the same direction.
    EXPECT_NEAR(
        engine::WrapDegrees360(World().FindByPath("Canvas/Roulette/Wheel/ImgArrow")->LocalEulerAngles().z),
        330.0f, 1e-3f)
        << "and the arrow is turned there";
}

// One record per frame: the mode after the frame and the turn it applied.
struct FrameRecord {
    Mode mode;
    float turn;
    bool stopShown;
    bool captionShown;
};

TEST_F(RouletteTest, TheSpeedLawRunsThroughEveryModeWithOneFrameHandovers) {
    StartRoulette();
    std::vector<FrameRecord> frames;
    // Plays one frame and notes the state after it, so index k in the list is the k-th frame after
    // StartRoulette's own.
    auto record = [&] {
        Play(1);
        frames.push_back({roulette_->GetRouletteMode(), roulette_->GetRotateSpeed(),
                          Shown("Canvas/Roulette/ImgStopBtn"), Shown("Canvas/Roulette/TxtRouletteStart")});
    };
    // Checks for an empty list before calling back(), and gives up after ten seconds if full speed
    // is never reached.
    while (frames.size() < 600 && (frames.empty() || frames.back().mode != Mode::SPEED_MAX))
        record();
    // Half a second at full speed, to show that the wheel neither slows nor speeds up until the
    // button is released.
    for (int i = 0; i < 30; ++i)
        record();
    roulette_->PointerUpStop();
    EXPECT_FALSE(Shown("Canvas/Roulette/ImgStopBtn")) << "the stop button hides when released";
    // Index of the first frame played after the release, where the slowing phase begins.
    const size_t stopAt = frames.size();
    while (frames.size() < 1600 && frames.back().mode != Mode::STOP)
        record();
    // The loops below have no bound of their own. They end because the last record is STOP, so
    // this has to hold before they run.
    ASSERT_EQ(frames.back().mode, Mode::STOP);

    // START: a second of caption and no turn (the first frame ran before the records).
    size_t i = 0;
    for (; frames[i].mode == Mode::START; ++i) {
        EXPECT_EQ(frames[i].turn, 0.0f);
        EXPECT_TRUE(frames[i].captionShown);
    }
    // The added one is the frame StartRoulette played before recording began.
    EXPECT_NEAR(static_cast<float>(i + 1), 60.0f, 1.5f) << "START lasts one second";
    EXPECT_FALSE(frames[i].captionShown);
    EXPECT_EQ(frames[i].turn, 0.0f) << "the frame that leaves START turns nothing";
    // Skips the handover frame, so that the time of the next phase starts at one frame and not at
    // zero.
    ++i;
    // SPEED_UP: -1000 t / 2 degrees per second, t counted from the frame after the handover.
    const size_t upStart = i;
    for (; frames[i].mode == Mode::SPEED_UP; ++i) {
        const float t = (i - upStart + 1) * kFrame;
        // At one second this gives -500 degrees per second, at two -1000. The speed changes by 500
        // / 60 = 8.3 in a frame, so a tolerance of 9 forgives a shift of one frame.
        EXPECT_NEAR(frames[i].turn / kFrame, -1000.0f * t / 2.0f, 9.0f) << "speeding up, frame " << i;
        EXPECT_FALSE(frames[i].stopShown) << "no stop button before two seconds of speeding up";
    }
    EXPECT_NEAR(static_cast<float>(i - upStart), 120.0f, 1.5f) << "two seconds of speeding up";
    // About 16.7 degrees in one frame.
    EXPECT_NEAR(frames[i].turn, -1000.0f * kFrame, 1e-3f) << "the handover frame turns at full speed";
    EXPECT_TRUE(frames[i].stopShown) << "the stop button appears with full speed";
    for (size_t k = i; k < stopAt; ++k) {
        EXPECT_EQ(frames[k].mode, Mode::SPEED_MAX);
        EXPECT_NEAR(frames[k].turn, -1000.0f * kFrame, 1e-3f);
    }
    // SPEED_DOWN: -1000 (1 - t / 2) - 50, then one frame at -50.
    i = stopAt;
    for (; frames[i].mode == Mode::SPEED_DOWN; ++i) {
        const float t = (i - stopAt + 1) * kFrame;
        // Falls from nearly -1050 at the start to -50 after two seconds, so it meets the crawl
        // speed of the next mode without a jump. The tolerance again covers one frame of change.
        EXPECT_NEAR(frames[i].turn / kFrame, -1000.0f * (1.0f - t / 2.0f) - 50.0f, 9.0f)
            << "slowing, frame " << i;
    }
    EXPECT_NEAR(static_cast<float>(i - stopAt), 120.0f, 1.5f);
    EXPECT_EQ(frames[i].mode, Mode::SPEED_DOWN_2);
    EXPECT_NEAR(frames[i].turn, -50.0f * kFrame, 1e-4f) << "the handover frame crawls at -50";
    // Steps over the frame at constant -50 and remembers where the final braking starts.
    const size_t crawlStart = ++i;
    for (; frames[i].mode == Mode::SPEED_DOWN_2; ++i) {
        const float t = (i - crawlStart + 1) * kFrame;
        // Here the speed changes by only 25 / 60 = 0.42 in a frame, hence the much tighter
        // tolerance.
        EXPECT_NEAR(frames[i].turn / kFrame, -50.0f * (1.0f - t / 2.0f), 0.5f);
    }
    EXPECT_EQ(frames[i].mode, Mode::STOP);
    EXPECT_EQ(frames[i].turn, 0.0f) << "the last frame turns nothing";
    // About 1150 degrees from the stop to the rest: the stop moment alone decides the prize.
    float afterStop = 0.0f;
    for (size_t k = stopAt; k < frames.size(); ++k)
        afterStop += frames[k].turn;
    // The averages give the sum: 550 degrees per second for two seconds make 1100, then 25 for two
    // seconds make 50. The tolerance is about one and a half frames at full speed.
    EXPECT_NEAR(afterStop, -1150.0f, 25.0f);
}

TEST_F(RouletteTest, TheScenesButtonsReachTheRoulette) {
    StartRoulette();
    ASSERT_TRUE(PlayUntil([&] { return roulette_->GetRouletteMode() == Mode::SPEED_MAX; }, 400));
    // Tap plays two frames, finger down and finger up, so the mode can be read straight
    // afterwards.
    ASSERT_TRUE(Tap("Canvas/Roulette/ImgStopBtn"));
    EXPECT_EQ(roulette_->GetRouletteMode(), Mode::SPEED_DOWN);
    // The wait covers both slowing modes and the coins' fly-in, after which the button appears.
    ASSERT_TRUE(PlayUntil([&] { return Shown("Canvas/Roulette/ImgOnemoreBtn"); }, 1200));
    ASSERT_TRUE(Tap("Canvas/Roulette/ImgOnemoreBtn"));
    EXPECT_EQ(roulette_->GetRouletteMode(), Mode::ONE_MORE);
    EXPECT_EQ(GlobalDataScript::RewardID(), GlobalDataScript::E_REWARD_ID::STAR_ROULETTE);
}

TEST_F(RouletteTest, ACoinPrizeReachesThePurseWhenTheFlyInEnds) {
    // Six equal fields: wherever the arrow stops, the prize is 200 coins, and 50 + 200 = 250.
    SaveLayout({200, 200, 200, 200, 200, 200});
    SetSaved("CoinCount", 50);
    StartRoulette();
    SpinAndStop();
    EXPECT_TRUE(Shown("Canvas/Roulette/ImgSelectItem"));
    EXPECT_TRUE(Shown("Canvas/Roulette/Effect"));
    EXPECT_EQ(
        World().FindByPath("Canvas/Roulette/ImgSelectItem/TxtSelectNum")->Get<engine::TextWidget>()->Text(),
        "x200");
    EXPECT_EQ(World().FindByPath("Canvas/Roulette/ImgSelectItem")->Get<engine::ImageWidget>()->Picture(),
              GlobalDataScript::RESOURCE_ROULETTE_COIN);
    ASSERT_NE(FlyIn(), nullptr);
    EXPECT_NE(FlyIn()->AnimMode, CoinGetAnimScript::E_ANIM_MODE::IDLE) << "the coins fly in";
    EXPECT_EQ(GlobalDataScript::CoinCount(), 50) << "the purse waits for the fly-in";
    // The way back stays closed until the coins have been added to the purse.
    EXPECT_FALSE(Shown("Canvas/Roulette/ImgBackBtn"));
    ASSERT_TRUE(PlayUntil([&] { return Shown("Canvas/Roulette/ImgBackBtn"); }, 600));
    EXPECT_EQ(GlobalDataScript::CoinCount(), 250);
    EXPECT_EQ(GlobalDataScript::StarCount(), 0) << "the stars are spent";
    EXPECT_EQ(FlyIn()->AnimMode, CoinGetAnimScript::E_ANIM_MODE::IDLE);
    EXPECT_TRUE(Shown("Canvas/Roulette/ImgOnemoreBtn"));
    EXPECT_TRUE(Shown("Canvas/Roulette/TxtNoThanks"));
    EXPECT_FALSE(Store().HasKey(RouletteControlScript::SAVE_ROULETTE_STATUS)) << "the layout is dropped";
    // Two more seconds on the finished screen, so that a second payout would show.
    Play(120);
    EXPECT_EQ(GlobalDataScript::CoinCount(), 250) << "paid once";
}

TEST_F(RouletteTest, ASkinPrizeIsOwnedAtOnceAndTheFieldAsksAgainAfterARestart) {
    // Six skin fields, so the stop is certain to win a skin.
    SaveLayout({0, 0, 0, 0, 0, 0});
    StartRoulette();
    for (int i = 0; i < 6; ++i) {
        ASSERT_NE(roulette_->Item(i)->ItemObj, nullptr);
        EXPECT_EQ(roulette_->Item(i)->ItemObj->KeyName(), "ItemObj2") << "the first skin not owned";
        EXPECT_EQ(roulette_->Item(i)->GetNum(), 1);
    }
    SpinAndStop();
    EXPECT_EQ(World().FindByPath("Canvas/Roulette/ImgSelectItem")->Get<engine::ImageWidget>()->Picture(),
              "Icon/Player_2");
    // Checked with no further frame played after STOP, unlike the coin prize, which has to wait.
    EXPECT_TRUE(Shown("Canvas/Roulette/ImgBackBtn")) << "a skin is paid without a fly-in";
    EXPECT_EQ(GlobalDataScript::ItemObjList()[1]->GetFlg(), 1);
    EXPECT_EQ(Store().GetInt("ItemObj2"), 1);
    EXPECT_EQ(GlobalDataScript::StarCount(), 0);
    EXPECT_EQ(GlobalDataScript::CoinCount(), 0);
}

TEST_F(RouletteTest, OneMoreSpinTurnsTheWonFieldIntoABlankCoinFieldAndSavesIt) {
    SaveLayout({0, 0, 0, 0, 0, 0});
    StartRoulette();
    SpinAndStop();
    // Remembered before the next spin, because the selected field changes as the arrow moves on.
    const int won = roulette_->GetSelectIndex();
    roulette_->PointerUpOnemore();
    EXPECT_EQ(GlobalDataScript::RewardID(), GlobalDataScript::E_REWARD_ID::STAR_ROULETTE);
    EXPECT_EQ(roulette_->GetRouletteMode(), Mode::ONE_MORE);
    // The advert pays: the ad controller grants the reward.
    GlobalDataScript::SetRewardFlg(true);
    // Two frames are enough for the screen to take the reward and begin the new spin.
    Play(2);
    EXPECT_EQ(roulette_->GetRouletteMode(), Mode::START);
    EXPECT_EQ(GlobalDataScript::StarCount(), 3);
    EXPECT_EQ(roulette_->Item(won)->ItemObj, nullptr);
    EXPECT_EQ(roulette_->Item(won)->GetNum(), 100) << "the won field pays RouletteBlank now";
    // The default of -1 tells a missing key apart from a saved value.
    EXPECT_EQ(Store().GetInt(RouletteControlScript::SAVE_ROULETTE_POSITION + std::to_string(won), -1), 100);
    EXPECT_TRUE(Store().HasKey(RouletteControlScript::SAVE_ROULETTE_STATUS));
    for (const char* hidden :
         {"Canvas/Roulette/ImgBackBtn", "Canvas/Roulette/ImgOnemoreBtn", "Canvas/Roulette/TxtNoThanks",
          "Canvas/Roulette/Effect", "Canvas/Roulette/ImgSelectItem"})
        EXPECT_FALSE(Shown(hidden)) << hidden;
    // Quit before this spin ends: the same wheel, blank field included, comes back.
    const auto layout = roulette_->GetItemNum();
    Quit();
    // Another seed than before, so an equal wheel can only come from the saved layout.
    StartRoulette(99);
    EXPECT_EQ(roulette_->GetItemNum(), layout);
    EXPECT_EQ(roulette_->Item(won)->GetNum(), 100);
    // Skin 2 was won in the first spin, so the remaining skin fields move on to skin 3. The
    // remainder by 6 wraps from field 5 to field 0.
    EXPECT_EQ(roulette_->Item((won + 1) % 6)->ItemObj->KeyName(), "ItemObj3")
        << "the skin fields offer the next skin";
}

// From the game scene, as a player arrives: the bootstrap's ad controller ("AdMob", adverts skipped
// in this game) pays the one-more spin on the next frame.
TEST_F(RouletteTest, TheAdControllerFromTheGameScenePaysOneMoreSpin) {
    SaveLayout({200, 200, 200, 200, 200, 200});
    Start("GameMain");
    Play(2);
    ASSERT_NE(World().FindByName("AdMob"), nullptr);
    GlobalDataScript::SetStarCount(3);
    // Loads the roulette within the running session. StartRoulette would quit it and lose the ad
    // controller this test depends on.
    World().LoadScene(GlobalDataScript::SCENE_STAR_ROULETTE);
    Play(2);
    roulette_ = Find<RouletteControlScript>();
    ASSERT_NE(roulette_, nullptr);
    SpinAndStop();
    ASSERT_TRUE(PlayUntil([&] { return Shown("Canvas/Roulette/ImgOnemoreBtn"); }, 600));
    EXPECT_EQ(GlobalDataScript::StarCount(), 0);
    ASSERT_TRUE(Tap("Canvas/Roulette/ImgOnemoreBtn"));
    // The reward flag is not set by the test; the controller must grant it within these two
    // frames.
    Play(2);
    EXPECT_EQ(roulette_->GetRouletteMode(), Mode::START);
    EXPECT_EQ(GlobalDataScript::StarCount(), 3) << "the advert paid for one more spin";
    EXPECT_EQ(ErrorsWith("no ad controller"), 0);
}

TEST_F(RouletteTest, QuittingMidSpinBringsBackTheSameWheelAndAPaidWheelIsShuffledAfresh) {
    StartRoulette(7);
    const auto first = roulette_->GetItemNum();
    std::array<int, 6> sorted = first;
    // Sorts a copy, because the order differs with the seed while the set of payouts does not.
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::array<int, 6>{0, 100, 150, 200, 300, 500})) << "the payout table, shuffled";
    // Past the 180 frames of starting and speeding up, so the wheel is turning at full speed when
    // the session ends.
    Play(200);
    Quit();
    StartRoulette(12345);
    EXPECT_EQ(roulette_->GetItemNum(), first) << "quitting in the middle keeps the wheel";
    SpinAndStop();
    // The saved layout is dropped with the payout, so the spin has to be paid before quitting.
    PlayUntil([&] { return Shown("Canvas/Roulette/ImgBackBtn"); }, 600);
    Quit();
    // Three stars again later: a wheel of its own, shuffled by the new run's random draws.
    std::vector<std::array<int, 6>> wheels;
    for (uint64_t seed : {1, 2, 3}) {
        StartRoulette(seed);
        wheels.push_back(roulette_->GetItemNum());
        Quit();
        // Removes the mark of a saved wheel, so the next run shuffles anew instead of restoring
        // this one.
        saved_->erase(RouletteControlScript::SAVE_ROULETTE_STATUS);
    }
    // Fails only when all three wheels are alike; two equal shuffles by chance are accepted.
    EXPECT_TRUE(wheels[0] != wheels[1] || wheels[1] != wheels[2]) << "new wheels are shuffled, not restored";
}

TEST_F(RouletteTest, ASkinWonElsewhereMeanwhilePaysBlankCoinsInstead) {
    SaveLayout({0, 0, 0, 0, 0, 0});
    SetSaved("CoinCount", 10);
    StartRoulette();
    ASSERT_TRUE(PlayUntil([&] { return roulette_->GetRouletteMode() == Mode::SPEED_MAX; }, 400));
    roulette_->PointerUpStop();
    // Happens after the stop is pressed but before the wheel rests, so the prize shown on the
    // field is already owned when it is paid.
    GlobalDataScript::ItemObjList()[1]->OpenItem();  // skin 2 is won some other way
    ASSERT_TRUE(PlayUntil([&] { return Shown("Canvas/Roulette/ImgBackBtn"); }, 1200));
    // 10 coins before, plus the 100 of a blank field.
    EXPECT_EQ(GlobalDataScript::CoinCount(), 110) << "RouletteBlank coins instead of nothing";
    EXPECT_EQ(GlobalDataScript::ItemObjList()[2]->GetFlg(), 0) << "and no other skin";
    EXPECT_EQ(
        World().FindByPath("Canvas/Roulette/ImgSelectItem/TxtSelectNum")->Get<engine::TextWidget>()->Text(),
        "x100");
}

TEST_F(RouletteTest, EveryFieldOwnedOrDamagedPaysBlankCoins) {
    // One skin field, one value that cannot be a payout, and four ordinary coin fields.
    SaveLayout({0, -40, 150, 200, 300, 500});
    for (int n = 2; n <= 36; ++n)
        SetSaved("ItemObj" + std::to_string(n), 1);
    StartRoulette();
    EXPECT_EQ(roulette_->Item(0)->ItemObj, nullptr) << "every skin owned: the skin field pays coins";
    EXPECT_EQ(roulette_->Item(0)->GetNum(), 100);
    // The field pays 100, yet the layout still holds 0, so what a field pays now and what is
    // stored for it are separate values.
    EXPECT_EQ(roulette_->GetItemNum()[0], 0) << "and stays a skin field in the layout";
    EXPECT_EQ(roulette_->Item(1)->GetNum(), 100) << "a damaged saved field becomes a blank coin field";
}

}  // namespace
