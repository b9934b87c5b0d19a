/*
 * Keeps the button's picture in step with the stored vibration setting: the first frame shows it,
 * and a press stores the opposite value and swaps the picture. Both go through ShowPicture.
 */
#include "BtnSelectVibeScript.h"

#include "GlobalDataScript.h"
#include "engine/core/Log.h"
#include "engine/ui/ImageWidget.h"

namespace Velmora {

void BtnSelectVibeScript::ReadFields(engine::FieldReader& fields) {
    fields.Read("ImgVibe", ImgVibe);
}

void BtnSelectVibeScript::OnFirstFrame() {
    switch (GlobalDataScript::VibeSelectFlg()) {
        case GlobalDataScript::VIBE_SELECT_FLG_NULL:
            Object()->SetActive(false);
            break;
        case GlobalDataScript::VIBE_SELECT_FLG_ON:
            Object()->SetActive(true);
            ShowPicture(GlobalDataScript::RESOURCE_VIBE_ON);
            break;
        case GlobalDataScript::VIBE_SELECT_FLG_OFF:
            Object()->SetActive(true);
            ShowPicture(GlobalDataScript::RESOURCE_VIBE_OFF);
            break;
        // An unknown value leaves the button's active state and picture as they were.
        default:
            break;
    }
}

void BtnSelectVibeScript::PointerUpUI() {
    // Read once, so the value stored by one branch cannot trigger the other. A setting other than
    // ON or OFF is left alone.
    const int setting = GlobalDataScript::VibeSelectFlg();
    if (setting == GlobalDataScript::VIBE_SELECT_FLG_OFF) {
        ShowPicture(GlobalDataScript::RESOURCE_VIBE_ON);
        GlobalDataScript::SetVibeSelectFlg(GlobalDataScript::VIBE_SELECT_FLG_ON);
    } else if (setting == GlobalDataScript::VIBE_SELECT_FLG_ON) {
        ShowPicture(GlobalDataScript::RESOURCE_VIBE_OFF);
        GlobalDataScript::SetVibeSelectFlg(GlobalDataScript::VIBE_SELECT_FLG_OFF);
    }
}

void BtnSelectVibeScript::ShowPicture(const char* picture) {
    engine::SceneObject* object = ImgVibe.Get();
    auto* image = object ? object->Get<engine::ImageWidget>() : nullptr;
    // A missing picture is only logged; in PointerUpUI the setting is still flipped.
    if (!image) {
        engine::Log::Error(Object()->PathName() + ": the vibration button has no picture (ImgVibe)");
        return;
    }
    image->SetPicture(picture);
}

}  // namespace Velmora
