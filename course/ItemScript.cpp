#include "ItemScript.h"

#include "engine/core/Log.h"
#include "engine/physics/CollisionVolume.h"
#include "engine/scene/SoundEmitter.h"
#include "race/ParagliderScript.h"

using engine::SceneObject;
using engine::Vec3;

namespace {

const Vec3 kRidePosition{0, 0, 5};
const Vec3 kFacingAngles{0, 180, 0};

Vec3 MoveTowards(const Vec3& from, const Vec3& to, float maxStep) {
    const Vec3 delta = to - from;
    const float distance = glm::length(delta);
    if (distance <= maxStep || distance < 1e-6f)
        return to;
    return from + delta / distance * maxStep;
}

void Show(const engine::ObjectRef& object, bool shown) {
    if (SceneObject* o = object.Get())
        o->SetActive(shown);
}

// The glider that takes a box: the object itself when its own volume touched ("Player"), or the
// glider above its body object ("Human").
SceneObject* CollectorOf(SceneObject& other) {
    if (other.Name() == "Player")
        return other.Get<ParagliderScript>() ? &other : nullptr;
    if (other.Name() == "Human" && other.Parent()) {
        auto* glider = other.Parent()->GetInParents<ParagliderScript>();
        return glider ? glider->Object() : nullptr;
    }
    return nullptr;
}

}  // namespace

void ItemScript::ReadFields(engine::FieldReader& fields) {
    fields.ReadEnum("ItemType", ItemType);
    fields.Read("StronBox", StronBox);
    fields.Read("OpenStrongBox", OpenStrongBox);
    fields.Read("ItemBall", ItemBall);
    fields.Read("ItemInvincible", ItemInvincible);
    fields.Read("ItemGetConfirm", ItemGetConfirm);
}

ParagliderScript* ItemScript::GetScript() const {
    SceneObject* collector = script.Get();
    return collector ? collector->Get<ParagliderScript>() : nullptr;
}

void ItemScript::OnFirstFrame() {
    ItemGet = Object()->Get<engine::SoundEmitter>();
    ItemGetInit = ItemGet ? ItemGet->ClipPath() : std::string();
    MyFirstPos = Object()->Position();
    MyCollider = Object()->Get<engine::CollisionVolume>();
    if (!MyCollider)
        engine::Log::Error(Object()->PathName() + ": an item box without a trigger volume cannot be taken");
    GetFlg = false;
    TargetPos = true;
    Timer = 0;
    Show(OpenStrongBox, false);
    HideItems();
}

void ItemScript::HideItems() {
    Show(ItemBall, false);
    Show(ItemInvincible, false);
}

void ItemScript::OnTriggerEntered(const engine::Contact& contact) {
    SceneObject* other = contact.other;
    if (GetFlg || !other || !other->CompareTag("Player"))
        return;
    PlayItemGet(ItemGetInit);
    Show(StronBox, false);
    Show(OpenStrongBox, true);
    GetFlg = true;
    if (MyCollider)
        MyCollider->SetEnabled(false);
    Object()->SetParent(other, /*keepWorldPlacement=*/false);
    Object()->SetLocalPosition(kRidePosition);
    Object()->SetLocalEulerAngles(kFacingAngles);
    Show(ItemType == E_ITEMTYPE::BALL ? ItemBall : ItemInvincible, true);
    script = CollectorOf(*other);
}

void ItemScript::OnFrame() {
    const float dt = engine::Time::Delta();
    if (GetFlg) {
        Timer += dt;
        if (Timer > RevivalTime) {
            Object()->SetParent(Object()->Root(), /*keepWorldPlacement=*/true);
            Object()->SetLocalEulerAngles(kFacingAngles);
            Object()->SetPosition(Vec3(MyFirstPos.x, 0, MyFirstPos.z));
            GetFlg = false;
            TargetPos = false;
            if (MyCollider)
                MyCollider->SetEnabled(true);
            Show(StronBox, true);
            HideItems();
            Show(OpenStrongBox, false);
            Grant();
            PlayItemGet(ItemGetConfirm);
            Timer = 0;
        }
    }
    // While it rides with a glider the box stays where the glider carries it; it flies home once
    // it has handed its item over.
    if (!TargetPos && !GetFlg) {
        Object()->SetPosition(MoveTowards(Object()->Position(), MyFirstPos, MOVE_SPEED * dt));
        if (glm::length(Object()->Position() - MyFirstPos) < HOME_DISTANCE)
            TargetPos = true;
    }
}

void ItemScript::Grant() {
    ParagliderScript* glider = GetScript();
    if (!glider)
        return;
    if (ItemType == E_ITEMTYPE::INVINCIBLE) {
        glider->InvincibleInit();
    } else {
        glider->InterferenceInit();
        glider->SetBallCount(glider->BallCount() + 1);
    }
}

// The clip is put in place when a sound starts rather than put back right after it: the source
// goes on with a clip swapped while it plays, so putting the take sound back at once would replace
// the grant sound just started.
void ItemScript::PlayItemGet(const std::string& clip) {
    if (!ItemGet || clip.empty())
        return;
    if (ItemGet->ClipPath() != clip)
        ItemGet->SetClip(clip);
    ItemGet->Play();
}
