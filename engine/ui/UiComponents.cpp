/*
 * Ties each interface component type to the name that templates use for it, after the engine's own
 * components are registered.
 */
#include "UiComponents.h"

#include "GridLayout.h"
#include "InputFieldWidget.h"
#include "ScrollArea.h"
#include "ToggleWidget.h"
#include "UiCanvas.h"
#include "UiRect.h"
#include "engine/core/ComponentRegistry.h"

namespace engine {

void RegisterUiComponents() {
    // One call here therefore covers the engine's own set as well.
    RegisterEngineComponents();
    ComponentRegistry::Register<GridLayout>("GridLayout");
    ComponentRegistry::Register<InputFieldWidget>("InputFieldWidget");
    ComponentRegistry::Register<ScrollArea>("ScrollArea");
    ComponentRegistry::Register<ToggleWidget>("ToggleWidget");
    ComponentRegistry::Register<UiCanvas>("UiCanvas");
    ComponentRegistry::Register<UiRect>("UiRect");
}

}  // namespace engine
