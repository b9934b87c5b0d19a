/*
 * Flies a computer glider by turning what lies ahead into steering values, and those into attitude
 * and velocity. Each frame LookAhead sweeps a box forward and records what it meets in TagName and
 * HitObj; MoveX and MoveY follow from that and set the angles, and the pilot's kind then decides
 * how it travels: RIVAL by CharaMove, NORMAL along checkpoints, LOSER after the player. Contact
 * and trigger callbacks change the same steering state between frames, and HitItemObj keeps an
 * item or ring whose trigger the glider is inside. ParagliderScript::OnFrame runs last, once the
 * attitude is set.
 */
#include "AutoScript.h"

#include <algorithm>
#include <cmath>

#include "InterferenceItemScript.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsWorld.h"
#include "race/StageControllerScript.h"

using engine::SceneObject;
using engine::Vec3;

namespace {

// A LOSER's drift toward the player is reckoned per frame of this length, whatever the frame rate.
constexpr float kTrackingFrameSeconds = 1.0f / 60.0f;

constexpr const char* kObstacle = "Obstacle";
constexpr const char* kFriableObstacle = "FriableObstacle";
constexpr const char* kItem = "Item";
constexpr const char* kPointRing = "PointRing";
constexpr float kItemDeadZoneX = 0.1f;
constexpr float kItemDeadZoneY = 1.0f;

bool IsItemOrRing(const std::string& tag) {
    return tag == kItem || tag == kPointRing;
}

}  // namespace

void AutoScript::OnFirstFrame() {
    ParagliderScript::OnFirstFrame();
    SceneObject* stage = Object()->Root();
    Player = stage ? stage->FindChild("Player") : nullptr;
    if (ParagliderScript* player = Player ? Player->Get<ParagliderScript>() : nullptr) {
        Speed = player->Speed;
    } else {
        engine::Log::Error(Object()->PathName() + ": a computer glider found no Player on its stage");
    }
    CheckPointCount = 0;
    ShowKindLook();
    // Stays null for the other kinds, and that alone keeps the sway in OnFrame to losers.
    LoserModel = AutoType == E_AutoType::LOSER ? Object()->FindChild("Model") : nullptr;
    if (AutoType == E_AutoType::NORMAL) {
        // GoalPos has to be known before CollectCheckPoints, which sorts by distance to it.
        if (SceneObject* goal = FindWithTag("Goal")) {
            GoalPos = goal->Position();
        } else {
            engine::Log::Error(Object()->PathName() + ": a NORMAL pilot found no object tagged Goal");
        }
        CollectCheckPoints();
    }
}

void AutoScript::ShowKindLook() {
    // The template may carry one look per kind of pilot (a trail in the kind's colour): the
    // kind's own is shown, so the three kinds can be told apart on the course.
    static const char* const kLooks[] = {"LoserLook", "NormalLook", "RivalLook"};
    // The kind's number is used as an index into kLooks, so the names must stay in the order of
    // the E_AutoType values.
    const int kind = static_cast<int>(AutoType);
    for (int i = 0; i < 3; ++i) {
        if (SceneObject* look = Object()->FindChild(kLooks[i]))
            look->SetActive(i == kind);
    }
}

void AutoScript::CollectCheckPoints() {
    const char* tag = nullptr;
    if (AutoTypeNormalCheckPointCourse == CHECK_POINT_COURSE_TYPE_1)
        tag = "CheckPoint1";
    else if (AutoTypeNormalCheckPointCourse == CHECK_POINT_COURSE_TYPE_0)
        tag = "CheckPoint0";
    // Any other course has no markers; the list stays empty and CheckPointTracking heads straight
    // for the goal.
    if (!tag)
        return;
    std::vector<Vec3> points;
    for (SceneObject* marker : World().FindAllWithTag(tag))
        points.push_back(marker->Position());
    const Vec3 goal = GoalPos;
    // Only a marker's z counts, so one far off to the side is still sorted by its place along the
    // course. With the goal at z 100, markers at 80, 20 and 50 get keys 20, 80 and 50 and are
    // flown as 20, 50, 80.
    auto key = [&goal](const Vec3& p) { return glm::length(Vec3(0, 0, p.z) - goal); };
    std::stable_sort(points.begin(), points.end(),
                     [&key](const Vec3& a, const Vec3& b) { return key(a) > key(b); });
    CheckPoint.insert(CheckPoint.end(), points.begin(), points.end());
}

