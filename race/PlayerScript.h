#pragma once

#include <array>
#include <vector>

#include "ParagliderScript.h"

class DebugGameScript;

// The player's glider: steering by one finger (or the mouse), the tuning values, the ball-stock
// icons of the head-up display and the player's reactions to what it touches on the course.
//
// Steering is positional: while the finger is down, the distance dragged from where it went down
// sets the wanted heading and pitch directly and is also the vertical speed; when it is lifted the
// glider keeps its attitude and sinks at 1 unit per second along its own up axis.
class PlayerScript : public ParagliderScript {
public:
    void ReadFields(engine::FieldReader& fields) override;
    void OnFirstFrame() override;
    void OnFrame() override;
    void OnContactBegin(const engine::Contact& contact) override;
    void OnTriggerEntered(const engine::Contact& contact) override;
    void OnTriggerLeft(const engine::Contact& contact) override;

    // Tuning values; the flight tuning panel writes them during a race.
    float FINGER_PLAY = 5;
    float TOUCH_CORRECTION_X = 10;
    float TOUCH_CORRECTION_Y = 10;
    float UP_DIRECTION = 1;

    bool GetGoalFlg() const { return GoalFlg; }
    float GetDeltaTouchX() const { return DeltaTouchX; }
    float GetDeltaTouchY() const { return DeltaTouchY; }

private:
    static constexpr int STOCK_ICONS = 3;

    void Steer();
    void UpdateBallStockIcons();
    // Contact rows; each answers whether it matched, so only the first matching row acts.
    bool EnterRing(engine::SceneObject& other);
    bool TakePickup(engine::SceneObject& other);
    bool CrossGoal(engine::SceneObject& other);
    bool CaughtInRange(engine::SceneObject& other);
    bool ThrowAtBalloon(engine::SceneObject& other);
    void HaltAndSpin();

    float DeltaTouchX = 0;
    float DeltaTouchY = 0;
    engine::Vec3 StartTouchPosition{0, 0, 0};
    engine::Vec2 MoveTouchPosition{0, 0};
    // The press now held has its touch-down point recorded. A press made during the countdown is
    // taken up at the start signal with the pointer's position then as its origin, so that a
    // finger resting on the screen does not turn the glider by a drag it never made.
    bool pressOriginTaken_ = false;
    bool GoalFlg = false;
    std::vector<engine::ObjectRef> SpotsLight;
    DebugGameScript* GameDebug = nullptr;
    std::array<engine::ObjectRef, STOCK_ICONS> BallStockCounts{};
};
