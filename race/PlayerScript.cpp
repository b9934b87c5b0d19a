/*
 * Flies the player's glider from pointer drags and answers what it touches. OnFirstFrame hands the
 * glider to the chase camera and copies the stored tuning over the fields read from the template.
 * Once the start mode is START, each frame steers, applies the attitude, moves, refreshes the
 * stock icons and then runs the base glider's frame. Contact and trigger callbacks act between
 * those frames through shared state: a ring starts a boost that OnFrame steps, and the goal sets
 * GoalFlg, which ends steering.
 */
#include "PlayerScript.h"

#include <cmath>

#include "DebugGameScript.h"
#include "PlayerCameraScript.h"
#include "StageControllerScript.h"
#include "course/InterferenceItemScript.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/ui/ImageWidget.h"

using engine::SceneObject;
using engine::Vec3;

namespace {

constexpr const char* kStockIconPrefix = "BallStockCount_";
constexpr float kPlayerRecoilPower = 150.0f;
const Vec3 kPickupOffset{0, -5, 10};

PlayerCameraScript* MainChaseCamera(engine::Runtime& world) {
    SceneObject* camera = world.FindWithTag("MainCamera");
    return camera ? camera->Get<PlayerCameraScript>() : nullptr;
}

void ShowPicture(const engine::ObjectRef& icon, bool shown) {
    if (SceneObject* object = icon.Get()) {
        if (auto* image = object->Get<engine::ImageWidget>())
            image->SetEnabled(shown);
    }
}

}  // namespace

void PlayerScript::ReadFields(engine::FieldReader& fields) {
    ParagliderScript::ReadFields(fields);
    fields.Read("SpotsLight", SpotsLight);
    fields.Read("FINGER_PLAY", FINGER_PLAY);
    fields.Read("TOUCH_CORRECTION_X", TOUCH_CORRECTION_X);
    fields.Read("TOUCH_CORRECTION_Y", TOUCH_CORRECTION_Y);
    fields.Read("UP_DIRECTION", UP_DIRECTION);
}

void PlayerScript::OnFirstFrame() {
    ParagliderScript::OnFirstFrame();
    if (PlayerCameraScript* camera = MainChaseCamera(World())) {
        camera->CameraSet(Object());
    } else {
        engine::Log::Error("The player's glider found no chase camera on the object tagged MainCamera");
    }
    SceneObject* holder = FindByName("ImgGameDebug");
    GameDebug = holder ? holder->Get<DebugGameScript>() : nullptr;
    if (GameDebug) {
        FINGER_PLAY = GameDebug->GetFingerPlay();
        // A store without the speed answers 0, which would never reach the goal.
        Speed = GameDebug->GetPlayerSpeed();
        // Written as a negated test so that NaN takes the default as well as zero and negative
        // speeds.
        if (!(Speed > 0.0f)) {
            engine::Log::Error("The player's glider found no stored speed; flying the default speed");
            Speed = DebugGameScript::DEFAULT_PLAYER_SPEED;
        }
        TOUCH_CORRECTION_X = GameDebug->GetAmountOfFingerX();
        TOUCH_CORRECTION_Y = GameDebug->GetAmountOfFingerY();
        UP_DIRECTION = GameDebug->GetUpAndDown();
    } else {
        engine::Log::Error("The player's glider found no tuning values on ImgGameDebug; keeping its own");
    }
    for (int i = 0; i < STOCK_ICONS; ++i) {
        // The icon names count from 1, so index 0 is BallStockCount_1 and index 2 is
        // BallStockCount_3.
        BallStockCounts[i] = FindByName(kStockIconPrefix + std::to_string(i + 1));
        ShowPicture(BallStockCounts[i], false);
    }
}

void PlayerScript::OnFrame() {
    if (StageControllerScript::StartMode() != StageControllerScript::E_StartMode::START)
        return;
    // Stepped ahead of the goal test, so GoalFlg alone does not cut a boost short.
    if (SpeedUp == ACCEL)
        Accel();
    if (GoalFlg)
        return;
    Steer();
    AngleLimit();
    Object()->SetEulerAngles(ParagliderAngele);
    CharaMove(DeltaTouchY);
    UpdateBallStockIcons();
    ParagliderScript::OnFrame();
}

void PlayerScript::Steer() {
    const engine::Vec2 pointer = engine::Input::PointerPosition();
    if (engine::Input::PointerPressed() || (engine::Input::PointerHeld() && !pressOriginTaken_)) {
        StartTouchPosition = Vec3(pointer.x, pointer.y, 0);
        // Start and current point coincide here, so a new press begins with a drag of zero.
        MoveTouchPosition = pointer;
        pressOriginTaken_ = true;
    }
    if (engine::Input::PointerHeld()) {
        const float width = static_cast<float>(engine::Input::ScreenWidth());
        const float height = static_cast<float>(engine::Input::ScreenHeight());
        // MoveTouchPosition still holds the previous frame's pointer, as it is updated after this
        // use. The correction enters twice, here and in the angle: with 10, a drag of 600 to the
        // right on a screen 1000 wide gives 6, and then a heading of 60 degrees.
        DeltaTouchX = -(TOUCH_CORRECTION_X * (StartTouchPosition.x - MoveTouchPosition.x) / width);
        DeltaTouchY = TOUCH_CORRECTION_Y * (StartTouchPosition.y - MoveTouchPosition.y) / height;
        // One axis past the threshold lets both through. Below it the attitude stays as it was,
        // yet DeltaTouchY still reaches CharaMove as the vertical speed.
        if (FINGER_PLAY < std::fabs(DeltaTouchX) || FINGER_PLAY < std::fabs(DeltaTouchY)) {
            if (DeltaTouchX != 0)
                ParagliderAngele.y = DeltaTouchX * TOUCH_CORRECTION_X;
            if (DeltaTouchY != 0)
                ParagliderAngele.x = -(DeltaTouchY * UP_DIRECTION * TOUCH_CORRECTION_Y);
            Correction = 1;
        }
        MoveTouchPosition = pointer;
    } else {
        DeltaTouchY = DESCENT_VALUE;
        Correction = 1;
        // Clearing this makes the next press record its own origin instead of measuring from the
        // old one.
        pressOriginTaken_ = false;
    }
}