void AutoScript::OnFrame() {
    if (StageControllerScript::StartMode() != StageControllerScript::E_StartMode::START)
        return;
    if (SpeedUp == ACCEL)
        Accel();

    LookAhead();

    // An obstacle is held until it is passed or gone, even when the sweep no longer meets it, so
    // the sidestep is not cut short. The margin is added here, whereas TargetBehind subtracts it.
    if (TagName == kObstacle) {
        SceneObject* obstacle = HitObj.Get();
        if (!obstacle || obstacle->Position().z < Object()->Position().z + PASS_MARGIN) {
            ResetRaySize();
            MoveNormal();
        }
    }

    ParagliderAngele.y = YAW_PER_MOVE * MoveX;
    ParagliderAngele.z = ROLL_PER_MOVE * MoveX;
    AngleLimit();
    // Inside the dead zone the pitch is not set to zero but keeps its last value.
    if (MoveY < -PITCH_DEAD_ZONE || MoveY > PITCH_DEAD_ZONE)
        ParagliderAngele.x = PITCH_PER_MOVE * MoveY;

    switch (AutoType) {
        case E_AutoType::RIVAL:
            CharaMove(MoveY);
            break;
        case E_AutoType::NORMAL:
            CheckPointTracking();
            break;
        case E_AutoType::LOSER:
            PlayerTracking();
            break;
    }

    Object()->SetEulerAngles(ParagliderAngele);
    if (engine::SceneObject* model = LoserModel.Get()) {
        // A loser's lazy sway, on its model only: it reads as one from afar, and its attitude and
        // path stay those of its kind.
        const double phase = engine::Time::Now() * glm::two_pi<double>() / LOSER_SWAY_SECONDS;
        model->SetLocalEulerAngles(Vec3(0, 0, LOSER_SWAY_DEGREES * static_cast<float>(std::sin(phase))));
    }
    ParagliderScript::OnFrame();
}

void AutoScript::LookAhead() {
    const Vec3 position = Object()->Position();
    // The box grows with the glider's own scale as well as with RAY_SIZE.
    const Vec3 halfExtents = Object()->LocalScale() * RAY_SIZE;
    const std::optional<engine::SweepHit> hit = engine::PhysicsWorld::Of(World()).SweepBox(
        position, halfExtents, Object()->Forward(), RAY_RANGE, engine::LayerMask::All(), Object());

    if (hit && hit->object) {
        SceneObject& other = *hit->object;
        if (other.CompareTag(kObstacle)) {
            // Only the first sighting picks a side; choosing again each frame could flip the
            // sidestep as the glider crosses the obstacle's x.
            if (TagName != kObstacle) {
                TagName = kObstacle;
                HitObj = &other;
                MoveY = 0;
                DodgeHitObj();
            }
        } else if (IsItemOrRing(other.Tag())) {
            TagName = other.Tag();
            HitObj = &other;
            // Other kinds note the item but do not steer for it on sight.
            if (AutoType == E_AutoType::RIVAL) {
                const Vec3 target = other.Position();
                MoveItem(position.x - target.x, position.y - target.y);
            }
        } else if (HasTarget() && TargetBehind(PASS_MARGIN)) {
            ChangeBoXRaySize();
            MoveNormal();
        }
        return;
    }
    SceneObject* item = HitItemObj.Get();
    // With nothing ahead, any kind of pilot steers for the item whose trigger it is in, unless it
    // is still dodging an obstacle.
    if (item && TagName != kObstacle) {
        ChangeBoXRaySize();
        const Vec3 target = item->Position();
        MoveItem(position.x - target.x, position.y - target.y);
    }
}

bool AutoScript::HasTarget() const {
    return TagName == kObstacle || IsItemOrRing(TagName);
}

bool AutoScript::TargetBehind(float margin) const {
    SceneObject* target = HitObj.Get();
    // A target that no longer exists counts as behind, so it can be let go.
    return !target || target->Position().z < Object()->Position().z - margin;
}

