#pragma once

#include <string>
#include <utility>
#include <vector>

#include "ScreenRect.h"
#include "UiLayout.h"
#include "engine/core/ObjectRef.h"
#include "engine/core/Runtime.h"

namespace engine {

class InputFieldWidget;
class ScrollArea;
class UiCanvas;

// The runtime's interface service: knows the active canvases, lays them out for the screen size
// engine::Input reports, and at the end of each frame hands the primary pointer to the elements:
//   - a press picks the topmost element under the pointer that takes it; the button, toggle or
//     input field on it or its nearest parent is the pressed control;
//   - a release over the same control presses the button, flips the toggle or starts editing the
//     field; a release anywhere else does nothing;
//   - a drag of more than a few pixels that starts inside a scroll area scrolls it and cancels the
//     press; released while moving, it flings the area on (a touch on the area stops it);
//   - typed text goes to the field being edited; a press anywhere else ends its editing.
// Code-drawn labels and buttons (DebugOverlay) are kept here too, above every canvas.
class UiSystem : public Subsystem {
public:
    explicit UiSystem(Runtime& runtime);

    // Whether the primary pointer is over an interface element of the current runtime (a control,
    // a picture, a debug button): gameplay ignores such touches.
    static bool IsPointerOverElement();
    bool PointerOverElement();
    bool IsOverElement(const Vec2& point);

    // Laid out now, for the screen size engine::Input reports.
    const UiLayout& Layout();
    const UiLayout& Layout(float screenWidth, float screenHeight);
    // The control the primary pointer went down on and still holds; null otherwise.
    SceneObject* PressedControl() const;
    InputFieldWidget* EditingField() const;
    // The input field that a press at `point` (screen pixels, origin bottom left) would start
    // editing, by the last frame's layout; null when there is none. Backends that must open a
    // keyboard within the press itself (a phone's browser) ask it.
    InputFieldWidget* InputFieldAt(const Vec2& point);
    // The address that a release at `point` opens (ButtonWidget::OpensAddress): the release must
    // end on the button the pointer went down on; empty when it opens none.
    std::string AddressPressedAt(const Vec2& point);

    void AddCanvas(UiCanvas* canvas);
    void RemoveCanvas(UiCanvas* canvas);
    const std::vector<UiCanvas*>& Canvases() const { return canvases_; }
    // The enabled scroll areas: while there is one, the frame's end lays the screen out every
    // frame, since the layout sets how far each can scroll.
    void AddScrollArea(ScrollArea* area);
    void RemoveScrollArea(ScrollArea* area);

    // Immediate-mode entries (DebugOverlay): those made this frame, and those of the last finished
    // frame (which the presentation draws and the pointer meets).
    struct OverlayEntry {
        std::string text;
        ScreenRect rect;
        bool button = false;
        bool held = false;
    };
    void AddOverlay(const OverlayEntry& entry);
    const std::vector<OverlayEntry>& LastOverlay() const { return lastOverlay_; }
    // Where the primary pointer went down (valid while it is held and in its release frame).
    const Vec2& PointerDownPosition() const { return downPosition_; }

    void EndOfFrame() override;
    void ObjectDeactivating(SceneObject& object) override;
    void ComponentDestroying(Component& component) override;

private:
    // The layout of the last frame's end: built when first read, if the frame's end left it.
    const UiLayout& FrameLayout();
    SceneObject* ControlAt(const Vec2& point);
    bool OverOverlayButton(const Vec2& point) const;
    void Activate(SceneObject& control);
    void StopEditing();
    void DeliverKeyboard();
    void RecordDrag(const Vec2& scroll);
    // The speed a release now gives the dragged area: the motion of the last moments of the drag.
    Vec2 FlingVelocity() const;

    Runtime& runtime_;
    std::vector<UiCanvas*> canvases_;
    std::vector<ScrollArea*> scrollAreas_;
    UiLayout layout_;
    // The frame ended since layout_ was built: the next read builds it.
    bool layoutLeft_ = false;
    ObjectRef pressed_;
    ObjectRef scrolling_;  // the scroll area a held pointer may drag
    ObjectRef editing_;
    Vec2 downPosition_{0.0f};
    Vec2 lastPosition_{0.0f};
    bool dragging_ = false;
    // The drag's recent motion: (real time, scroll so far in reference pixels) per dragged frame.
    std::vector<std::pair<double, Vec2>> dragSamples_;
    double heldStill_ = 0.0;  // seconds the dragging pointer has been held without moving
    int stillFrames_ = 0;     // and the frames of it
    std::vector<OverlayEntry> overlay_;
    std::vector<OverlayEntry> lastOverlay_;
};

}  // namespace engine
