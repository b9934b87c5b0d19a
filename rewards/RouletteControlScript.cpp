/*
 * Runs the star roulette as a state machine over RouletteMode. OnFirstFrame restores or shuffles
 * the prizes into ItemNum and enters START; from then on OnFrame advances the spin, and the stop
 * and one-more buttons change the mode from outside. Each Turn moves the arrow and then derives
 * SelectIndex from its angle, so the prize is whatever field the arrow rests on. ShowPrize
 * displays it and RouletteResult pays it, at once or after the coin fly-in. The preference store
 * mirrors ItemNum from the time a wheel is laid out until its prize is paid.
 */
#include "RouletteControlScript.h"

#include <string>

#include "RouletteItemScript.h"
#include "engine/core/Log.h"
#include "engine/core/PreferenceStore.h"
#include "engine/core/Random.h"
#include "engine/scene/SoundEmitter.h"
#include "engine/ui/ButtonWidget.h"
#include "engine/ui/ImageWidget.h"
#include "engine/ui/TextWidget.h"
#include "framework/CoinGetAnimScript.h"
#include "framework/LanguageScript.h"
#include "services/ads/AdMobControllerScript.h"

namespace Velmora {
namespace {

using Mode = RouletteControlScript::ROULETTE_MODE;

engine::PreferenceStore& Store() {
    return engine::PreferenceStore::Current();
}

// Index 3 gives "RoulettePosition3", so each field has its own key.
std::string PositionKey(int index) {
    return std::string(RouletteControlScript::SAVE_ROULETTE_POSITION) + std::to_string(index);
}

}  // namespace

RouletteControlScript::RouletteControlScript() : RItems(GlobalDataScript::ROULETTE_NUM) {}

void RouletteControlScript::ReadFields(engine::FieldReader& fields) {
    fields.Read("ImgArrow", ImgArrow);
    fields.Read("RItems", RItems);
    fields.Read("Effect", Effect);
    fields.Read("ImgSelectItem", ImgSelectItem);
    fields.Read("ImgStopBtn", ImgStopBtn);
    fields.Read("ImgOnemoreBtn", ImgOnemoreBtn);
    fields.Read("TxtSelectNum", TxtSelectNum);
    fields.Read("TxtNoThanks", TxtNoThanks);
    fields.Read("ImgBackBtn", ImgBackBtn);
    fields.Read("TxtRouletteStart", TxtRouletteStart);
}

// Returns null for an index out of range, an empty reference or an object without the script, so
// callers must check the result.
RouletteItemScript* RouletteControlScript::Item(int index) const {
    if (index < 0 || index >= static_cast<int>(RItems.size()) || !RItems[index])
        return nullptr;
    return RItems[index]->Get<RouletteItemScript>();
}

void RouletteControlScript::OnFirstFrame() {
    engine::SceneObject* adMob = FindByName("AdMob");
    AdMob = adMob ? adMob->Get<AdMobControllerScript>() : nullptr;
    if (!AdMob)
        engine::Log::Error("StarRoulette: no ad controller \"AdMob\"; one more spin cannot be offered");
    CoinAnim = Object()->Get<CoinGetAnimScript>();
    if (!CoinAnim)
        engine::Log::Error("StarRoulette: " + Object()->PathName() +
                           " has no coin fly-in; coins are paid at once");
    // A wrong count is only logged. The loops still run over ROULETTE_NUM, and Item() returns null
    // for the fields that are absent.
    if (RItems.size() != static_cast<size_t>(GlobalDataScript::ROULETTE_NUM))
        engine::Log::Error("StarRoulette: RItems names " + std::to_string(RItems.size()) +
                           " fields instead of 6");
    // Field 0 counts as selected but its frame is not lit: UpdateSelectItem does nothing until the
    // arrow is over some other field.
    SelectIndex = 0;
    if (ImgArrow)
        arrowAngle_ = engine::WrapDegrees360(ImgArrow->LocalEulerAngles().z);
    for (engine::ObjectRef* hidden :
         {&ImgStopBtn, &ImgBackBtn, &ImgOnemoreBtn, &TxtNoThanks, &TxtRouletteStart})
        SetShown(*hidden, false);
    if (auto* label = TxtNoThanks ? TxtNoThanks->Get<engine::TextWidget>() : nullptr)
        label->SetText(LanguageScript::GetStr(LanguageScript::eDISPLAY_NO::NO_THANK_YOU));
    // The presence of the key marks a pending spin, not its value, which is written as 0.
    if (Store().HasKey(SAVE_ROULETTE_STATUS)) {
        LoadLayout();
    } else {
        BuildLayout();
    }
    StartTime = static_cast<float>(engine::Time::SinceSceneLoad());
    RouletteMode = Mode::START;
}

void RouletteControlScript::LoadLayout() {
    for (int i = 0; i < GlobalDataScript::ROULETTE_NUM; ++i) {
        int value = Store().GetInt(PositionKey(i), 0);
        // Zero passes this check on purpose, since it marks the skin field. A replaced value
        // changes ItemNum but is not written back to the store.
        if (value < 0 || value > GlobalDataScript::COIN_MAX) {
            engine::Log::Error("Preferences: " + PositionKey(i) + " holds " + std::to_string(value) +
                               ", not a prize; the field becomes a blank coin field");
            value = GlobalDataScript::RouletteBlank();
        }
        ItemNum[i] = value;
    }
    InitItemsNum();
}

void RouletteControlScript::BuildLayout() {
    const auto& table = GlobalDataScript::RouletteItemNum();
    for (int i = 0; i < GlobalDataScript::ROULETTE_NUM; ++i)
        ItemNum[i] = table[i];
    // Every position swaps with any position, itself included.
    for (int i = 0; i < GlobalDataScript::ROULETTE_NUM; ++i) {
        const int j = engine::Random::Range(0, GlobalDataScript::ROULETTE_NUM);
        std::swap(ItemNum[i], ItemNum[j]);
    }
    InitItemsNum();
    SaveLayout();
}

void RouletteControlScript::SaveLayout() {
    for (int i = 0; i < GlobalDataScript::ROULETTE_NUM; ++i)
        Store().SetInt(PositionKey(i), ItemNum[i]);
    // Written after the positions, because this key tells the next OnFirstFrame that they can be
    // loaded.
    Store().SetInt(SAVE_ROULETTE_STATUS, 0);
}

void RouletteControlScript::InitItemsNum() {
    for (int i = 0; i < GlobalDataScript::ROULETTE_NUM; ++i)
        InitItem(i);
}

// ItemNum holds a coin amount, or 0 for the skin field. The 0 stays in ItemNum even when the field
// shows blank coins for want of a skin.
void RouletteControlScript::InitItem(int index) {
    RouletteItemScript* item = Item(index);
    if (!item)
        return;
    if (ItemNum[index] != 0) {
        item->Init(nullptr, ItemNum[index]);
        return;
    }
    // The skin field asks again each time, so a restored wheel offers the skin still missing.
    if (auto skin = GlobalDataScript::GetNotHaveItem()) {
        // The count of 1 also tells ShowPrize to pay without the coin fly-in.
        item->Init(skin, 1);
    } else {
        item->Init(nullptr, GlobalDataScript::RouletteBlank());
    }
}

// Each field covers 60 degrees, and field 0 lies across the wrap: above 330, or up to and
// including 30. The tests must run from the highest boundary down. An angle of 100 fails them
// until ITEM_AREA_3 (90) and gives field 2; exactly 330 gives field 5.
int RouletteControlScript::FieldAt(float degrees) {
    if (degrees > ITEM_AREA_1)
        return 0;
    if (degrees > ITEM_AREA_6)
        return 5;
    if (degrees > ITEM_AREA_5)
        return 4;
    if (degrees > ITEM_AREA_4)
        return 3;
    if (degrees > ITEM_AREA_3)
        return 2;
    if (degrees > ITEM_AREA_2)
        return 1;
    return 0;
}

// The early return makes a field tick once on entry and not on every frame the arrow spends over
// it.
void RouletteControlScript::UpdateSelectItem() {
    const int field = FieldAt(arrowAngle_);
    if (field == SelectIndex)
        return;
    SelectIndex = field;
    // Clears every frame, not just the previous one, so a single field stays lit.
    for (int i = 0; i < GlobalDataScript::ROULETTE_NUM; ++i) {
        if (RouletteItemScript* item = Item(i))
            item->NoSelectItem();
    }
    if (RouletteItemScript* item = Item(field))
        item->SelectItem();
}

// The angle is kept even without an arrow image, so the spin still finds a prize. SelectIndex is
// not touched here; call UpdateSelectItem afterwards to bring it in line.
void RouletteControlScript::SetArrowAngle(float degrees) {
    arrowAngle_ = engine::WrapDegrees360(degrees);
    if (ImgArrow)
        ImgArrow->SetLocalEulerAngles(engine::Vec3(0.0f, 0.0f, arrowAngle_));
}

// During START this lasts until the next frame, because StepSpin shows the caption again while the
// mode's time runs.
void RouletteControlScript::RouletteStart() {
    SetShown(TxtRouletteStart, false);
}

float RouletteControlScript::ModeTime() const {
    return static_cast<float>(engine::Time::SinceSceneLoad()) - StartTime;
}

// Pass true for a mode that StepSpin measures with ModeTime. SPEED_MAX, STOP and ONE_MORE have no
// time limit and leave StartTime alone.
void RouletteControlScript::Enter(ROULETTE_MODE mode, bool restartTimer) {
    RouletteMode = mode;
    if (restartTimer)
        StartTime = static_cast<float>(engine::Time::SinceSceneLoad());
}

// RotateSpeed holds the degrees turned in this frame, not a rate. At -1000 degrees per second and
// a frame of 0.02 s it is -20, which takes the arrow from 10 to 350.
void RouletteControlScript::Turn(float degreesPerSecond) {
    RotateSpeed = degreesPerSecond * engine::Time::Delta();
    SetArrowAngle(arrowAngle_ + RotateSpeed);
    UpdateSelectItem();
}

void RouletteControlScript::OnFrame() {
    switch (RouletteMode) {
        case Mode::STOP:
            if (CoinAnim && CoinAnim->AnimMode == CoinGetAnimScript::E_ANIM_MODE::END) {
                // Resetting to IDLE consumes the end of the fly-in; without it the prize would be
                // paid again on the next frame.
                CoinAnim->AnimMode = CoinGetAnimScript::E_ANIM_MODE::IDLE;
                RouletteResult();
            }
            return;
        case Mode::ONE_MORE:
            if (GlobalDataScript::CheckRewardFlg(GlobalDataScript::E_REWARD_ID::STAR_ROULETTE))
                TakeOneMoreSpin();
            return;
        default:
            StepSpin();
    }
}

// The speed law: each timed mode turns the arrow by its own rule and hands over to the next on
// the first frame past its time, turning that frame at the speed the next mode starts from.
void RouletteControlScript::StepSpin() {
    const float t = ModeTime();
    switch (RouletteMode) {
        case Mode::START:
            if (t <= MODE_TIME_START) {
                SetShown(TxtRouletteStart, true);
                return;
            }
            SetShown(TxtRouletteStart, false);
            Enter(Mode::SPEED_UP, true);
            return;
        case Mode::SPEED_UP:
            if (t <= MODE_TIME_UP) {
                // The speed grows linearly from zero: 1 s into the 2 s it is -500 degrees per
                // second.
                Turn(ROTATE_SPEED_MAX * t / MODE_TIME_UP);
                return;
            }
            Turn(ROTATE_SPEED_MAX);
            SetShown(ImgStopBtn, true);
            // From here the wheel turns until PointerUpStop changes the mode.
            Enter(Mode::SPEED_MAX, false);
            return;
        case Mode::SPEED_MAX:
            Turn(ROTATE_SPEED_MAX);
            return;
        case Mode::SPEED_DOWN:
            if (t <= MODE_TIME_DOWN) {
                // Adding ROTATE_SPEED_LAST makes the ramp end at -50 instead of 0, where
                // SPEED_DOWN_2 picks it up. It runs from -1050 at t = 0 through -550 at 1 s to -50
                // at 2 s.
                Turn(ROTATE_SPEED_MAX * (1.0f - t / MODE_TIME_DOWN) + ROTATE_SPEED_LAST);
                return;
            }
            Turn(ROTATE_SPEED_LAST);
            Enter(Mode::SPEED_DOWN_2, true);
            return;
        case Mode::SPEED_DOWN_2:
            if (t <= MODE_TIME_DOWN_2) {
                Turn(ROTATE_SPEED_LAST * (1.0f - t / MODE_TIME_DOWN_2));
                return;
            }
            // The arrow is not turned on this frame, so the prize is read at the angle the last
            // turn left.
            RotateSpeed = 0.0f;
            ShowPrize();
            return;
        default:
            return;
    }
}

// The button appears on reaching full speed. Hiding it before the mode changes keeps another press
// from restarting the slow-down timer.
void RouletteControlScript::PointerUpStop() {
    SetShown(ImgStopBtn, false);
    Enter(Mode::SPEED_DOWN, true);
}

// The reward ID is set before the advert is requested, and OnFrame then waits for the flag under
// that same ID.
void RouletteControlScript::PointerUpOnemore() {
    GlobalDataScript::SetRewardID(GlobalDataScript::E_REWARD_ID::STAR_ROULETTE);
    if (AdMob)
        AdMob->ShowRewardedAd();
    Enter(Mode::ONE_MORE, false);
}

void RouletteControlScript::ShowPrize() {
    // Covers an angle set through SetArrowAngle since the last turn, which leaves SelectIndex
    // behind.
    UpdateSelectItem();
    SetShown(Effect, true);
    RouletteItemScript* item = Item(SelectIndex);
    if (!item) {
        engine::Log::Error("StarRoulette: field " + std::to_string(SelectIndex) +
                           " is missing; nothing to pay");
        // The result step still runs, so the buttons appear, the stars are spent and the saved
        // wheel is dropped.
        Enter(Mode::STOP, false);
        RouletteResult();
        return;
    }
    if (item->ItemObj && item->ItemObj->GetFlg() == ItemObjScript::GET_FLG_TRUE) {
        engine::Log::Info("StarRoulette: " + item->ItemObj->KeyName() +
                          " was won meanwhile; the field pays " +
                          std::to_string(GlobalDataScript::RouletteBlank()) + " coins");
        // Must come before the label, picture and count are read, so that what is shown matches
        // what is paid.
        item->Init(nullptr, GlobalDataScript::RouletteBlank());
    }
    if (auto* label = TxtSelectNum ? TxtSelectNum->Get<engine::TextWidget>() : nullptr)
        label->SetText("x" + std::to_string(item->GetNum()));
    if (auto* picture = ImgSelectItem ? ImgSelectItem->Get<engine::ImageWidget>() : nullptr)
        picture->SetPicture(item->GetIconFile());
    SetShown(ImgSelectItem, true);
    Enter(Mode::STOP, false);
    // A count of 1 pays now, as does a missing fly-in. Otherwise payment waits in STOP until
    // OnFrame sees the animation at END.
    if (item->GetNum() == 1 || !CoinAnim) {
        RouletteResult();
    } else {
        CoinAnim->AnimStart(GlobalDataScript::CoinCount(), item->GetNum());
    }
}

void RouletteControlScript::RouletteResult() {
    PlayResultSound();
    SetShown(ImgBackBtn, true);
    SetShown(ImgOnemoreBtn, true);
    SetShown(TxtNoThanks, true);
    if (RouletteItemScript* item = Item(SelectIndex))
        item->OpenItem();
    GlobalDataScript::SetStarCount(0);
    // Drops only the status key, so the next visit shuffles a new wheel. The position values stay
    // stored, which TakeOneMoreSpin relies on.
    Store().DeleteKey(SAVE_ROULETTE_STATUS);
}

// Undoes the closing steps of RouletteResult: the stars are refilled and the wheel is marked
// pending again. The arrow has not moved since the win, so SelectIndex still names the won field.
void RouletteControlScript::TakeOneMoreSpin() {
    GlobalDataScript::SetStarCount(GlobalDataScript::STAR_MAX);
    const int blank = GlobalDataScript::RouletteBlank();
    ItemNum[SelectIndex] = blank;
    if (RouletteItemScript* item = Item(SelectIndex))
        item->Init(nullptr, blank);
    // The other positions are still in the store, so writing this one is enough to save the whole
    // wheel.
    Store().SetInt(PositionKey(SelectIndex), blank);
    Store().SetInt(SAVE_ROULETTE_STATUS, 0);
    RotateSpeed = 0.0f;
    for (engine::ObjectRef* hidden : {&ImgBackBtn, &ImgOnemoreBtn, &TxtNoThanks, &Effect, &ImgSelectItem})
        SetShown(*hidden, false);
    Enter(Mode::START, true);
}

void RouletteControlScript::PlayResultSound() {
    if (auto* sound = ImgSelectItem ? ImgSelectItem->Get<engine::SoundEmitter>() : nullptr)
        sound->Play();
}

}  // namespace Velmora
