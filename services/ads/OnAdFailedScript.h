#pragma once

#include "engine/core/Behaviour.h"

namespace Velmora {

// The advert-failure panel's behaviour: its buttons quit the app or close the panel (the advert
// controller's own retries reload the adverts). It binds its two buttons when created.
//
// Template fields: "BtnAppQuit", "BtnAdsReload" (button objects).
class OnAdFailedScript : public engine::Behaviour {
public:
    void ReadFields(engine::FieldReader& fields) override;
    void OnCreate() override;

    void AppQuitEvent();
    // Removes the panel; the button is not used.
    void AdsReloadEvent(engine::SceneObject* button);

    engine::ObjectRef BtnAppQuit;
    engine::ObjectRef BtnAdsReload;
};

}  // namespace Velmora
