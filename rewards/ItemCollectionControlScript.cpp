/*
 * Decides once, at the first frame, which buttons the screen shows; later changes are not followed
 * here, and ItemGachaScript hides its own GachaParent when the last skin is won.
 */
#include "ItemCollectionControlScript.h"

#include "framework/GlobalDataScript.h"

namespace Velmora {
void ItemCollectionControlScript::ReadFields(engine::FieldReader& fields) {
    fields.Read("ImgGachaRe", ImgGachaRe);
    fields.Read("ImgGacha", ImgGacha);
    fields.Read("ImgDebug", ImgDebug);
    fields.Read("PnlDebugBG", PnlDebugBG);
}

void ItemCollectionControlScript::OnFirstFrame() {
    SetShown(PnlDebugBG, false);
    SetShown(ImgDebug, GlobalDataScript::DebugFlg());
    if (!GlobalDataScript::GetNotHaveItem()) {
        SetShown(ImgGachaRe, false);
        SetShown(ImgGacha, false);
        return;
    }
    // One flag drives both buttons in opposite ways, so exactly one kind of draw is offered.
    const bool byAdvert = GlobalDataScript::RewardGachaFlg();
    SetShown(ImgGachaRe, byAdvert);
    SetShown(ImgGacha, !byAdvert);
}

}  // namespace Velmora
