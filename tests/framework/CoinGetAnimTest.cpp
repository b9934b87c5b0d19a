// The coin fly-in: one coin a frame for 15 frames, the flight into the counter wherever it stands,
// the counter's count-up by the shrinking share, the sounds, an amount of 0, and a restart while
// coins are in flight.

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/Input.h"
#include "engine/scene/SceneComponents.h"
#include "engine/scene/SoundEmitter.h"
#include "engine/scene/SoundSystem.h"
#include "engine/ui/TextWidget.h"
#include "engine/ui/UiComponents.h"
#include "engine/ui/UiRect.h"
#include "framework/CoinGetAnimScript.h"
#include "framework/FrameworkComponents.h"
#include "framework/UICoinScript.h"
#include "support/TestWorld.h"

using engine::SceneObject;
using engine::Vec2;
using Velmora::CoinGetAnimScript;
using Mode = Velmora::CoinGetAnimScript::E_ANIM_MODE;

namespace {

// OpenAL's null output, so that started sounds report playing on a machine without sound.
const bool kNullSoundOutput = [] { return setenv("ALSOFT_DRIVERS", "null", 0) == 0; }();

struct GoalCorner {
    const char* name;
    Vec2 anchor;  // where the counter stands on the canvas
};

void PrintTo(const GoalCorner& c, std::ostream* out) {
    *out << c.name;
}

class CoinFlyIn : public testing_support::TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        engine::SoundSystem::SetDeviceOpener({});
        engine::RegisterUiComponents();
        engine::RegisterSceneComponents();
        Velmora::RegisterFrameworkComponents();
        engine::Input::SetScreenSize(540, 960);
        // The coins loop their sound in the test so a started sound is still playing when looked at.
        engine::Resources::AddTemplateText("Fixture/Coin", R"({"name": "ImgCoin", "components": [
            {"type": "UiRect", "Size": [40, 40]}, {"type": "ImageWidget"},
            {"type": "SoundEmitter", "Clip": "Sound/coin", "Loop": true} ]})");
    }

    // A screen with the paying button in a panel low in the middle, and the coin counter in its
    // own bar at `goalAnchor` of the canvas.
    void Build(Vec2 goalAnchor = Vec2(1.0f, 1.0f)) {
        const std::string anchor =
            "[" + std::to_string(goalAnchor.x) + ", " + std::to_string(goalAnchor.y) + "]";
        engine::Resources::AddTemplateText("Fixture/Screen", R"({"name": "Canvas", "components": [
            {"type": "UiCanvas"} ], "children": [
            {"name": "Panel", "components": [ {"type": "UiRect", "Anchor": [0.5, 0.5], "Position": [0, -300],
                                                "Size": [700, 400]} ], "children": [
                {"name": "BtnBonus", "components": [ {"type": "UiRect", "Anchor": [0.5, 0.5], "Position": [0, 40],
                                                       "Size": [300, 120]},
                    {"type": "CoinGetAnimScript", "ImgCoinPrefab": "Fixture/Coin",
                     "GoalObj": {"ref": "Bar/CoinIcon"}, "audioEnd": "Sound/coin_total",
                     "CoinScript": {"ref": "Bar/TxtCoin"}} ]} ]},
            {"name": "Bar", "components": [ {"type": "UiRect", "Anchor": )" +
                                                                 anchor + R"(, "Pivot": )" + anchor +
                                                                 R"(, "Size": [400, 120]} ], "children": [
                {"name": "CoinIcon", "components": [ {"type": "UiRect", "Anchor": [0, 0.5], "Position": [60, 0],
                                                       "Size": [80, 80]} ]},
                {"name": "TxtCoin", "components": [ {"type": "TextWidget"}, {"type": "UICoinScript"} ]} ]} ]})");
        canvas_ = World().Instantiate("Fixture/Screen");
        ASSERT_NE(canvas_, nullptr);
        Play(1);
    }

    CoinGetAnimScript* Anim() const { return canvas_->FindChild("Panel/BtnBonus")->Get<CoinGetAnimScript>(); }
    Velmora::UICoinScript* Counter() const {
        return canvas_->FindChild("Bar/TxtCoin")->Get<Velmora::UICoinScript>();
    }
    std::string CounterText() const {
        return canvas_->FindChild("Bar/TxtCoin")->Get<engine::TextWidget>()->Text();
    }
    Vec2 Goal() const { return *canvas_->FindChild("Bar/CoinIcon")->Get<engine::UiRect>()->CanvasPosition(); }
    // Every coin on screen: those in flight and those resting on the counter.
    std::vector<SceneObject*> Coins() const {
        std::vector<SceneObject*> coins;
        for (const auto& child : canvas_->FindChild("Panel")->Children()) {
            if (child->Name() == "ImgCoin" && !child->IsRemovalPending())
                coins.push_back(child.get());
        }
        return coins;
    }
    bool Logged(const std::string& part) const {
        return log_.CountHolding(engine::LogLevel::Error, part) > 0;
    }
    bool SoundOutputWorks() { return !World().GetService<engine::SoundSystem>().Device().IsSilent(); }

    // Plays until the animation ends, noting the counter after each frame in which coins arrived,
    // keyed by the number of coins arrived so far.
    struct Arrivals {
        std::vector<int> arrivedAfterFrame;
        std::vector<int> counterAfterFrame;
        int frames = 0;
    };
    Arrivals PlayToEnd(int maxFrames = 600) {
        Arrivals seen;
        int arrived = 0;
        size_t inFlight = Anim()->ImgCoinList().size();
        while (Anim()->AnimMode != Mode::END && seen.frames < maxFrames) {
            Play(1);
            ++seen.frames;
            const size_t now = Anim()->ImgCoinList().size();
            if (Anim()->AnimMode == Mode::COIN_MOVE && now < inFlight) {
                arrived += static_cast<int>(inFlight - now);
                seen.arrivedAfterFrame.push_back(arrived);
                seen.counterAfterFrame.push_back(Counter()->TmpNum);
            }
            inFlight = now;
        }
        return seen;
    }

    SceneObject* canvas_ = nullptr;
};

