#include "PrimaryPointerTracker.h"

#include <algorithm>

#include "engine/core/Input.h"

namespace engine {

void PrimaryPointerTracker::Down(int id, const Vec2& position) {
    if (primaryId_ >= 0) {
        if (id != primaryId_ && !HeldElsewhere(id))
            othersHeld_.push_back(id);
        return;
    }
    primaryId_ = id;
    Queue(State{true, position, true});
}

void PrimaryPointerTracker::Move(int id, const Vec2& position) {
    // A hovering mouse (nothing held) still moves the primary's position; a finger that went down
    // beside the primary never does.
    if ((primaryId_ >= 0 && id != primaryId_) || HeldElsewhere(id))
        return;
    latest_.position = position;
    // Moves refine the newest queued move rather than queueing frames of their own; a queued press
    // or release keeps the place where it happened.
    if (!pending_.empty() && !pending_.back().edge) {
        pending_.back().position = position;
        return;
    }
    pending_.push_back(State{latest_.down, position, false});
}

void PrimaryPointerTracker::Up(int id, const Vec2& position) {
    if (id != primaryId_) {
        othersHeld_.erase(std::remove(othersHeld_.begin(), othersHeld_.end(), id), othersHeld_.end());
        return;
    }
    primaryId_ = -1;
    Queue(State{false, position, true});
}

void PrimaryPointerTracker::Cancel() {
    othersHeld_.clear();
    if (primaryId_ < 0)
        return;
    primaryId_ = -1;
    Queue(State{false, latest_.position, true});
}

bool PrimaryPointerTracker::HeldElsewhere(int id) const {
    return std::find(othersHeld_.begin(), othersHeld_.end(), id) != othersHeld_.end();
}

void PrimaryPointerTracker::Queue(const State& state) {
    latest_ = state;
    pending_.push_back(state);
}

void PrimaryPointerTracker::BeforeFrame() {
    if (pending_.empty())
        return;
    const State next = pending_.front();
    pending_.pop_front();
    Input::ReportPointer(next.down, next.position);
}

}  // namespace engine
