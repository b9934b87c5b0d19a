#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

namespace engine {
class ImageWidget;
class UiRect;
}  // namespace engine

// The newcomer's "drag to steer" hint: a finger drawn sweeping across the screen, on the game
// scene's interface. It shows from each countdown on while the saved TutorialFlg is 0 and goes at
// the first drag (the pointer held and moved); the player's first finished race sets TutorialFlg
// to 1, so later races start without it. It sits on an object with an image and a rect.
class TutorialHintScript : public engine::Behaviour {
public:
    // A drag is a move of this share of the screen's width with the pointer held.
    static constexpr float DRAG_SHARE = 0.03f;
    // The sweep: this far to each side (interface units) and this long for a round trip.
    static constexpr float SWEEP_WIDTH = 220.0f;
    static constexpr float SWEEP_SECONDS = 1.6f;

    void OnFirstFrame() override;
    void OnFrame() override;

    bool Showing() const { return showing_; }

private:
    void Show(bool shown);
    bool Dragged();
    void NoteFinishedRace();

    engine::ImageWidget* picture_ = nullptr;
    engine::UiRect* rect_ = nullptr;
    engine::Vec2 home_{0, 0};
    bool showing_ = false;
    bool racing_ = false;  // a stage's race is under way (from its countdown on)
    bool pressed_ = false;
    engine::Vec2 pressedAt_{0, 0};
    double shownSince_ = 0;
};
