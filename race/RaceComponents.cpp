#include "RaceComponents.h"

#include "GameMainScript.h"
#include "engine/core/ComponentRegistry.h"

void RegisterRaceComponents() {
    engine::ComponentRegistry::Register<GameMainScript>("GameMainScript");
}
