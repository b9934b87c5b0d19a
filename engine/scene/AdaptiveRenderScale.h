#pragma once

namespace engine {

// Chooses how finely the 3D view is drawn on a screen of a given pixel ratio (screen pixels per
// layout pixel, 3 on many phones) from how long frames take: sharp while frames are quick, coarser
// while they are slow, never finer than `maxDensity` 3D pixels per layout pixel nor coarser than
// `minDensity`. The interface is drawn at the screen's own pixels whatever this says.
class AdaptiveRenderScale {
public:
    struct Settings {
        float maxDensity = 2.0f;
        float minDensity = 0.5f;
        // Frames slower than this on average make the view coarser; faster ones make it finer.
        float slowFrameSeconds = 1.0f / 45.0f;
        float fastFrameSeconds = 1.0f / 56.0f;
        // How much one change moves the density, and how long frames are watched between changes.
        float step = 0.15f;
        float windowSeconds = 0.5f;
    };

    AdaptiveRenderScale() : AdaptiveRenderScale(Settings{}) {}
    explicit AdaptiveRenderScale(const Settings& settings);

    // After each frame: its real duration and the screen's pixel ratio now.
    void FrameDone(float frameSeconds, float pixelRatio);
    // The 3D view's size as a fraction of the screen's pixels, in (0, 1].
    float Scale() const;
    // 3D pixels per layout pixel.
    float Density() const { return density_; }

private:
    float MaxDensityFor(float pixelRatio) const;

    Settings settings_;
    float pixelRatio_ = 1.0f;
    float density_;
    bool started_ = false;
    float windowTime_ = 0.0f;
    int windowFrames_ = 0;
};

}  // namespace engine
