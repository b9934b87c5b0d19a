// The newcomer's "drag to steer" hint in the shipped game scene: shown through the countdown of a
// fresh install, gone at the first drag, and never again once a race has been finished.

#include <gtest/gtest.h>

#include "app/GameSession.h"
#include "app/RaceBot.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/headless/HeadlessRunner.h"
#include "engine/ui/ImageWidget.h"
#include "framework/GlobalDataScript.h"
#include "race/PlayerScript.h"
#include "race/StageControllerScript.h"
#include "race/TutorialHintScript.h"

using engine::Vec2;
using Velmora::GlobalDataScript;

namespace {

constexpr int kFramesPerSecond = 60;

class TutorialHintTest : public ::testing::Test {
protected:
    // These settings are shared by the whole process, so whatever an earlier test registered is
    // cleared before the scene is loaded.
    void SetUp() override {
        engine::Log::SetEchoToStderr(false);
        engine::Resources::ClearTemplateTexts();
        engine::Resources::ClearSearchFolders();
    }
    void Start(int tutorialFlg) {
        // The runner was built on the old session's runtime, so it goes first. Resetting the
        // session before make_unique also means the old one is gone before the new one is
        // constructed; plain assignment would overlap the two.
        runner_.reset();
        session_.reset();
        session_ = std::make_unique<GameSession>(GameSession::Options{});
        // Set once the session exists but before the first frame is played, so the countdown
        // already runs with this value.
        GlobalDataScript::SetTutorialFlg(tutorialFlg);
        runner_ = std::make_unique<engine::HeadlessRunner>(session_->Runtime());
        runner_->Play(kFramesPerSecond);  // a second into the countdown
    }
    bool HintShown() {
        engine::SceneObject* hint = session_->Runtime().FindByName("ImgTutorialHint");
        EXPECT_NE(hint, nullptr);
        auto* picture = hint ? hint->Get<engine::ImageWidget>() : nullptr;
        const bool shown = picture && picture->Enabled();
        EXPECT_EQ(shown, hint->Get<TutorialHintScript>()->Showing());
        return shown;
    }
    // Declared before runner_, because members are destroyed in reverse order and the runner uses
    // this session's runtime.
    std::unique_ptr<GameSession> session_;
    std::unique_ptr<engine::HeadlessRunner> runner_;
};

TEST_F(TutorialHintTest, AFreshInstallShowsTheHintUntilTheFirstDrag) {
    Start(0);
    ASSERT_EQ(StageControllerScript::StartMode(), StageControllerScript::E_StartMode::COUNTDOWN);
    EXPECT_TRUE(HintShown());
    runner_->Play(3 * kFramesPerSecond);  // past the start signal, no input yet
    EXPECT_TRUE(HintShown()) << "still there for a newcomer who has not moved";
    const Vec2 centre(engine::Input::ScreenWidth() / 2.0f, engine::Input::ScreenHeight() / 2.0f);
    engine::Input::ReportPointer(true, centre);
    runner_->Play(2);
    EXPECT_TRUE(HintShown()) << "a press alone is not a drag";
    // Still pressed, now a fifth of the screen width to the right: movement while held is what
    // counts as a drag.
    engine::Input::ReportPointer(true, centre + Vec2(engine::Input::ScreenWidth() * 0.2f, 0));
    runner_->Play(2);
    EXPECT_FALSE(HintShown());
    engine::Input::ReportPointer(false, centre);
    runner_->Play(30);
    EXPECT_FALSE(HintShown()) << "gone for the rest of the race";
    EXPECT_EQ(GlobalDataScript::TutorialFlg(), 0) << "no race finished yet";
}

TEST_F(TutorialHintTest, AFinishedRaceSetsTheFlagAndLaterRacesStartWithoutTheHint) {
    Start(0);
    RaceBot bot(session_->Runtime());
    bot.Attach(*runner_);
    engine::SceneObject* glider = session_->Runtime().FindWithTag("Player");
    ASSERT_NE(glider, nullptr);
    auto* player = glider->Get<PlayerScript>();
    // Stops at the goal or after 7200 frames, two minutes of play; the assertion after it tells a
    // timeout from a finish.
    runner_->PlayUntil([&] { return player->GetGoalFlg(); }, 120 * kFramesPerSecond);
    ASSERT_TRUE(player->GetGoalFlg());
    runner_->Play(1);
    EXPECT_EQ(GlobalDataScript::TutorialFlg(), 1);
    EXPECT_FALSE(HintShown());

    // Replaces the session that glider and player came from, so neither may be used from here on.
    Start(1);
    EXPECT_FALSE(HintShown()) << "a player who has finished a race needs no hint";
}

}  // namespace
