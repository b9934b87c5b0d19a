#pragma once

#include <string>

#include <nlohmann/json.hpp>

namespace engine {
class Runtime;
}

namespace services {

// What scripts and tests that drive the whole game can see of the adverts and ask of them.
//
// Describe: {"debug_skip", "reward_flg", "reward_show_flg", "banner": on screen or not,
//   "full_screen": null or {"format", "countdown", "close": [x, y] (the close control's centre in
//   screen pixels, origin bottom left)}, "ads_failed_text": null or the failure panel's text,
//   "language": 0 Japanese or 1 other}.
nlohmann::json DescribeAdverts(engine::Runtime& runtime);

// "show-rewarded-ad" (for the purpose COINT_GET), "show-interstitial-ad", "show-ads-failed-panel":
// as the game's buttons would ask the controller "AdMob". False for an unknown command or when there
// is no controller.
bool RunAdvertCommand(engine::Runtime& runtime, const std::string& command);

}  // namespace services
