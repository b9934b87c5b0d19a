/*
 * Ties each race behaviour class to the string by which templates ask for it. The strings are
 * separate from the class names, so renaming a class must leave its string alone or existing
 * templates will no longer find it.
 */
#include "RaceComponents.h"

#include "DebugGameScript.h"
#include "GameMainScript.h"
#include "ParagliderScript.h"
#include "PlayerCameraScript.h"
#include "PlayerScript.h"
#include "StageControllerScript.h"
#include "TutorialHintScript.h"
#include "engine/core/ComponentRegistry.h"

void RegisterRaceComponents() {
    using engine::ComponentRegistry;
    ComponentRegistry::Register<DebugGameScript>("DebugGameScript");
    ComponentRegistry::Register<GameMainScript>("GameMainScript");
    ComponentRegistry::Register<ParagliderScript>("ParagliderScript");
    ComponentRegistry::Register<PlayerCameraScript>("PlayerCameraScript");
    ComponentRegistry::Register<PlayerScript>("PlayerScript");
    ComponentRegistry::Register<StageControllerScript>("StageControllerScript");
    ComponentRegistry::Register<TutorialHintScript>("TutorialHintScript");
}
