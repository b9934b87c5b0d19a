/*
 * Runs a gacha draw as a state machine stepped once per frame: a first phase of random length, a
 * second with its own length and pace, then the landing. A coin draw starts from the touch, an
 * advert draw from the reward that the idle state polls for; both go through InitGachaAnim.
 * SelectItemNum walks the unowned skins, and where it stands at the end decides the prize. Coins
 * are taken on landing, not on the touch. A draw cut short by disabling the object puts the
 * earlier selection back.
 */
#include "ItemGachaScript.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/scene/SoundEmitter.h"
#include "engine/ui/ImageWidget.h"
#include "engine/ui/TextWidget.h"
#include "framework/GlobalDataScript.h"
#include "services/ads/AdMobControllerScript.h"

namespace Velmora {
void ItemGachaScript::ReadFields(engine::FieldReader& fields) {
    fields.Read("GachaParent", GachaParent);
    fields.Read("EffectRay", EffectRay);
    fields.Read("PnlFilter", PnlFilter);
    fields.Read("TxtGachaPrice", TxtGachaPrice);
    fields.Read("ImgGachaItemSelect", ImgGachaItemSelect);
    fields.Read("AcpGachaSelect", AcpGachaSelect);
    fields.Read("AcpGachaGet", AcpGachaGet);
}

float ItemGachaScript::Now() const {
    return static_cast<float>(engine::Time::SinceSceneLoad());
}

void ItemGachaScript::OnFirstFrame() {
    engine::SceneObject* adMob = FindByName("AdMob");
    AdMob = adMob ? adMob->Get<AdMobControllerScript>() : nullptr;
    if (!AdMob)
        engine::Log::Error("ItemCollection: no ad controller \"AdMob\"; the re-draw cannot be offered");
    SetShown(EffectRay, false);
    SetShown(PnlFilter, false);
    MyAudio = Object()->Get<engine::SoundEmitter>();
    ShowPrice();
}

void ItemGachaScript::ShowPrice() {
    if (auto* label = TxtGachaPrice ? TxtGachaPrice->Get<engine::TextWidget>() : nullptr)
        label->SetText(std::to_string(GlobalDataScript::GetNowGachaPrice()));
}

// Touches during a draw are ignored. Holding exactly the price is enough, as only a smaller count
// is turned away.
void ItemGachaScript::PointerUpGacha() {
    if (AnimMode != ANIME_IDLE)
        return;
    if (GlobalDataScript::GachaPrice().empty()) {
        engine::Log::Error("ItemCollection: the gacha has no prices; a coin-paid draw is refused");
        return;
    }
    if (GlobalDataScript::CoinCount() < GlobalDataScript::GetNowGachaPrice())
        return;
    InitGachaAnim();
}

void ItemGachaScript::PointerUpGachaRe() {
    if (AnimMode != ANIME_IDLE)
        return;
    // The reward is named before the advert is shown; OnFrame asks for the same ID while idle and
    // starts the draw from there.
    GlobalDataScript::SetRewardID(GlobalDataScript::E_REWARD_ID::ITEM_GET_GACHA);
    if (AdMob)
        AdMob->ShowRewardedAd();
}

void ItemGachaScript::HideEffect() {
    SetShown(EffectRay, false);
}

void ItemGachaScript::InitGachaAnim() {
    NotGetItems.clear();
    for (const auto& skin : GlobalDataScript::ItemObjList()) {
        if (skin && skin->GetFlg() == ItemObjScript::GET_FLG_FALSE)
            NotGetItems.push_back(skin);
    }
    // With nothing left to win the mode stays idle, so the later steps can index NotGetItems
    // without testing for an empty list.
    if (NotGetItems.empty())
        return;
    // Kept before the cycling overwrites the selection, for AbandonDraw to restore.
    selectionBeforeDraw_ = GlobalDataScript::SelectItemKeyName();
    StartTime = Now();
    SetShown(EffectRay, false);
    AnimMode = ANIME_START;
    AnimeStartTime = engine::Random::Range(ANIME_START_TIME_MIN, ANIME_START_TIME_MAX);
    if (auto* picture = ImgGachaItemSelect ? ImgGachaItemSelect->Get<engine::ImageWidget>() : nullptr)
        picture->SetColor(GlobalDataScript::UnownedItemColor());
    SetShown(PnlFilter, true);
}

void ItemGachaScript::OnFrame() {
    switch (AnimMode) {
        case ANIME_IDLE:
            if (GlobalDataScript::CheckRewardFlg(GlobalDataScript::E_REWARD_ID::ITEM_GET_GACHA))
                InitGachaAnim();
            return;
        case ANIME_START:
            GachaSelectItemAnim(AnimeStartTime, ANIME_START_SWITCHING_TIME, ANIME_DECELERATE);
            return;
        case ANIME_DECELERATE:
            GachaSelectItemAnim(ANIME_DECELERATE_TIME, ANIME_DECELERATE_SWITCHING_TIME, ANIME_END);
            return;
        case ANIME_END:
            Land();
            return;
        default:
            return;
    }
}

void ItemGachaScript::GachaSelectItemAnim(float modeTime, float animTime, int nextMode) {
    // StartTime restarts with each phase, so modeTime counts from that phase's own beginning. The
    // frame that changes phase shows no new picture.
    if (Now() - StartTime > modeTime) {
        AnimMode = nextMode;
        StartTime = Now();
        return;
    }
    // At most one picture changes per frame. With an animTime of 0.1 s and frames of 0.04 s,
    // StopTime goes 0.06, 0.02, -0.02, so the picture changes on every third frame.
    StopTime -= engine::Time::Delta();
    if (StopTime > 0.0f)
        return;
    StopTime = animTime;
    // The index carries over from the previous draw, whose list may have been longer.
    if (SelectItemNum >= static_cast<int>(NotGetItems.size()))
        SelectItemNum = 0;
    const ItemObjScript& candidate = *NotGetItems[SelectItemNum];
    ShowPicture(candidate, false);
    // Passing candidates go in unsaved; the saving setter is used when the draw lands or is
    // abandoned.
    GlobalDataScript::SetSelectItemKeyNameUnsaved(candidate.KeyName());
    SelectItemNum += 1;
    PlaySound(AcpGachaSelect);
}

void ItemGachaScript::Land() {
    // Set to idle first, so if hiding GachaParent below disables this object, AbandonDraw does not
    // take the prize's selection back.
    AnimMode = ANIME_IDLE;
    if (SelectItemNum >= static_cast<int>(NotGetItems.size()))
        SelectItemNum = 0;
    // The index already stands one past the last picture shown: with three skins and index 1 shown
    // last, the prize is index 2; with index 2 shown last, it wraps to index 0.
    const std::shared_ptr<ItemObjScript> prize = NotGetItems[SelectItemNum];
    for (const auto& skin : GlobalDataScript::ItemObjList()) {
        if (skin && skin->KeyName() == prize->KeyName()) {
            skin->OpenItem();
            GlobalDataScript::SetSelectItemKeyName(skin->KeyName());
            ShowPicture(*skin, true);
            break;
        }
    }
    PlaySound(AcpGachaGet);
    SetShown(EffectRay, true);
    SetShown(PnlFilter, false);
    Schedule("HideEffect", 2.0f, [this] { HideEffect(); });
    // The price label doubles as the switch for payment: an object without one lands its draw
    // without charging coins.
    if (TxtGachaPrice)
        ChargePrice();
    if (!GlobalDataScript::GetNotHaveItem())
        SetShown(GachaParent, false);
}

void ItemGachaScript::ChargePrice() {
    if (GlobalDataScript::GachaPrice().empty()) {
        engine::Log::Error("ItemCollection: the gacha has no prices; the draw is not charged");
        return;
    }
    // The charge uses the current price, so it has to come before UpdateGachaPrice; 300 coins at a
    // price of 100 leave 200. ShowPrice then puts up the price of the next draw.
    GlobalDataScript::SetCoinCount(GlobalDataScript::CoinCount() - GlobalDataScript::GetNowGachaPrice());
    GlobalDataScript::UpdateGachaPrice();
    ShowPrice();
}

void ItemGachaScript::ShowPicture(const ItemObjScript& skin, bool revealed) {
    auto* picture = ImgGachaItemSelect ? ImgGachaItemSelect->Get<engine::ImageWidget>() : nullptr;
    if (!picture)
        return;
    picture->SetPicture(skin.IconFile());
    // Pictures shown while cycling keep the unowned tint set by InitGachaAnim.
    if (revealed)
        picture->SetColor(engine::Color{1, 1, 1, 1});
}

void ItemGachaScript::PlaySound(const std::string& clip) {
    if (!MyAudio || clip.empty())
        return;
    MyAudio->SetClip(clip);
    MyAudio->Play();
}

void ItemGachaScript::OnDisabled() {
    AbandonDraw();
}

// A draw cut short wins nothing: the owned skin selected before it is the selection again.
void ItemGachaScript::AbandonDraw() {
    if (AnimMode == ANIME_IDLE)
        return;
    AnimMode = ANIME_IDLE;
    GlobalDataScript::SetSelectItemKeyName(selectionBeforeDraw_);
    engine::Log::Info("ItemCollection: a draw was cut short; " + selectionBeforeDraw_ + " stays selected");
}

}  // namespace Velmora
