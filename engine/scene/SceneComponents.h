#pragma once

namespace engine {

// Makes the scene's components known to templates: "ShapeModel", "ViewCamera", "SunLight",
// "SpotLamp", "SceneEnvironment", "SkyDome", "ParticleEmitter", "MotionAnimator", "SoundEmitter",
// and every interface component (RegisterUiComponents). Safe to call more than once.
void RegisterSceneComponents();

}  // namespace engine
