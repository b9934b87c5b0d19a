/*
 * Ties the names used in templates to component classes, so that the registry can tell which class
 * a name means.
 */
#include "SceneComponents.h"

#include "MotionAnimator.h"
#include "PartPaint.h"
#include "ParticleEmitter.h"
#include "SceneEnvironment.h"
#include "ShapeModel.h"
#include "ShapeTint.h"
#include "SkyDome.h"
#include "SoundEmitter.h"
#include "SpotLamp.h"
#include "SunLight.h"
#include "TagFollower.h"
#include "ViewCamera.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/ui/UiComponents.h"

namespace engine {

// Templates that use these names depend on this call having been made first.
void RegisterSceneComponents() {
    RegisterUiComponents();
    // The string is what templates write and is separate from the class name: renaming the class
    // leaves templates working, while changing the string breaks those that use it.
    ComponentRegistry::Register<MotionAnimator>("MotionAnimator");
    ComponentRegistry::Register<ParticleEmitter>("ParticleEmitter");
    ComponentRegistry::Register<PartPaint>("PartPaint");
    ComponentRegistry::Register<SceneEnvironment>("SceneEnvironment");
    ComponentRegistry::Register<ShapeModel>("ShapeModel");
    ComponentRegistry::Register<ShapeTint>("ShapeTint");
    ComponentRegistry::Register<SkyDome>("SkyDome");
    ComponentRegistry::Register<SoundEmitter>("SoundEmitter");
    ComponentRegistry::Register<SpotLamp>("SpotLamp");
    ComponentRegistry::Register<SunLight>("SunLight");
    ComponentRegistry::Register<TagFollower>("TagFollower");
    ComponentRegistry::Register<ViewCamera>("ViewCamera");
}

}  // namespace engine
