/*
 * Runs the prize screen: the first frame fixes what is on offer, the get button asks for an
 * advert, and OnFrame watches for the grant and pays once. ItemObj decides between skin and coins
 * both for the display and for the payment, so the player gets what was shown. The flag paid_
 * locks both buttons during the delay before the game scene returns. Leaving the screen drops a
 * request that is still open.
 */
#include "ProgressResultScript.h"

#include <string>

#include "GlobalDataScript.h"
#include "ItemObjScript.h"
#include "LevelEndActions.h"
#include "engine/core/Log.h"
#include "engine/scene/SoundEmitter.h"
#include "engine/ui/ImageWidget.h"
#include "engine/ui/TextWidget.h"

namespace Velmora {

using Reward = GlobalDataScript::E_REWARD_ID;

namespace {

engine::TextWidget* Label(const engine::ObjectRef& ref) {
    engine::SceneObject* object = ref.Get();
    return object ? object->Get<engine::TextWidget>() : nullptr;
}

}  // namespace

void ProgressResultScript::ReadFields(engine::FieldReader& fields) {
    fields.Read("TxtNum", TxtNum);
    fields.Read("ImgCongra", ImgCongra);
    fields.Read("TxtSkinGet", TxtSkinGet);
    fields.Read("ImgGetBtn", ImgGetBtn);
    fields.Read("TxtNoThanks", TxtNoThanks);
}

void ProgressResultScript::OnFirstFrame() {
    SetShown(ImgCongra, true);
    SetShown(TxtSkinGet, false);
    SetShown(ImgGetBtn, true);
    SetShown(TxtNoThanks, true);
    AdMob = LevelEndActions::FindAdController(World(), Object()->PathName());
    // Chosen once and kept; asking again at payment could give a different item from the one on
    // display.
    ItemObj = GlobalDataScript::GetNotHaveItem();

    auto* picture = Object()->Get<engine::ImageWidget>();
    if (!picture)
        engine::Log::Error(Object()->PathName() + ": the progress result has no picture for its prize");
    if (ItemObj) {
        if (picture)
            picture->SetPicture(ItemObj->IconFile());
        if (auto* amount = Label(TxtNum))
            amount->SetText("x1");
    } else {
        if (picture)
            picture->SetPicture(GlobalDataScript::RESOURCE_ROULETTE_COIN);
        if (auto* amount = Label(TxtNum))
            amount->SetText("x" + std::to_string(GlobalDataScript::ProgressCoinNum()));
    }
}

void ProgressResultScript::PointerUpGet() {
    // After payment the screen only waits to leave, so a late tap must not ask for a second
    // advert.
    if (paid_)
        return;
    LevelEndActions::AskForRewardedAd(AdMob, Reward::PROGRESS_RESULT);
}

void ProgressResultScript::PointerUpNoThanks() {
    if (paid_)
        return;
    GlobalDataScript::SetGameProgress(0);
    ReturnGameScene();
}

void ProgressResultScript::OnFrame() {
    // The grant is polled each frame; paid_ keeps later frames of the delay from paying again.
    if (GlobalDataScript::CheckRewardFlg(Reward::PROGRESS_RESULT) && !paid_)
        PayPrize();
}

void ProgressResultScript::PayPrize() {
    // Set before anything else, so both buttons are closed from here on.
    paid_ = true;
    SetShown(ImgCongra, false);
    SetShown(TxtSkinGet, true);
    if (!ItemObj) {
        if (auto* label = Label(TxtSkinGet))
            label->SetText(TXTCOIN);
        // With 500 coins held and 300 on offer, the purse becomes 800.
        GlobalDataScript::SetCoinCount(GlobalDataScript::CoinCount() + GlobalDataScript::ProgressCoinNum());
    } else if (ItemObj->GetFlg() != ItemObjScript::GET_FLG_TRUE) {
        ItemObj->OpenItem();  // owned from now on, saved under its key; the selection stays
    }
    if (engine::SceneObject* label = TxtSkinGet.Get()) {
        if (auto* sound = label->Get<engine::SoundEmitter>())
            sound->Play();
    }
    GlobalDataScript::SetGameProgress(0);
    SetShown(ImgGetBtn, false);
    SetShown(TxtNoThanks, false);
    // The wait leaves the congratulation text on screen for two seconds; declining skips it and
    // returns directly.
    Schedule("ReturnGameScene", RETURN_DELAY, [this] { ReturnGameScene(); });
}

void ProgressResultScript::ReturnGameScene() {
    World().LoadScene(LevelEndActions::GameSceneName());
}

void ProgressResultScript::OnDisabled() {
    // Without this, a grant that comes after the screen has gone could be collected by a later
    // progress result.
    LevelEndActions::DropPendingReward(Reward::PROGRESS_RESULT);
}

}  // namespace Velmora