TEST_F(CoinFlyIn, ScattersOneCoinPerFrameForFifteenFramesAroundThePayer) {
    Build();
    const Vec2 origin = *canvas_->FindChild("Panel/BtnBonus")->Get<engine::UiRect>()->CanvasPosition();
    Anim()->AnimStart(200, 100);
    EXPECT_EQ(Anim()->AnimMode, Mode::GENERATE_COIN);
    EXPECT_EQ(Counter()->TmpNum, 200) << "the counter starts from nowCoin";
    for (int frame = 1; frame <= CoinGetAnimScript::COIN_INSTANCE_NUM; ++frame) {
        Play(1);
        ASSERT_EQ(static_cast<int>(Anim()->ImgCoinList().size()), frame) << "one coin per frame";
        EXPECT_EQ(Anim()->AnimMode, Mode::GENERATE_COIN);
    }
    for (SceneObject* coin : Coins()) {
        const Vec2 at = *coin->Get<engine::UiRect>()->CanvasPosition();
        EXPECT_LE(std::fabs(at.x - origin.x), CoinGetAnimScript::SCATTER_RANGE + 0.01f);
        EXPECT_LE(std::fabs(at.y - origin.y), CoinGetAnimScript::SCATTER_RANGE + 0.01f);
    }
    Play(1);
    EXPECT_EQ(Anim()->AnimMode, Mode::COIN_MOVE) << "the frame that finds 15 coins only switches";
    EXPECT_EQ(static_cast<int>(Coins().size()), CoinGetAnimScript::COIN_INSTANCE_NUM) << "and makes no more";
}

// The counter after the n-th arrival: nowCoin plus the sum of addCoin / (coins still in flight).
struct CountUpCase {
    const char* name;
    int addCoin;
    std::vector<int> afterArrival;  // counter minus nowCoin after arrivals 1 to 15
};

void PrintTo(const CountUpCase& c, std::ostream* out) {
    *out << c.name;
}

class CoinCountUp : public CoinFlyIn, public ::testing::WithParamInterface<CountUpCase> {};

TEST_P(CoinCountUp, TheCounterRisesByTheShareOfTheCoinsStillInFlight) {
    const CountUpCase& c = GetParam();
    Build();
    constexpr int kNow = 40;
    Anim()->AnimStart(kNow, c.addCoin);
    Play(CoinGetAnimScript::COIN_INSTANCE_NUM + 1);
    ASSERT_EQ(Anim()->AnimMode, Mode::COIN_MOVE);
    // Line the coins up to the right of the counter so that exactly one lands per frame: each
    // frame closes 5/60 of the way, so coin k is within 3 pixels after its k-th move.
    const Vec2 goal = Goal();
    const float keep = 1.0f - CoinGetAnimScript::COIN_ANIME_SPEED / 60.0f;
    int k = 1;
    for (const engine::ObjectRef& coin : Anim()->ImgCoinList()) {
        const float distance = 2.9f / std::pow(keep, static_cast<float>(k++));
        coin->Get<engine::UiRect>()->SetCanvasPosition(goal + Vec2(distance, 0.0f));
    }
    for (int arrival = 1; arrival <= CoinGetAnimScript::COIN_INSTANCE_NUM; ++arrival) {
        Play(1);
        ASSERT_EQ(static_cast<int>(Anim()->ImgCoinList().size()),
                  CoinGetAnimScript::COIN_INSTANCE_NUM - arrival);
        // TmpNum 0 would mean "show the stored total"; it stays at kNow while nothing is added.
        EXPECT_EQ(Counter()->TmpNum, kNow + c.afterArrival[arrival - 1]) << "after arrival " << arrival;
    }
    EXPECT_EQ(Anim()->AnimMode, Mode::COIN_MOVE);
    Play(1);
    EXPECT_EQ(Anim()->AnimMode, Mode::END) << "the frame after the last arrival";
    EXPECT_EQ(Counter()->TmpNum, 0) << "at the end the counter shows the stored total again";
}

