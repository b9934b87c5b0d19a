/*
 * Ties the two navigation component types to the names by which templates ask for them.
 */
#include "NavComponents.h"

#include "NavAgent.h"
#include "NavSurface.h"
#include "engine/core/ComponentRegistry.h"

namespace engine {

void RegisterNavComponents() {
    ComponentRegistry::Register<NavSurface>("NavSurface");
    ComponentRegistry::Register<NavAgent>("NavAgent");
}

}  // namespace engine
