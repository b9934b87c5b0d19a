#pragma once

#include <string>
#include <vector>

#include "race/ParagliderScript.h"

// A computer-flown glider. From the start signal on it looks ahead with a box sweep every frame,
// picks a target (an obstacle to dodge, an item box or boost ring to fly into), turns its attitude
// accordingly and sets its body's velocity by the law of its kind:
//   LOSER   drifts after the player's glider, at full speed along the world z axis;
//   NORMAL  follows the route markers of its checkpoint course, then homes on the goal;
//   RIVAL   flies along its own heading, dodges obstacles hard and steers into boxes and rings.
// For LOSER and NORMAL the steering values change only the attitude (and so the direction of the
// sweep); only a RIVAL's path follows them.
class AutoScript : public ParagliderScript {
public:
    void OnFirstFrame() override;
    void OnFrame() override;
    void OnContactBegin(const engine::Contact& contact) override;
    void OnContactStay(const engine::Contact& contact) override;
    void OnTriggerEntered(const engine::Contact& contact) override;
    void OnTriggerLeft(const engine::Contact& contact) override;

    // Targeting and route state, read by tests and tools.
    float GetMoveX() const { return MoveX; }
    float GetMoveY() const { return MoveY; }
    float GetRayRange() const { return RAY_RANGE; }
    float GetRaySize() const { return RAY_SIZE; }
    const std::string& GetTagName() const { return TagName; }
    engine::SceneObject* GetHitObj() const { return HitObj.Get(); }
    engine::SceneObject* GetHitItemObj() const { return HitItemObj.Get(); }
    engine::SceneObject* GetPlayer() const { return Player.Get(); }
    const engine::Vec3& GetReturnValue() const { return ReturnValue; }
    const std::vector<engine::Vec3>& GetCheckPoint() const { return CheckPoint; }
    int GetCheckPointCount() const { return CheckPointCount; }
    const engine::Vec3& GetGoalPos() const { return GoalPos; }
    float GetCorrection() const { return Correction; }

private:
    static constexpr float LOSER_SWAY_DEGREES = 14.0f;
    static constexpr float LOSER_SWAY_SECONDS = 2.2f;

    void ShowKindLook();

    engine::ObjectRef LoserModel;  // the model a LOSER sways, when it has one
    static constexpr float OBSTACLE_AVOID = 5.0f;
    static constexpr float RAY_RANGE_DEFAULT = 20.0f;
    static constexpr float RAY_SIZE_DEFAULT = 10.0f;
    static constexpr float RAY_GROWTH = 10.0f;
    static constexpr float RIVAL_AVOID_FACTOR = 10.0f;
    static constexpr float PASS_MARGIN = 10.0f;
    static constexpr float YAW_PER_MOVE = 9.0f;
    static constexpr float ROLL_PER_MOVE = -3.0f;
    static constexpr float PITCH_PER_MOVE = -3.0f;
    static constexpr float PITCH_DEAD_ZONE = 0.5f;
    static constexpr float PLAYER_NEAR = 4.0f;
    static constexpr float PLAYER_TRACKING_SPEED = 15.0f;
    static constexpr float CHECK_POINT_REACHED = 5.0f;
    static constexpr float RECOIL_POWER = 100.0f;

    // Looks ahead and applies the sweep rules.
    void LookAhead();
    // Starts a dodge away from HitObj, as its kind dodges.
    void DodgeHitObj();
    // -OBSTACLE_AVOID when HitObj lies to the right (larger x), else +OBSTACLE_AVOID.
    float RandamObstacle() const;
    // Steers toward a target that lies (disX, disY) away from the glider, glider minus target.
    void MoveItem(float disX, float disY);
    // Back to straight flight: no target, a slight nose-down sink.
    void MoveNormal();
    // A RIVAL widens its sweep.
    void ChangeBoXRaySize();
    void ResetRaySize();
    void PlayerTracking();
    void CheckPointTracking();
    engine::Vec3 VelocityMoveTowards(const engine::Vec3& current, const engine::Vec3& target, float speed);
    engine::Vec3 CheckPointVelocityMoveTowards(const engine::Vec3& current, const engine::Vec3& target,
                                               float speed);
    // Speed × Correction × SpeedUp × InvincibleSpeed × RankSpeed × Stop.
    float SpeedProduct() const;
    void SetVelocity(const engine::Vec3& velocity);
    // The target lies more than `margin` behind the glider in z; a target that is gone counts as
    // left behind.
    bool TargetBehind(float margin) const;
    bool HasTarget() const;
    void CollectCheckPoints();

    float MoveX = 0;
    float MoveY = 0;
    float RAY_RANGE = RAY_RANGE_DEFAULT;
    float RAY_SIZE = RAY_SIZE_DEFAULT;
    float ItemMove = 2;
    std::string TagName;
    engine::ObjectRef HitObj;
    engine::ObjectRef HitItemObj;
    engine::ObjectRef Player;
    engine::Vec3 ReturnValue{0, 0, 0};
    std::vector<engine::Vec3> CheckPoint;
    int CheckPointCount = 0;
    engine::Vec3 GoalPos{0, 0, 0};
};
