#pragma once

#include "engine/core/Math.h"

namespace engine {

// Plain settings read by Renderer::RenderScene each frame.

struct DirectionalLight {
    Vec3 direction{-0.4f, -0.8f, 0.45f};  // the way the light travels (from the sun toward the ground)
    Color color{1.0f, 0.96f, 0.88f, 1.0f};
    float intensity = 1.0f;
};

struct SpotLight {
    bool enabled = false;
    Vec3 position{0.0f, 5.0f, 0.0f};
    Vec3 direction{0.0f, -1.0f, 0.0f};
    float angleDegrees = 40.0f;  // full opening angle of the cone
    float range = 20.0f;         // no light beyond this distance
    Color color{1.0f, 1.0f, 1.0f, 1.0f};
    float intensity = 1.0f;
};

struct FogSettings {
    bool enabled = false;
    Color color{0.75f, 0.85f, 0.95f, 1.0f};
    float start = 30.0f;  // distance from the camera where fog begins
    float end = 300.0f;   // distance where only fog colour remains
};

struct SkySettings {
    bool enabled = true;
    Color zenithColor{0.20f, 0.45f, 0.85f, 1.0f};
    Color horizonColor{0.72f, 0.85f, 0.96f, 1.0f};
    Color groundColor{0.45f, 0.52f, 0.45f, 1.0f};  // below the horizon, where no ground is drawn
    float rotationDegrees = 0.0f;                  // turns the whole sky (sun, clouds) about the world y axis
    bool sunVisible = true;  // at rotation 0 the sun sits where the main light comes from
    Color sunColor{1.0f, 0.95f, 0.80f, 1.0f};
    float sunSizeDegrees = 3.0f;
    float cloudCover = 0.45f;  // 0 clear .. 1 overcast
    Color cloudColor{1.0f, 1.0f, 1.0f, 1.0f};
};

struct ShadowSettings {
    bool enabled = true;
    int mapSize = 1024;
    // The square area (half its side, in world units) that receives shadows, centred ahead of the
    // camera unless followCamera is off, then on `center`.
    float halfExtent = 30.0f;
    bool followCamera = true;
    Vec3 center{0.0f};
    float strength = 0.75f;  // 1 = shadowed areas get only ambient light
};

struct RenderEnvironment {
    DirectionalLight light;
    Color ambient{0.38f, 0.42f, 0.50f, 1.0f};
    SpotLight spot;
    FogSettings fog;
    SkySettings sky;
    ShadowSettings shadows;
    Color clearColor{0.5f, 0.6f, 0.7f, 1.0f};  // background where the sky is off
};

}  // namespace engine
