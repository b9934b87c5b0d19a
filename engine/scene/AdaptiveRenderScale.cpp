#include "AdaptiveRenderScale.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// A frame longer than this is a pause (a tab in the background, a debugger), not a slow frame.
constexpr float kLongestFrame = 0.5f;

}  // namespace

AdaptiveRenderScale::AdaptiveRenderScale(const Settings& settings)
    : settings_(settings), density_(settings.maxDensity) {}

float AdaptiveRenderScale::MaxDensityFor(float pixelRatio) const {
    return std::min(settings_.maxDensity, pixelRatio);
}

void AdaptiveRenderScale::FrameDone(float frameSeconds, float pixelRatio) {
    if (!(pixelRatio > 0.0f) || !std::isfinite(pixelRatio))
        pixelRatio = 1.0f;
    if (!started_ || pixelRatio != pixelRatio_) {
        // A new screen starts sharp and finds its level from there.
        started_ = true;
        pixelRatio_ = pixelRatio;
        density_ = MaxDensityFor(pixelRatio);
        windowTime_ = 0.0f;
        windowFrames_ = 0;
    }
    if (!(frameSeconds > 0.0f) || frameSeconds > kLongestFrame)
        return;
    windowTime_ += frameSeconds;
    ++windowFrames_;
    if (windowTime_ < settings_.windowSeconds)
        return;
    const float average = windowTime_ / static_cast<float>(windowFrames_);
    windowTime_ = 0.0f;
    windowFrames_ = 0;
    const float lowest = std::min(settings_.minDensity, MaxDensityFor(pixelRatio_));
    if (average > settings_.slowFrameSeconds)
        density_ = std::max(lowest, density_ * (1.0f - settings_.step));
    else if (average < settings_.fastFrameSeconds)
        density_ = std::min(MaxDensityFor(pixelRatio_), density_ * (1.0f + settings_.step));
}

float AdaptiveRenderScale::Scale() const {
    return std::clamp(density_ / pixelRatio_, 0.01f, 1.0f);
}

}  // namespace engine
