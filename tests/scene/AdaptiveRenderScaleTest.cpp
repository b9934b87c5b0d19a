// The 3D view's resolution following the frame rate: sharp at most twice the layout pixels,
// coarser while frames are slow, sharper again when they are quick.

#include "engine/scene/AdaptiveRenderScale.h"

#include <gtest/gtest.h>

namespace {

using engine::AdaptiveRenderScale;

// Plays `seconds` of frames of one length.
void Play(AdaptiveRenderScale& scale, float frameSeconds, float pixelRatio, float seconds) {
    // Adding up frame lengths makes the number of calls about seconds divided by frameSeconds: 0.1
    // s of 1/60 s frames is six or seven calls. frameSeconds must be above zero, or t would never
    // reach the end.
    for (float t = 0.0f; t < seconds; t += frameSeconds)
        scale.FrameDone(frameSeconds, pixelRatio);
}

constexpr float kSlow = 1.0f / 20.0f;
constexpr float kSmooth = 1.0f / 60.0f;
constexpr float kBetween = 1.0f / 50.0f;

TEST(AdaptiveRenderScale, StartsAtTheScreensPixelsUpToTwiceTheLayoutPixels) {
    // The density is the scale times the pixel ratio and is capped at 2. Ratios 1 and 2 therefore
    // keep scale 1, while 3 needs 2/3 and 4 needs 0.5.
    for (auto [ratio, scale] : {std::pair{1.0f, 1.0f}, {2.0f, 1.0f}, {3.0f, 2.0f / 3.0f}, {4.0f, 0.5f}}) {
        AdaptiveRenderScale adaptive;
        adaptive.FrameDone(kSmooth, ratio);
        EXPECT_FLOAT_EQ(adaptive.Scale(), scale) << "pixel ratio " << ratio;
        Play(adaptive, kSmooth, ratio, 5.0f);
        EXPECT_FLOAT_EQ(adaptive.Scale(), scale) << "quick frames never go past the limit";
    }
}

TEST(AdaptiveRenderScale, SlowFramesCoarsenStepByStepToTheFloorAndQuickOnesComeBack) {
    AdaptiveRenderScale adaptive;
    adaptive.FrameDone(kSlow, 3.0f);
    const float sharp = adaptive.Density();
    // About twelve slow frames, enough for one step down from density 2 but not for several: the
    // result has to lie between 1.4 and 2.
    Play(adaptive, kSlow, 3.0f, 0.6f);
    const float once = adaptive.Density();
    EXPECT_LT(once, sharp);
    EXPECT_GT(once, sharp * 0.7f) << "one step at a time, not all the way at once";
    Play(adaptive, kSlow, 3.0f, 30.0f);
    EXPECT_FLOAT_EQ(adaptive.Density(), AdaptiveRenderScale::Settings{}.minDensity);
    Play(adaptive, kBetween, 3.0f, 5.0f);
    EXPECT_FLOAT_EQ(adaptive.Density(), AdaptiveRenderScale::Settings{}.minDensity) << "held in between";
    Play(adaptive, kSmooth, 3.0f, 30.0f);
    EXPECT_FLOAT_EQ(adaptive.Density(), sharp);
}

TEST(AdaptiveRenderScale, SlowScreensOfAnyDensityMeetAtTheSameResolution) {
    AdaptiveRenderScale low, high;
    Play(low, kSlow, 1.0f, 30.0f);
    Play(high, kSlow, 3.0f, 30.0f);
    EXPECT_FLOAT_EQ(low.Density(), high.Density());
    // Equal densities mean scale times ratio agrees, so the screen with ratio 1 has three times
    // the scale of the one with ratio 3.
    EXPECT_FLOAT_EQ(low.Scale(), 3.0f * high.Scale());
}

TEST(AdaptiveRenderScale, PausesAndNonsenseAreNotSlowFrames) {
    AdaptiveRenderScale adaptive;
    adaptive.FrameDone(kSmooth, 2.0f);
    const float sharp = adaptive.Density();
    // The odd frames go straight to FrameDone, since Play would loop forever on a length of zero
    // or below. Smooth frames come before each one.
    for (float frame : {5.0f, 0.0f, -1.0f})
        Play(adaptive, kSmooth, 2.0f, 0.1f), adaptive.FrameDone(frame, 2.0f);
    EXPECT_FLOAT_EQ(adaptive.Density(), sharp);
    adaptive.FrameDone(kSmooth, 0.0f);  // no ratio known: one screen pixel per layout pixel
    EXPECT_FLOAT_EQ(adaptive.Scale(), 1.0f);
}

TEST(AdaptiveRenderScale, AnotherScreenStartsSharpAgain) {
    AdaptiveRenderScale adaptive;
    Play(adaptive, kSlow, 3.0f, 30.0f);
    // The changed ratio wins over the slow history and over this slow frame: density goes straight
    // to 2, which is scale 1 at ratio 2.
    adaptive.FrameDone(kSlow, 2.0f);
    EXPECT_FLOAT_EQ(adaptive.Density(), 2.0f);
}

}  // namespace
