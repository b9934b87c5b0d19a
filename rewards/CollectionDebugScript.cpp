/*
 * Copies the saved counters into input fields once, at the first frame, and writes them back only
 * when OK is pressed. The skin and language buttons act at once on the shared GlobalDataScript and
 * LanguageScript state, without OK. Widgets are looked up through their objects at each use, so a
 * missing label or field is passed over when values are shown. Closing reloads the collection
 * scene, so its grid is built anew from the edited state.
 */
#include "CollectionDebugScript.h"

#include <climits>

#include "engine/core/Log.h"
#include "engine/core/NumberText.h"
#include "engine/ui/InputFieldWidget.h"
#include "engine/ui/TextWidget.h"
#include "engine/ui/ToggleWidget.h"
#include "framework/GlobalDataScript.h"
#include "framework/LanguageScript.h"
#include "services/ads/AdMobControllerScript.h"

namespace Velmora {
namespace {

// Gives null both for an unset object and for one without a T, so callers need a single test.
template <class T>
T* On(const engine::ObjectRef& object) {
    return object ? object->Get<T>() : nullptr;
}

void SetField(const engine::ObjectRef& field, int value) {
    if (auto* input = On<engine::InputFieldWidget>(field))
        input->SetText(std::to_string(value));
}

}  // namespace

void CollectionDebugScript::ReadFields(engine::FieldReader& fields) {
    fields.Read("Pnl", Pnl);
    fields.Read("IptCoin", IptCoin);
    fields.Read("IptStar", IptStar);
    fields.Read("IptLevel", IptLevel);
    fields.Read("IptProgress", IptProgress);
    fields.Read("IptTutorial", IptTutorial);
    fields.Read("BtnLanguage", BtnLanguage);
    fields.Read("txtVer", txtVer);
    fields.Read("TglAdSkip", TglAdSkip);
    fields.Read("TxtMessage", TxtMessage);
}

void CollectionDebugScript::OnFirstFrame() {
    SetField(IptCoin, GlobalDataScript::CoinCount());
    SetField(IptStar, GlobalDataScript::StarCount());
    SetField(IptLevel, GlobalDataScript::NowLevel());
    SetField(IptProgress, GlobalDataScript::GameProgress());
    SetField(IptTutorial, GlobalDataScript::TutorialFlg());
    ShowLanguage();
    if (auto* version = On<engine::TextWidget>(txtVer))
        version->SetText(std::string("FW : ") + GlobalDataScript::FRAMEWORK_VER);
    // A scene without this controller leaves AdMob null; the toggle then starts off and OK leaves
    // the advert setting alone.
    engine::SceneObject* adMob = FindByName(AdMobControllerScript::OBJECT_NAME);
    AdMob = adMob ? adMob->Get<AdMobControllerScript>() : nullptr;
    if (auto* toggle = On<engine::ToggleWidget>(TglAdSkip))
        toggle->SetIsOnWithoutNotify(AdMob && AdMob->DebugSkip());
}

// Any language number other than 0 is labelled as English.
void CollectionDebugScript::ShowLanguage() {
    engine::SceneObject* button = BtnLanguage.Get();
    auto* label = button ? button->GetInChildren<engine::TextWidget>(true) : nullptr;
    if (label)
        label->SetText(LanguageScript::LanguageNo() != 0 ? LABEL_ENGLISH : LABEL_JAPANESE);
}

void CollectionDebugScript::ShowMessage(const std::string& text) {
    if (auto* label = On<engine::TextWidget>(TxtMessage))
        label->SetText(text);
}

void CollectionDebugScript::PointerUpImgDebug() {
    if (Pnl)
        Pnl->SetActive(!Pnl->ActiveSelf());
}

void CollectionDebugScript::OnClickBtnOk() {
    struct Entry {
        const engine::ObjectRef& field;
        const char* label;
        long long value = 0;
    };
    // The order matters: the setters below pick the values by index, from 0 for coins to 4 for the
    // tutorial flag.
    Entry entries[] = {{IptCoin, "Coin"},
                       {IptStar, "Star"},
                       {IptLevel, "Level"},
                       {IptProgress, "Progress"},
                       {IptTutorial, "Tutorial"}};
    // Every field first: one that holds no whole number stores nothing at all.
    for (Entry& entry : entries) {
        auto* input = On<engine::InputFieldWidget>(entry.field);
        const std::string text = input ? input->Text() : "";
        // The upper bound keeps the later narrowing to int exact: 2147483648 is refused here
        // instead of wrapping. The first refusal ends the whole press, so a second bad field is
        // named only once the first is corrected.
        if (!engine::NumberText::ParseInteger(text, 0, INT_MAX, &entry.value)) {
            refusedField_ = entry.label;
            ShowMessage(std::string(entry.label) + ": not a whole number from 0");
            engine::Log::Error(std::string("CollectionDebugScript: ") + entry.label + " \"" + text +
                               "\" is not a whole number from 0; nothing was stored");
            return;
        }
    }
    refusedField_.clear();
    // Each through the property's own write, which clamps and saves.
    GlobalDataScript::SetCoinCount(static_cast<int>(entries[0].value));
    GlobalDataScript::SetStarCount(static_cast<int>(entries[1].value));
    GlobalDataScript::SetNowLevel(static_cast<int>(entries[2].value));
    GlobalDataScript::SetGameProgress(static_cast<int>(entries[3].value));
    GlobalDataScript::SetTutorialFlg(static_cast<int>(entries[4].value));
    auto* toggle = On<engine::ToggleWidget>(TglAdSkip);
    if (AdMob && toggle)
        AdMob->SetDebugSkip(toggle->IsOn());
    ShowMessage("Saved");
}

// Ownership is cleared for all skins before the first one is opened and selected, so the selection
// does not rest on a skin just cleared. Cells already on screen keep their colour, because
// ItemControlScript::UpdateItem does not grey them; the reload in OnClickBtnClose builds them
// afresh.
void CollectionDebugScript::OnClickBtnInitGacha() {
    GlobalDataScript::ItemList& items = GlobalDataScript::ItemObjList();
    if (items.empty())
        return;
    for (const auto& item : items)
        item->DebugInitGetFlg();
    items.front()->OpenItem();
    GlobalDataScript::SetSelectItemKeyName(items.front()->KeyName());
}

// Skins already owned are skipped, and the selection stays where it is.
void CollectionDebugScript::OnClickBtnOpenGacha() {
    for (const auto& item : GlobalDataScript::ItemObjList()) {
        if (item->GetFlg() == ItemObjScript::GET_FLG_FALSE)
            item->OpenItem();
    }
}

// Any non-zero number flips to 0, and 0 flips to 1. The text table is loaded after the new number
// is set.
void CollectionDebugScript::OnClickBtnLanguage() {
    LanguageScript::SetLanguageNo(LanguageScript::LanguageNo() != 0 ? 0 : 1);
    ShowLanguage();
    LanguageScript::LoadCsv();
}

void CollectionDebugScript::OnClickBtnClose() {
    SetShown(Pnl, false);
    World().LoadScene(COLLECTION_SCENE);
}

}  // namespace Velmora
