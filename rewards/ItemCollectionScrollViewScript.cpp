/*
 * Builds one cell per catalogue skin at the first frame, then compares the shared selection with
 * its own copy in each late frame instead of being told of changes. KeyName_ and selectedOwned_
 * hold what the screen last showed; a difference in either redraws frames, tints and preview. The
 * cells and the gacha only write the selection to GlobalDataScript, and this code turns that into
 * pictures.
 */
#include "ItemCollectionScrollViewScript.h"

#include "ItemControlScript.h"
#include "engine/core/Log.h"
#include "engine/ui/ImageWidget.h"
#include "framework/GlobalDataScript.h"

namespace Velmora {

void ItemCollectionScrollViewScript::ReadFields(engine::FieldReader& fields) {
    fields.Read("RContent", RContent);
    fields.Read("ImgItemFramePrefab", ImgItemFramePrefab);
    fields.Read("ImgSelectItem", ImgSelectItem);
}

void ItemCollectionScrollViewScript::OnFirstFrame() {
    KeyName_ = GlobalDataScript::SelectItemKeyName();
    selectedOwned_ = SelectedSkinOwned();
    ItemList_.clear();
    bool previewed = false;
    for (const auto& skin : GlobalDataScript::ItemObjList()) {
        engine::SceneObject* cell = Instantiate(ImgItemFramePrefab, RContent.Get());
        auto* control = cell ? cell->Get<ItemControlScript>() : nullptr;
        // All cells share one template, so the first failure ends the build, and the unusable cell
        // is removed from the content.
        if (!control) {
            engine::Log::Error("ItemCollection: the cell template " + ImgItemFramePrefab +
                               " has no ItemControlScript; the grid stays empty");
            if (cell)
                Remove(cell);
            return;
        }
        cell->SetName(skin->KeyName());  // findable by the skin it shows
        control->Init(skin);
        control->UpdateItem();
        ItemList_.push_back(control);
        if (skin->KeyName() == KeyName_) {
            ShowPreview(skin->IconFile());
            previewed = true;
        }
    }
    if (!previewed && !GlobalDataScript::ItemObjList().empty()) {
        engine::Log::Error("ItemCollection: the selected skin \"" + KeyName_ +
                           "\" is not in the catalogue; no cell is framed and the first skin is shown");
        ShowPreview(GlobalDataScript::ItemObjList().front()->IconFile());
    }
}

void ItemCollectionScrollViewScript::OnLateFrame() {
    const bool owned = SelectedSkinOwned();
    // Ownership is compared as well as the key: with one skin left to win, the draw already
    // selects it while cycling, and landing changes only its owned state.
    if (GlobalDataScript::SelectItemKeyName() == KeyName_ && owned == selectedOwned_)
        return;
    KeyName_ = GlobalDataScript::SelectItemKeyName();
    selectedOwned_ = owned;
    Refresh();
}

bool ItemCollectionScrollViewScript::SelectedSkinOwned() const {
    const auto skin = GlobalDataScript::GetSelectItemObj();
    return skin && skin->GetFlg() == ItemObjScript::GET_FLG_TRUE;
}

void ItemCollectionScrollViewScript::Refresh() {
    // Every cell is updated, since the old selection has to lose its frame as the new one gains
    // it. A key that matches no cell leaves the preview as it was.
    for (ItemControlScript* cell : ItemList_) {
        cell->UpdateItem();
        if (cell->ItemObj() && cell->ItemObj()->KeyName() == KeyName_)
            ShowPreview(cell->ItemObj()->IconFile());
    }
}

void ItemCollectionScrollViewScript::ShowPreview(const std::string& icon) {
    if (auto* picture = ImgSelectItem ? ImgSelectItem->Get<engine::ImageWidget>() : nullptr)
        picture->SetPicture(icon);
}

}  // namespace Velmora
