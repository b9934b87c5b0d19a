#pragma once

#include <string>

namespace services {

// The advert units of the three formats on both phone platforms.
struct AdUnitIds {
    std::string bannerAndroid;
    std::string bannerIos;
    std::string interstitialAndroid;
    std::string interstitialIos;
    std::string rewardedAndroid;
    std::string rewardedIos;
};

// The advert settings of this run: what the build was made with (AdSettings.h.in), changed by the
// command line or the page's address where the executable allows it.
class AdSettings {
public:
    static AdUnitIds BuildUnitIds();
    // Whether this build serves the iOS units rather than the Android ones.
    static bool UsesIosUnits();

    // The value the game scene's bootstrap gives the advert controller's DebugSkip: true skips
    // every advert and grants rewards at once; false shows real adverts.
    static bool DebugSkipAtStart();
    static void SetDebugSkipAtStart(bool skip);

    // Back to the build's values.
    static void Reset();
};

}  // namespace services
