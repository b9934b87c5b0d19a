/*
 * Serves the build's advert constants and lets a run override just the debug skip.
 */
#include "services/ads/AdSettings.h"

#include <optional>

#include "services/ads/BuildAdSettings.h"

namespace services {
namespace {

std::optional<bool>& DebugSkipOverride() {
    static std::optional<bool> skip;
    return skip;
}

}  // namespace

AdUnitIds AdSettings::BuildUnitIds() {
    // Filled by position: the order must follow the fields of AdUnitIds, and a swap would still
    // compile.
    return {ad_build::kBannerUnitAndroid,       ad_build::kBannerUnitIos,
            ad_build::kInterstitialUnitAndroid, ad_build::kInterstitialUnitIos,
            ad_build::kRewardedUnitAndroid,     ad_build::kRewardedUnitIos};
}

bool AdSettings::UsesIosUnits() {
    return ad_build::kUsesIosUnits;
}

bool AdSettings::DebugSkipAtStart() {
    // An override of false also counts as set, so it beats a build value of true.
    return DebugSkipOverride().value_or(ad_build::kDebugSkipAtStart);
}

void AdSettings::SetDebugSkipAtStart(bool skip) {
    DebugSkipOverride() = skip;
}

void AdSettings::Reset() {
    DebugSkipOverride().reset();
}

}  // namespace services
