/*
 * Holds one wheel field's prize and keeps its picture and label in step with it. The roulette
 * controller calls Init to set the prize, SelectItem and NoSelectItem as the arrow passes, and
 * OpenItem to pay. A null ItemObj means coins, with Num as the amount.
 */
#include "RouletteItemScript.h"

#include "engine/core/Log.h"
#include "engine/scene/SoundEmitter.h"
#include "engine/ui/ImageWidget.h"
#include "engine/ui/TextWidget.h"
#include "framework/GlobalDataScript.h"

namespace Velmora {

void RouletteItemScript::ReadFields(engine::FieldReader& fields) {
    fields.Read("ImgFrame", ImgFrame);
    fields.Read("ImgItem", ImgItem);
    fields.Read("TxtNum", TxtNum);
}

void RouletteItemScript::OnFirstFrame() {
    SetShown(ImgFrame, false);
}

void RouletteItemScript::Init(std::shared_ptr<ItemObjScript> itemObj, int num) {
    ItemObj = std::move(itemObj);
    Num = num;
    if (auto* label = TxtNum ? TxtNum->Get<engine::TextWidget>() : nullptr)
        label->SetText("x" + std::to_string(num));
    // GetIconFile reads ItemObj, so the prize must be stored before this line.
    if (auto* picture = ImgItem ? ImgItem->Get<engine::ImageWidget>() : nullptr)
        picture->SetPicture(GetIconFile());
}

void RouletteItemScript::SelectItem() {
    SetShown(ImgFrame, true);
    if (auto* sound = Object()->Get<engine::SoundEmitter>())
        sound->Play();
}

void RouletteItemScript::NoSelectItem() {
    SetShown(ImgFrame, false);
}

// The prize is not cleared by paying, so each call pays again; the controller makes one call per
// finished spin.
void RouletteItemScript::OpenItem() {
    if (!ItemObj) {
        GlobalDataScript::SetCoinCount(GlobalDataScript::CoinCount() + Num);
        return;
    }
    if (ItemObj->GetFlg() == ItemObjScript::GET_FLG_TRUE) {
        engine::Log::Info("Roulette: " + ItemObj->KeyName() + " is owned already; the field pays " +
                          std::to_string(GlobalDataScript::RouletteBlank()) + " coins instead");
        GlobalDataScript::SetCoinCount(GlobalDataScript::CoinCount() + GlobalDataScript::RouletteBlank());
        return;
    }
    ItemObj->OpenItem();
}

std::string RouletteItemScript::GetIconFile() const {
    return ItemObj ? ItemObj->IconFile() : GlobalDataScript::RESOURCE_ROULETTE_COIN;
}

}  // namespace Velmora
