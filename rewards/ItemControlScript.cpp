/*
 * Draws one skin's cell and turns a touch into a selection. Init has to come first, as it supplies
 * the skin and the grey, unframed start; UpdateItem then adds frame and colour from the shared
 * state.
 */
#include "ItemControlScript.h"

#include "engine/scene/SoundEmitter.h"
#include "engine/ui/ImageWidget.h"
#include "framework/GlobalDataScript.h"

namespace Velmora {

void ItemControlScript::ReadFields(engine::FieldReader& fields) {
    fields.Read("ImgSelect", ImgSelect);
    fields.Read("ImgItem", ImgItem);
}

void ItemControlScript::Init(std::shared_ptr<ItemObjScript> itemObj) {
    _itemObj = std::move(itemObj);
    if (auto* picture = ImgItem ? ImgItem->Get<engine::ImageWidget>() : nullptr)
        picture->SetPicture(_itemObj ? _itemObj->IconFile() : "");
    // The grey has to be set here because UpdateItem only whitens.
    Tint(NOT_OWNED_COLOR);
    SetShown(ImgSelect, false);
}

void ItemControlScript::UpdateItem() {
    if (!_itemObj)
        return;
    SetShown(ImgSelect, _itemObj->KeyName() == GlobalDataScript::SelectItemKeyName());
    if (_itemObj->GetFlg() == ItemObjScript::GET_FLG_TRUE)
        Tint(OWNED_COLOR);
}

void ItemControlScript::PointerUpSelectItem() {
    if (!_itemObj || _itemObj->GetFlg() != ItemObjScript::GET_FLG_TRUE)
        return;
    if (auto* sound = Object()->Get<engine::SoundEmitter>())
        sound->Play();
    // No frame is moved here: the grid notices the new key in its late frame and updates all
    // cells, so the old frame goes too.
    GlobalDataScript::SetSelectItemKeyName(_itemObj->KeyName());
}

void ItemControlScript::Tint(const engine::Color& color) {
    if (auto* picture = ImgItem ? ImgItem->Get<engine::ImageWidget>() : nullptr)
        picture->SetColor(color);
}

}  // namespace Velmora