void AutoScript::DodgeHitObj() {
    if (AutoType == E_AutoType::RIVAL) {
        ResetRaySize();
        MoveX = RandamObstacle() * RIVAL_AVOID_FACTOR;
    } else {
        MoveX = RandamObstacle();
    }
}

// Picks the side away from the obstacle, not a random one: an obstacle at greater x gives a
// negative MoveX, while one at equal or smaller x, or none, gives a positive one.
float AutoScript::RandamObstacle() const {
    SceneObject* obstacle = HitObj.Get();
    if (obstacle && obstacle->Position().x > Object()->Position().x)
        return -OBSTACLE_AVOID;
    return OBSTACLE_AVOID;
}

void AutoScript::MoveItem(float disX, float disY) {
    // The differences are own position minus target, so a negative one means the target lies at
    // greater x or y. From x 2.0 to a target at 2.5, disX is -0.5, below -0.1, and MoveX becomes
    // +ItemMove. Within the dead zone the axis is set to 0, which stops the glider weaving about
    // the line.
    if (disX < -kItemDeadZoneX)
        MoveX = ItemMove;
    else if (disX > kItemDeadZoneX)
        MoveX = -ItemMove;
    else
        MoveX = 0;
    if (disY < -kItemDeadZoneY)
        MoveY = ItemMove;
    else if (disY > kItemDeadZoneY)
        MoveY = -ItemMove;
    else
        MoveY = 0;
    Correction = 1;
}

// Ends a dodge or a chase: no sideways steering, MoveY at its resting -1 and no target. HitItemObj
// is kept, so LookAhead can steer for that item again.
void AutoScript::MoveNormal() {
    Correction = 1;
    MoveX = 0;
    MoveY = -1;
    TagName.clear();
    HitObj = engine::ObjectRef();
}

void AutoScript::ChangeBoXRaySize() {
    if (AutoType != E_AutoType::RIVAL)
        return;
    // Each call adds to the last, so a rival looks further and wider until ResetRaySize.
    RAY_RANGE += RAY_GROWTH;
    RAY_SIZE += RAY_GROWTH;
}

void AutoScript::ResetRaySize() {
    RAY_RANGE = RAY_RANGE_DEFAULT;
    RAY_SIZE = RAY_SIZE_DEFAULT;
}

float AutoScript::SpeedProduct() const {
    // The factors multiply, so a Stop of 0 cancels all forward speed whatever boost is running.
    return Speed * Correction * SpeedUp * InvincibleSpeed * RankSpeed * static_cast<float>(Stop);
}

void AutoScript::SetVelocity(const Vec3& velocity) {
    if (ParagliderRig)
        ParagliderRig->HoldVelocity(velocity);
}

void AutoScript::PlayerTracking() {
    SceneObject* player = Player.Get();
    if (!player)
        return;
    const Vec3 position = Object()->Position();
    // Within PLAYER_NEAR no new velocity is given here.
    if (glm::length(player->Position() - position) > PLAYER_NEAR)
        SetVelocity(VelocityMoveTowards(position, player->Position(), PLAYER_TRACKING_SPEED));
}

Vec3 AutoScript::VelocityMoveTowards(const Vec3& current, const Vec3& target, float speed) {
    const float angle = std::atan2(target.y - current.y, target.x - current.x);
    // The sideways and vertical parts are one frame's amount at 60 frames per second, used as a
    // velocity: taken from the real frame time they would make the drift depend on the frame rate.
    const float step = speed * kTrackingFrameSeconds;
    // The drift has the same size at any distance; only its direction follows the player. At speed
    // 6 the step is 0.1, so a player 3 across and 4 up gives 0.06 and 0.08, with SpeedProduct as
    // the forward part.
    ReturnValue = Vec3(std::cos(angle) * step, std::sin(angle) * step, SpeedProduct());
    return ReturnValue;
}

