#pragma once

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"

namespace Velmora {

class ItemControlScript;

// The skin collection's grid and preview: one cell per skin of the catalogue under the scroll
// area's content (named after the skin's key, "ItemObj3"), and the selected skin shown large. Whenever the
// selection changes (a touch on a cell, or each picture of a gacha draw) the cells' frames and tints and the
// preview follow. The cells also refresh when the selected skin becomes owned without the selection moving (a
// draw whose last picture was already the prize). A saved selection that names no skin frames no
// cell and previews the first skin.
//
// Template fields: "RContent" (object: the content the cells go under), "ImgItemFramePrefab"
// (template path of one cell, carrying an ItemControlScript), "ImgSelectItem" (object with an
// ImageWidget: the preview).
class ItemCollectionScrollViewScript : public engine::Behaviour {
public:
    void ReadFields(engine::FieldReader& fields) override;
    void OnFirstFrame() override;
    // Late in the frame, so a selection changed this frame shows in the same frame.
    void OnLateFrame() override;

    const std::vector<ItemControlScript*>& ItemList() const { return ItemList_; }
    const std::string& KeyName() const { return KeyName_; }

    engine::ObjectRef RContent;
    std::string ImgItemFramePrefab;
    engine::ObjectRef ImgSelectItem;

private:
    void Refresh();
    void ShowPreview(const std::string& icon);
    bool SelectedSkinOwned() const;

    std::vector<ItemControlScript*> ItemList_;
    std::string KeyName_;
    bool selectedOwned_ = false;
};

}  // namespace Velmora
