#pragma once

#include <string>

#include "engine/core/Behaviour.h"

namespace Velmora {

class AdMobControllerScript;

// A tester's panel on the skin collection screen, reached through its debug entry (shown only
// while DebugFlg is set: ./play --debug, ?debug=1 in the browser). It edits the saved counters
// (coins, stars, level, progress, tutorial marker), resets or completes skin ownership, flips the
// text language for this run, shows the framework version and switches the adverts' debug skip.
//
// OK checks all five fields before it stores any: a field that does not hold a whole number
// within its range stores nothing, and the panel's message names it.
//
// Fields (objects): "Pnl", "IptCoin", "IptStar", "IptLevel", "IptProgress", "IptTutorial" (input
// fields), "BtnLanguage" (a button whose child text names the language in use), "txtVer" (a text
// label), "TglAdSkip" (a toggle), "TxtMessage" (a text label).
class CollectionDebugScript : public engine::Behaviour {
public:
    void ReadFields(engine::FieldReader& fields) override;
    void OnFirstFrame() override;

    void PointerUpImgDebug();
    void OnClickBtnOk();
    void OnClickBtnInitGacha();
    void OnClickBtnOpenGacha();
    void OnClickBtnLanguage();
    void OnClickBtnClose();

    // The label of the field the last OK refused; empty when it stored the values.
    const std::string& RefusedField() const { return refusedField_; }

    static constexpr const char* LABEL_JAPANESE = "日本語";
    static constexpr const char* LABEL_ENGLISH = "英語";
    static constexpr const char* COLLECTION_SCENE = "ItemCollection";

private:
    void ShowLanguage();
    void ShowMessage(const std::string& text);

    engine::ObjectRef Pnl;
    engine::ObjectRef IptCoin;
    engine::ObjectRef IptStar;
    engine::ObjectRef IptLevel;
    engine::ObjectRef IptProgress;
    engine::ObjectRef IptTutorial;
    engine::ObjectRef BtnLanguage;
    engine::ObjectRef txtVer;
    engine::ObjectRef TglAdSkip;
    engine::ObjectRef TxtMessage;
    // The adverts' controller, found before the first frame (null when the scene has none).
    AdMobControllerScript* AdMob = nullptr;
    std::string refusedField_;
};

}  // namespace Velmora
