#pragma once

#include <string>

#include "GlobalDataScript.h"
#include "engine/core/Behaviour.h"

namespace Velmora {

// Turns the level-end state (GameMode) into what the player sees: the race screen's buttons during
// the race, the clear interface (plain or with the clear-bonus offer) or the failed interface after
// it. On entering the game scene it sends the player to a reward scene that is due, and it owns the
// store-review prompt.
//
// The layout follows the state in the late-frame step, after every behaviour's frame step, so the
// interface the frame's presses meet is the one the frame's state asks for.
//
// Template fields: "GameClearUI", "GameFailedUI", "ClearBonusBtn", "ClearBonusNoThanks",
// "ClearRetry", "ClearNext", "PnlBg", "BtnSkins", "BtnSkip", "PresentBox" (objects), "GameReview"
// (template path of the review prompt's message box).
class GameModeControllerScript : public engine::Behaviour {
public:
    // The Android store page of this app; other platforms open the review address setting.
    static constexpr const char* REVIEW_LINK_ANDROID = "market://details?id=";
    static constexpr float REVIEW_DELAY = 1.0f;
    static constexpr const char* REVIEW_OK = "★5";
    static constexpr const char* REVIEW_CANCEL = "no thanks";

    void ReadFields(engine::FieldReader& fields) override;
    void OnFirstFrame() override;
    void OnLateFrame() override;

    // Opens the store-review prompt unless one is open.
    void ReviewShow();
    // The prompt's OK: opens the store page and closes the prompt.
    void ReviewEvent();
    // The prompt's Cancel: closes the prompt.
    void CancelEvent();

    // The open review box, or null.
    engine::SceneObject* MsgBox() const { return MsgBox_.Get(); }
    // The address the review prompt opens on this platform.
    static std::string ReviewAddress();

private:
    void ApplyLayout(GlobalDataScript::E_GAME_MODE mode);
    bool ClearBonusBeingPaid() const;
    void CloseReview();

    engine::ObjectRef GameClearUI;
    engine::ObjectRef GameFailedUI;
    std::string GameReview;
    engine::ObjectRef ClearBonusBtn;
    engine::ObjectRef ClearBonusNoThanks;
    engine::ObjectRef ClearRetry;
    engine::ObjectRef ClearNext;
    engine::ObjectRef PnlBg;
    engine::ObjectRef BtnSkins;
    engine::ObjectRef BtnSkip;
    engine::ObjectRef PresentBox;
    engine::ObjectRef MsgBox_;
};

}  // namespace Velmora
