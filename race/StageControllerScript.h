#pragma once

#include "engine/core/Behaviour.h"

// The race controller on the root object of every stage. It holds the two race-wide values every
// glider and course object reads without a reference to the controller of the current stage:
// whether the race has started, and how many boost rings the player has flown through.
class StageControllerScript : public engine::Behaviour {
public:
    // The race start state.
    enum class E_StartMode : int {
        NO_SATRT = 0,   // no race has started yet in this app run
        COUNTDOWN = 1,  // a race is counting down; gliders hang still
        START = 2,      // the start signal has been given
    };

    static E_StartMode StartMode() { return startMode_; }
    static void SetStartMode(E_StartMode mode) { startMode_ = mode; }
    static int GetPointRingCount() { return _getPointRingCount; }
    static void SetGetPointRingCount(int count) { _getPointRingCount = count; }

    // Back to the values of a new app run; tests call it between cases.
    static void ResetStaticState() {
        startMode_ = E_StartMode::NO_SATRT;
        _getPointRingCount = 0;
    }

private:
    static inline E_StartMode startMode_ = E_StartMode::NO_SATRT;
    static inline int _getPointRingCount = 0;
};
