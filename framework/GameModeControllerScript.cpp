/*
 * Maps the game mode held in GlobalDataScript to the objects shown on screen, and runs the
 * store-review prompt. The first frame may leave for a reward scene; after that each late frame
 * reads the mode again and reapplies the whole layout, so other code changes the screen by setting
 * the mode, not by calling in here. REVIEW_CLEAR is the one mode this class changes itself: it
 * starts the delayed prompt and becomes CLEAR. The prompt's box is tracked by a reference that
 * doubles as the "already open" flag.
 */
#include "GameModeControllerScript.h"

#include "BtnGameClearBonusScript.h"
#include "LanguageScript.h"
#include "MsgboxScript.h"
#include "engine/core/AddressOpener.h"
#include "engine/core/BuildSettings.h"
#include "engine/ui/ButtonWidget.h"

namespace Velmora {

using Mode = GlobalDataScript::E_GAME_MODE;

void GameModeControllerScript::ReadFields(engine::FieldReader& fields) {
    fields.Read("GameClearUI", GameClearUI);
    fields.Read("GameFailedUI", GameFailedUI);
    fields.Read("GameReview", GameReview);
    fields.Read("ClearBonusBtn", ClearBonusBtn);
    fields.Read("ClearBonusNoThanks", ClearBonusNoThanks);
    fields.Read("ClearRetry", ClearRetry);
    fields.Read("ClearNext", ClearNext);
    fields.Read("PnlBg", PnlBg);
    fields.Read("BtnSkins", BtnSkins);
    fields.Read("BtnSkip", BtnSkip);
    fields.Read("PresentBox", PresentBox);
}

// The progress reward goes first. When both rewards are due, the return keeps the star check from
// requesting a second scene, and the untouched star count still qualifies on a later entry.
void GameModeControllerScript::OnFirstFrame() {
    // A reward that became due but was not collected (the app was closed) is offered again.
    if (GlobalDataScript::GameProgress() >= GlobalDataScript::PROGRESS_MAX) {
        World().LoadScene(GlobalDataScript::SCENE_PROGRESS_RESULT);
        return;
    }
    if (GlobalDataScript::StarCount() == GlobalDataScript::STAR_MAX)
        World().LoadScene(GlobalDataScript::SCENE_STAR_ROULETTE);
}

void GameModeControllerScript::OnLateFrame() {
    const Mode mode = GlobalDataScript::GameMode();
    ApplyLayout(mode);
    if (mode == Mode::REVIEW_CLEAR) {
        Schedule("ReviewShow", REVIEW_DELAY, [this] { ReviewShow(); });
        // Leaving REVIEW_CLEAR in the same frame makes the prompt a one-time event; otherwise
        // every late frame would schedule another one.
        GlobalDataScript::SetGameMode(Mode::CLEAR);
    }
}

// Each case sets only the objects it names, and the others keep their last state: FAILED leaves
// GameClearUI and PresentBox alone, and NEXT freezes the whole screen as it was. An object that a
// new mode changes must therefore be set back by the modes that can follow it.
void GameModeControllerScript::ApplyLayout(Mode mode) {
    switch (mode) {
        case Mode::PLAY:
            SetShown(PnlBg, false);
            SetShown(GameClearUI, false);
            SetShown(GameFailedUI, false);
            SetShown(PresentBox, true);
            SetShown(BtnSkins, true);
            SetShown(BtnSkip, true);
            break;
        case Mode::CLEAR:
        case Mode::CLEAR_INST:
            SetShown(PnlBg, true);
            SetShown(GameClearUI, true);
            SetShown(GameFailedUI, false);
            SetShown(ClearBonusBtn, false);
            SetShown(ClearBonusNoThanks, false);
            SetShown(ClearRetry, true);
            SetShown(ClearNext, true);
            SetShown(PresentBox, true);
            SetShown(BtnSkins, false);
            SetShown(BtnSkip, false);
            break;
        case Mode::BONUS_CLEAR:
        case Mode::REVIEW_CLEAR:
            SetShown(PnlBg, true);
            SetShown(GameClearUI, true);
            SetShown(GameFailedUI, false);
            SetShown(ClearBonusBtn, true);
            // Once the bonus has banked the level, declining it must not bank it again.
            SetShown(ClearBonusNoThanks, !ClearBonusBeingPaid());
            SetShown(ClearRetry, false);
            SetShown(ClearNext, false);
            SetShown(PresentBox, true);
            SetShown(BtnSkins, false);
            SetShown(BtnSkip, false);
            break;
        case Mode::FAILED:
            SetShown(PnlBg, true);
            SetShown(GameFailedUI, true);
            SetShown(BtnSkins, false);
            SetShown(BtnSkip, true);
            break;
        case Mode::NEXT:
            break;
    }
}

// Answers false when the button is gone or carries no bonus script, which leaves the decline
// button visible.
bool GameModeControllerScript::ClearBonusBeingPaid() const {
    engine::SceneObject* button = ClearBonusBtn.Get();
    auto* bonus = button ? button->Get<BtnGameClearBonusScript>() : nullptr;
    return bonus && bonus->IsPaying();
}

std::string GameModeControllerScript::ReviewAddress() {
#if defined(__ANDROID__)
    return std::string(REVIEW_LINK_ANDROID) + engine::build::kApplicationId;
#else
    return engine::build::kReviewAddress;
#endif
}

void GameModeControllerScript::ReviewShow() {
    // The prompt arrives after a delay and can also be opened directly, so a box may already be
    // up; a second one would replace the only reference to the first.
    if (MsgBox_)
        return;
    MsgboxScript* box = MsgboxScript::Create(World(), GameReview);
    if (!box)
        return;
    MsgBox_ = box->Object()->Ref();
    box->Init(LanguageScript::GetStr(LanguageScript::eDISPLAY_NO::REVIEW_MESSAGE), REVIEW_OK, REVIEW_CANCEL);
    // The box may outlive this controller for a frame when the scene changes: act only while it lives.
    const engine::ObjectRef self = Object()->Ref();
    auto* controller = this;
    box->AddOkHandler([self, controller] {
        if (self)
            controller->ReviewEvent();
    });
    box->AddCancelHandler([self, controller] {
        if (self)
            controller->CancelEvent();
    });
    // A browser opens the store page only within the tap itself.
    if (engine::SceneObject* ok = box->ImgBtnOk.Get()) {
        if (auto* button = ok->Get<engine::ButtonWidget>())
            button->SetOpensAddress(ReviewAddress());
    }
}

void GameModeControllerScript::ReviewEvent() {
    engine::AddressOpener::Current().Open(ReviewAddress());
    CloseReview();
}

void GameModeControllerScript::CancelEvent() {
    CloseReview();
}

// Copes with a box that has already gone: nothing is removed, and the cleared reference lets
// ReviewShow open a new one.
void GameModeControllerScript::CloseReview() {
    if (engine::SceneObject* box = MsgBox_.Get())
        Remove(box);
    MsgBox_ = engine::ObjectRef();
}

}  // namespace Velmora
