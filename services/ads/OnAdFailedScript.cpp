/*
 * Connects the failure panel's two buttons to their actions. ReadFields must have filled the
 * object references before OnCreate attaches the handlers; a reference without a button is logged,
 * and the other button still works.
 */
#include "OnAdFailedScript.h"

#include "engine/core/Log.h"
#include "engine/core/Platform.h"
#include "engine/ui/ButtonWidget.h"

namespace Velmora {

void OnAdFailedScript::ReadFields(engine::FieldReader& fields) {
    fields.Read("BtnAppQuit", BtnAppQuit);
    fields.Read("BtnAdsReload", BtnAdsReload);
}

void OnAdFailedScript::OnCreate() {
    // The handler captures a plain this, so it relies on the behaviour still existing when the
    // button is released.
    if (auto* quit = BtnAppQuit ? BtnAppQuit->Get<engine::ButtonWidget>() : nullptr)
        quit->AddPointerUpHandler([this] { AppQuitEvent(); });
    else
        engine::Log::Error("OnAdFailedScript: BtnAppQuit names no button");
    if (auto* reload = BtnAdsReload ? BtnAdsReload->Get<engine::ButtonWidget>() : nullptr)
        reload->AddPointerUpHandler([this] { AdsReloadEvent(BtnAdsReload.Get()); });
    else
        engine::Log::Error("OnAdFailedScript: BtnAdsReload names no button");
}

void OnAdFailedScript::AppQuitEvent() {
    engine::Platform::Current().Quit();
}

void OnAdFailedScript::AdsReloadEvent(engine::SceneObject*) {
    Remove(Object());
}

}  // namespace Velmora