void AutoScript::CheckPointTracking() {
    const Vec3 position = Object()->Position();
    if (CheckPointCount >= static_cast<int>(CheckPoint.size())) {
        SetVelocity(CheckPointVelocityMoveTowards(position, GoalPos, Speed));
    } else if (glm::length(CheckPoint[CheckPointCount] - position) > CHECK_POINT_REACHED) {
        SetVelocity(CheckPointVelocityMoveTowards(position, CheckPoint[CheckPointCount], Speed));
    } else {
        // Reaching a point only advances the count; the velocity toward the next one is set on the
        // following frame.
        ++CheckPointCount;
    }
}

Vec3 AutoScript::CheckPointVelocityMoveTowards(const Vec3& current, const Vec3& target, float speed) {
    const Vec3 delta = target - current;
    const float length = glm::length(delta);
    // Scales the direction to SpeedProduct: an offset of (0, 3, 4) has length 5 and gives 0.6 and
    // 0.8 of it. The length test avoids dividing by zero when the glider is on the target.
    ReturnValue = length > 1e-6f ? delta / length * SpeedProduct() : Vec3(0);
    return ReturnValue;
}

void AutoScript::OnContactBegin(const engine::Contact& contact) {
    SceneObject* other = contact.other;
    if (!other)
        return;
    if (other->CompareTag("Ball")) {
        const auto* ball = other->GetInParents<InterferenceItemScript>();
        if (ball && ball->MyselfTag == Object()->Tag())
            return;  // a computer glider's ball never stops a computer glider
        if (!InvincibleFlg) {
            Stop = 0;
            Shake();
            Collide();
        }
    } else if (other->CompareTag("Player")) {
        if (InvincibleFlg)
            return;
        const auto* player = other->GetInParents<ParagliderScript>();
        // An invincible player stops this glider outright; otherwise the two only recoil.
        if (player && player->InvincibleFlg) {
            Stop = 0;
            Shake();
            Collide();
        } else {
            Recoil(Object(), other, RECOIL_POWER);
            Collide();
        }
    } else if (other->CompareTag("NPC")) {
        if (InvincibleFlg)
            return;
        Recoil(Object(), other, RECOIL_POWER);
        Collide();
    }
}

void AutoScript::OnContactStay(const engine::Contact& contact) {
    SceneObject* other = contact.other;
    if (!other || !(other->CompareTag(kObstacle) || other->CompareTag(kFriableObstacle)))
        return;
    // Picks a sidestep only while MoveX is 0, 1 or -1; any other value is kept, so a dodge under
    // way is not chosen again at each contact.
    if (MoveX == 0 || MoveX == -1 || MoveX == 1) {
        HitObj = other;
        DodgeHitObj();
    }
    CharaMove(MoveY);
}

void AutoScript::OnTriggerEntered(const engine::Contact& contact) {
    SceneObject* other = contact.other;
    if (!other || FromOwnRange(contact))
        return;
    // Entering any trigger that is not its own range ends the present chase, before the new item
    // or ring is recorded below.
    if (IsItemOrRing(TagName)) {
        ChangeBoXRaySize();
        MoveNormal();
    }
    if (other->CompareTag(kPointRing)) {
        PointRingInhaleFlg = false;
        // OnFrame sees this value and calls Accel, and SpeedProduct uses it as a factor. AccelTime
        // goes back to 0 at every ring.
        SpeedUp = ACCEL;
        AccelTime = 0;
        HitItemObj = other;
    } else if (other->CompareTag(kItem)) {
        HitItemObj = other;
    } else if (other->CompareTag("InterferenceRange")) {
        ParagliderScript* owner = other->GetInParents<ParagliderScript>();
        // The range's owner launches the ball, with this glider as the target and the owner's
        // speed; a glider's own range is ignored.
        if (owner && owner != this)
            owner->BallGenerate(Object(), owner->Speed);
    } else if (other->CompareTag("Goal")) {
        InitSetting();
    }
}

void AutoScript::OnTriggerLeft(const engine::Contact& contact) {
    if (FromOwnRange(contact))
        return;
    // Only leaving the remembered item clears it: if the glider has since entered another, leaving
    // the first must not drop the second.
    if (contact.other && HitItemObj && contact.other == HitItemObj.Get()) {
        HitItemObj = engine::ObjectRef();
        PointRingInhaleFlg = true;
    }
}