INSTANTIATE_TEST_SUITE_P(
    Amounts, CoinCountUp,
    ::testing::Values(
        CountUpCase{"Add100", 100, {6, 13, 20, 28, 37, 47, 58, 70, 84, 100, 100, 100, 100, 100, 100}},
        CountUpCase{"Add5", 5, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 3, 5, 5}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CoinFlyIn, AnAmountOfZeroEndsAtOnceWithNoCoinAndNoSound) {
    Velmora::GlobalDataScript::SetCoinCount(320);
    Build();
    Anim()->AnimStart(320, 0);
    EXPECT_EQ(Anim()->AnimMode, Mode::END) << "right after AnimStart";
    EXPECT_EQ(Counter()->TmpNum, 0);
    Play(3);
    EXPECT_TRUE(Coins().empty());
    EXPECT_EQ(CounterText(), "320") << "the stored total";
}

class CoinGoalCorner : public CoinFlyIn, public ::testing::WithParamInterface<GoalCorner> {};

// Wherever the counter stands, each coin flies until it is on it, and the animation ends.
TEST_P(CoinGoalCorner, EveryCoinReachesTheCounterAndTheAnimationEnds) {
    Build(GetParam().anchor);
    Anim()->AnimStart(0, 150);
    const Arrivals seen = PlayToEnd(60 * 10);
    ASSERT_EQ(Anim()->AnimMode, Mode::END) << "within 10 seconds";
    // Arrived coins rest on the counter for a second before they go: all 15 are there now.
    const std::vector<SceneObject*> coins = Coins();
    ASSERT_EQ(static_cast<int>(coins.size()), CoinGetAnimScript::COIN_INSTANCE_NUM);
    const Vec2 goal = Goal();
    for (SceneObject* coin : coins) {
        const Vec2 at = *coin->Get<engine::UiRect>()->CanvasPosition();
        EXPECT_NEAR(at.x, goal.x, CoinGetAnimScript::ARRIVE_MARGIN);
        EXPECT_NEAR(at.y, goal.y, CoinGetAnimScript::ARRIVE_MARGIN);
    }
    Play(65);
    EXPECT_TRUE(Coins().empty()) << "a second after arriving the coins are gone";
}

INSTANTIATE_TEST_SUITE_P(Corners, CoinGoalCorner,
                         ::testing::Values(GoalCorner{"AboveRight", {1, 1}}, GoalCorner{"AboveLeft", {0, 1}},
                                           GoalCorner{"BelowRight", {1, 0}}, GoalCorner{"BelowLeft", {0, 0}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CoinFlyIn, EachArrivalRingsAndTheLastCoinPlaysTheEndSound) {
    Build();
    ASSERT_TRUE(SoundOutputWorks()) << "OpenAL's null output should stand in for a missing sound card";
    Anim()->AnimStart(0, 30);
    Play(CoinGetAnimScript::COIN_INSTANCE_NUM + 1);
    for (SceneObject* coin : Coins())
        EXPECT_FALSE(coin->Get<engine::SoundEmitter>()->IsPlaying()) << "coins in flight are silent";
    PlayToEnd();
    ASSERT_EQ(Anim()->AnimMode, Mode::END);
    int ending = 0;
    for (SceneObject* coin : Coins()) {
        auto* sound = coin->Get<engine::SoundEmitter>();
        EXPECT_TRUE(sound->IsPlaying()) << "every arrived coin rang";
        ending += sound->ClipPath() == "Sound/coin_total" ? 1 : 0;
    }
    EXPECT_EQ(ending, 1) << "one coin, the last to arrive, plays the end sound";
}

// Restarting used to leave the coins of the first animation on screen for good.
TEST_F(CoinFlyIn, ARestartWhileCoinsAreInFlightRemovesThem) {
    Build();
    Anim()->AnimStart(0, 100);
    Play(CoinGetAnimScript::COIN_INSTANCE_NUM + 3);
    ASSERT_EQ(Anim()->AnimMode, Mode::COIN_MOVE);
    std::vector<engine::ObjectRef> first;
    for (SceneObject* coin : Coins())
        first.push_back(coin->Ref());
    ASSERT_FALSE(first.empty());

    Anim()->AnimStart(100, 50);
    Play(1);
    for (const engine::ObjectRef& coin : first)
        EXPECT_FALSE(coin) << "the first animation's coins are gone";
    EXPECT_EQ(Anim()->ImgCoinList().size(), 1u) << "the new animation scatters its own";
    PlayToEnd();
    EXPECT_EQ(Anim()->AnimMode, Mode::END);
}

TEST_F(CoinFlyIn, WithoutACounterOnScreenTheCoinsLandAtOnceAndThePaymentEnds) {
    Build();
    canvas_->FindChild("Bar")->SetActive(false);
    Anim()->AnimStart(0, 100);
    const Arrivals seen = PlayToEnd(CoinGetAnimScript::COIN_INSTANCE_NUM + 5);
    EXPECT_EQ(Anim()->AnimMode, Mode::END);
    ASSERT_FALSE(seen.counterAfterFrame.empty());
    EXPECT_EQ(seen.counterAfterFrame.back(), 100) << "the whole amount is counted in";
    EXPECT_TRUE(Logged("goal is not on screen"));
}

}  // namespace
