/*
 * Ties each advert behaviour class to the string name under which the component registry knows it;
 * the two sides must agree.
 */
#include "AdComponents.h"

#include "AdMobControllerScript.h"
#include "OnAdFailedScript.h"
#include "engine/core/ComponentRegistry.h"

namespace services {

void RegisterAdComponents() {
    engine::ComponentRegistry::Register<Velmora::AdMobControllerScript>("AdMobControllerScript");
    engine::ComponentRegistry::Register<Velmora::OnAdFailedScript>("OnAdFailedScript");
}

}  // namespace services
