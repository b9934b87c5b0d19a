/*
 * Takes a JSON snapshot of the advert state in the running scene and turns command strings into
 * calls on the advert controller. Objects are looked up by name on each call and no pointer is
 * kept, so a scene change between calls does no harm. Whatever is absent is reported as null,
 * false or a plain default instead of failing the whole snapshot.
 */
#include "AdvertProbe.h"

#include "AdMobControllerScript.h"
#include "HouseAdService.h"
#include "engine/core/Runtime.h"
#include "engine/ui/TextWidget.h"
#include "engine/ui/UiSystem.h"
#include "framework/GlobalDataScript.h"
#include "framework/LanguageScript.h"

namespace services {
namespace {

Velmora::AdMobControllerScript* Controller(engine::Runtime& runtime) {
    engine::SceneObject* adMob = runtime.FindByName(Velmora::AdMobControllerScript::OBJECT_NAME);
    return adMob ? adMob->Get<Velmora::AdMobControllerScript>() : nullptr;
}

// Returns JSON null when no full-screen view exists, which differs from a view whose parts cannot
// be found: that still gives an object with fallback values.
nlohmann::json FullScreen(engine::Runtime& runtime) {
    engine::SceneObject* view = runtime.FindByName("HouseFullScreenAd");
    if (!view)
        return nullptr;
    nlohmann::json described;
    // The cast gives null when another kind of advert service is current; the format then reads
    // "unknown".
    auto* house = dynamic_cast<HouseAdService*>(&AdService::Current());
    HouseAdvert* advert = house ? house->FullScreenShowing() : nullptr;
    described["format"] = advert ? FormatName(advert->Format()) : "unknown";
    engine::SceneObject* countdown = view->FindChild("TxtCountdown");
    auto* label = countdown ? countdown->Get<engine::TextWidget>() : nullptr;
    described["countdown"] = label ? label->Text() : "";
    // Stays null unless the button exists and the layout holds a rectangle for it. A rectangle at
    // x 100 with width 40 gives 120 as the first coordinate.
    described["close"] = nullptr;
    if (engine::SceneObject* close = view->FindChild("BtnClose")) {
        if (const engine::UiElement* element = runtime.GetService<engine::UiSystem>().Layout().Find(close))
            described["close"] = {element->rect.x + element->rect.width / 2,
                                  element->rect.y + element->rect.height / 2};
    }
    return described;
}

}  // namespace

nlohmann::json DescribeAdverts(engine::Runtime& runtime) {
    nlohmann::json described;
    Velmora::AdMobControllerScript* controller = Controller(runtime);
    // Both branches are wrapped in json because the two sides of a conditional need a common type.
    described["debug_skip"] = controller ? nlohmann::json(controller->DebugSkip()) : nlohmann::json(nullptr);
    described["reward_show_flg"] = controller ? controller->RewardShowFlg() : false;
    described["reward_flg"] = Velmora::GlobalDataScript::RewardFlg();
    described["banner"] = runtime.FindByName("HouseBannerAd") != nullptr;
    described["full_screen"] = FullScreen(runtime);
    engine::SceneObject* panel = runtime.FindByName(Velmora::AdMobControllerScript::PNL_ADS_FAILED_NAME);
    auto* panelText = panel ? panel->GetInChildren<engine::TextWidget>() : nullptr;
    described["ads_failed_text"] = panelText ? nlohmann::json(panelText->Text()) : nlohmann::json(nullptr);
    described["language"] = Velmora::LanguageScript::LanguageNo();
    return described;
}

bool RunAdvertCommand(engine::Runtime& runtime, const std::string& command) {
    Velmora::AdMobControllerScript* controller = Controller(runtime);
    if (!controller)
        return false;
    if (command == "show-rewarded-ad") {
        // The purpose is set before the call, so that it is already in place when the controller
        // starts the show.
        Velmora::GlobalDataScript::SetRewardID(Velmora::GlobalDataScript::E_REWARD_ID::COINT_GET);
        controller->ShowRewardedAd();
    } else if (command == "show-interstitial-ad") {
        controller->ShowInterstitialAd();
    } else if (command == "show-ads-failed-panel") {
        controller->OnAdFailedPnl();
    } else {
        return false;
    }
    // True means that the controller was asked, not that an advert appeared.
    return true;
}

}  // namespace services
