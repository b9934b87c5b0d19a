/*
 * Submits debug labels and buttons to the current runtime's UiSystem as overlay entries. Nothing
 * is kept here between calls: a button works out its state each time from Input and the position
 * where the pointer went down.
 */
#include "DebugOverlay.h"

#include "UiSystem.h"
#include "engine/core/Input.h"
#include "engine/core/Runtime.h"

namespace engine {
namespace {

UiSystem* System() {
    return Runtime::HasCurrent() ? &Runtime::Current().GetService<UiSystem>() : nullptr;
}

}  // namespace

void DebugOverlay::Label(const std::string& text, const ScreenRect& rect) {
    if (UiSystem* system = System())
        system->AddOverlay(UiSystem::OverlayEntry{text, rect, false, false});
}

bool DebugOverlay::Button(const std::string& text, const ScreenRect& rect) {
    UiSystem* system = System();
    if (!system)
        return false;
    const Vec2 point = Input::PointerPosition();
    // In the press frame the interface has not yet noted where the pointer went down.
    const Vec2 down = Input::PointerPressed() ? point : system->PointerDownPosition();
    const bool wentDownHere = rect.Contains(down);
    const bool held = Input::PointerHeld() && wentDownHere && rect.Contains(point);
    // Added before the result is known, so the button is also submitted in the frame it is
    // released.
    system->AddOverlay(UiSystem::OverlayEntry{text, rect, true, held});
    return Input::PointerReleased() && wentDownHere && rect.Contains(point);
}

}  // namespace engine
