/*
 * Sweeps a finger picture for a newcomer from a countdown's start until the first drag or a
 * finished race. Each frame latches a new countdown, then checks for a drag, then for the finish,
 * and moves the picture last, so hiding wins over showing within one frame. racing_ limits the
 * hint to one showing per race, and NoteFinishedRace clears it for the next.
 */
#include "TutorialHintScript.h"

#include <cmath>

#include "PlayerScript.h"
#include "StageControllerScript.h"
#include "engine/core/Input.h"
#include "engine/core/Time.h"
#include "engine/ui/ImageWidget.h"
#include "engine/ui/UiRect.h"
#include "framework/GlobalDataScript.h"

using Velmora::GlobalDataScript;

void TutorialHintScript::OnFirstFrame() {
    picture_ = Object()->Get<engine::ImageWidget>();
    rect_ = Object()->Get<engine::UiRect>();
    if (rect_)
        home_ = rect_->Position();
    Show(false);
}

void TutorialHintScript::OnFrame() {
    const bool countdown =
        StageControllerScript::StartMode() == StageControllerScript::E_StartMode::COUNTDOWN;
    if (countdown && !racing_) {
        // A new stage counts down: a newcomer who has not finished a race yet gets the hint.
        racing_ = true;
        Show(GlobalDataScript::TutorialFlg() == 0);
    }
    if (Dragged())
        Show(false);
    NoteFinishedRace();
    if (showing_ && rect_) {
        // At t = 0.4, a quarter of the 1.6 s trip, the offset is (220, -30); at t = 1.2 it is
        // (-220, -30).
        const double t = engine::Time::UnscaledNow() - shownSince_;
        const float swing = static_cast<float>(std::sin(t * glm::two_pi<double>() / SWEEP_SECONDS));
        rect_->SetPosition(home_ + engine::Vec2(swing * SWEEP_WIDTH, std::fabs(swing) * -30.0f));
    }
}

void TutorialHintScript::Show(bool shown) {
    if (shown && !showing_)
        shownSince_ = engine::Time::UnscaledNow();
    showing_ = shown;
    if (picture_)
        picture_->SetEnabled(shown);
    if (!shown && rect_)
        rect_->SetPosition(home_);
}

// Needs a call every frame: a missed release would leave pressedAt_ at the old press. The first
// held frame only records the point; on a screen 1000 wide, a drag is then a distance above 30.
bool TutorialHintScript::Dragged() {
    if (!engine::Input::PointerHeld()) {
        pressed_ = false;
        return false;
    }
    const engine::Vec2 at = engine::Input::PointerPosition();
    if (!pressed_) {
        pressed_ = true;
        pressedAt_ = at;
        return false;
    }
    const float reach = DRAG_SHARE * static_cast<float>(engine::Input::ScreenWidth());
    return glm::length(at - pressedAt_) > reach;
}

void TutorialHintScript::NoteFinishedRace() {
    engine::SceneObject* glider = FindWithTag("Player");
    auto* player = glider ? glider->Get<PlayerScript>() : nullptr;
    if (!player || !player->GetGoalFlg())
        return;
    if (GlobalDataScript::TutorialFlg() == 0)
        GlobalDataScript::SetTutorialFlg(1);
    Show(false);
    racing_ = false;  // the next stage's countdown starts a new race
}
