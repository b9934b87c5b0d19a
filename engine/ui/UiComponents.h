#pragma once

namespace engine {

// Makes every interface component known to templates: the four widgets of
// RegisterEngineComponents and "UiCanvas", "UiRect", "GridLayout", "ScrollArea", "ToggleWidget",
// "InputFieldWidget". Safe to call more than once.
void RegisterUiComponents();

}  // namespace engine