void PlayerScript::UpdateBallStockIcons() {
    const int count = BallCount();
    // A count outside 0 to 3 leaves the icons as they last were.
    if (count < 0 || count > STOCK_ICONS)
        return;
    for (int i = 0; i < STOCK_ICONS; ++i)
        ShowPicture(BallStockCounts[i], i < count);
}

void PlayerScript::HaltAndSpin() {
    Stop = 0;
    Shake();
    Collide();
}

void PlayerScript::OnContactBegin(const engine::Contact& contact) {
    if (InvincibleFlg || !contact.other)
        return;
    SceneObject& other = *contact.other;
    if (other.CompareTag("NPC")) {
        // The behaviour is looked for up the parents, since the object touched may be a child of
        // the rival. If none is found, the contact counts as an ordinary bump.
        auto* rival = other.GetInParents<ParagliderScript>();
        if (rival && rival->InvincibleFlg) {
            HaltAndSpin();
        } else {
            Recoil(Object(), &other, kPlayerRecoilPower);
            Collide();
        }
    } else if (other.CompareTag("FriableObstacle")) {
        Shake();
        Collide();
    } else if (other.CompareTag("Ball")) {
        auto* ball = other.Get<InterferenceItemScript>();
        // A ball carrying this glider's own tag is ignored, so a throw cannot halt its thrower. A
        // ball without the behaviour still counts as a hit.
        if (ball && ball->MyselfTag == Object()->Tag())
            return;
        HaltAndSpin();
    }
}

void PlayerScript::OnTriggerEntered(const engine::Contact& contact) {
    if (!contact.other)
        return;
    SceneObject& other = *contact.other;
    if (FromOwnRange(contact)) {
        // The armed range only finds balloons to throw at.
        ThrowAtBalloon(other);
        return;
    }
    // The || chain ends at the first row that answers true, so order settles an object fitting two
    // rows: one named CoinObj and tagged Goal would be picked up, not crossed.
    EnterRing(other) || TakePickup(other) || CrossGoal(other) || CaughtInRange(other) ||
        ThrowAtBalloon(other);
}

bool PlayerScript::EnterRing(SceneObject& other) {
    if (!other.CompareTag("PointRing"))
        return false;
    PointRingInhaleFlg = false;
    SpeedUp = ACCEL;
    // Restarting the time gives a second ring met during a boost a full boost of its own.
    AccelTime = 0;
    if (SceneObject* effect = AccelEffect.Get())
        effect->SetActive(true);
    return true;
}

bool PlayerScript::TakePickup(SceneObject& other) {
    if (other.Name() != "CoinObj" && other.Name() != "StarObj")
        return false;
    // The glider's position relative to the stage, deliberately without the stage's own offset.
    const Vec3 local = Object()->LocalPosition();
    other.SetParent(Object(), /*keepWorldPlacement=*/true);
    // Set after the re-parenting, so the pickup's former place has no effect: a glider at local
    // (0, 20, 100) puts it at (0, 15, 110).
    other.SetPosition(local + kPickupOffset);
    return true;
}

bool PlayerScript::CrossGoal(SceneObject& other) {
    if (!other.CompareTag("Goal"))
        return false;
    // Only raises the flag; the camera starts its swing in its own OnFrame.
    if (PlayerCameraScript* camera = MainChaseCamera(World()))
        camera->SetGoalFlg(true);
    // This level attitude stays, because OnFrame returns before writing the steering angles once
    // GoalFlg is set.
    Object()->SetEulerAngles(Vec3(0, 0, 0));
    for (const engine::ObjectRef& light : SpotsLight) {
        if (SceneObject* o = light.Get())
            o->SetActive(true);
    }
    InitSetting();
    GoalFlg = true;
    return true;
}

bool PlayerScript::CaughtInRange(SceneObject& other) {
    if (!other.CompareTag("InterferenceRange"))
        return false;
    // The roles are reversed here: the range belongs to another glider, which throws at this one
    // using its own speed.
    if (auto* thrower = other.GetInParents<ParagliderScript>())
        thrower->BallGenerate(Object(), thrower->Speed);
    return true;
}

bool PlayerScript::ThrowAtBalloon(SceneObject& other) {
    if (!other.CompareTag("FriableObstacle"))
        return false;
    BallGenerate(&other, Speed);
    return true;
}

void PlayerScript::OnTriggerLeft(const engine::Contact& contact) {
    // A ring leaving the throwing range says nothing about the glider's body, so it must not
    // change the inhale flag.
    if (FromOwnRange(contact))
        return;
    if (contact.other && contact.other->CompareTag("PointRing"))
        PointRingInhaleFlg = true;
}
