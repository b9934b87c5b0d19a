#pragma once

namespace services {

// Makes the advert behaviours known to templates: "AdMobControllerScript", "OnAdFailedScript".
void RegisterAdComponents();

}  // namespace services
