#pragma once

#include <deque>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

// Turns a backend's pointer events (mouse buttons, fingers; each with an id) into engine::Input's one
// primary pointer. The first pointer to go down while none is held becomes the primary; the others
// are ignored until it is released, so a second finger or button never steals it. A press and a
// release that both happen between two frames are handed over one per frame, so a quick tap is
// never lost. Positions are screen pixels, origin bottom-left.
class PrimaryPointerTracker {
public:
    void Down(int id, const Vec2& position);
    void Move(int id, const Vec2& position);
    void Up(int id, const Vec2& position);
    // The window lost the pointer (focus gone): a held primary is released where it was.
    void Cancel();

    // Call before each frame: reports the next state to engine::Input.
    void BeforeFrame();

    bool HasPrimary() const { return primaryId_ >= 0; }
    int PrimaryId() const { return primaryId_; }

private:
    struct State {
        bool down = false;
        Vec2 position{0.0f};
        bool edge = false;  // a press or a release (else a move)
    };
    void Queue(const State& state);
    bool HeldElsewhere(int id) const;

    int primaryId_ = -1;
    State latest_;                 // the newest state, queued or not
    std::deque<State> pending_;    // states not yet handed to Input, oldest first
    std::vector<int> othersHeld_;  // pointers that went down while the primary was held
};

}  // namespace engine
