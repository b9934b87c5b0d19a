/*
 * Works out where active objects under a canvas lie on the screen, as a flat list in drawing
 * order. Build sorts the outermost canvases and adds a root for each; Place and PlaceChildren then
 * call each other down the tree, a child's rectangle, scale, clip and turn building on its
 * parent's. Find and HitTest read that list, so they answer for the last Build. PlaceAlone follows
 * one object's chain of parents without touching the list, sharing ChildRect, Scrolled and OwnTurn
 * with the full pass.
 */
#include "UiLayout.h"

#include <algorithm>

#include "ButtonWidget.h"
#include "GridLayout.h"
#include "ImageWidget.h"
#include "InputFieldWidget.h"
#include "ScrollArea.h"
#include "ToggleWidget.h"
#include "UiCanvas.h"
#include "UiRect.h"
#include "engine/core/SceneObject.h"

namespace engine {
namespace {

template <class T>
bool HasEnabled(const SceneObject& object) {
    const T* component = object.Get<T>();
    return component && component->IsActiveAndEnabled();
}

bool TakesPointer(const SceneObject& object) {
    // A UiRect can opt the object out, whatever widgets it has; without a UiRect the widgets
    // decide.
    if (const UiRect* rect = object.Get<UiRect>(); rect && !rect->BlocksPointer())
        return false;
    return HasEnabled<ImageWidget>(object) || HasEnabled<ButtonWidget>(object) ||
           HasEnabled<ToggleWidget>(object) || HasEnabled<InputFieldWidget>(object) ||
           HasEnabled<ScrollArea>(object);
}

Vec2 PlanarScale(const SceneObject& object) {
    return Vec2(object.LocalScale().x, object.LocalScale().y);
}

// The object's own turn on the screen: its rotation about z, about the element's pivot.
UiTurn OwnTurn(const SceneObject& object, const ScreenRect& rect) {
    const Quat& rotation = object.LocalRotation();
    if (rotation.w == 1.0f)
        return UiTurn{};
    const float degrees = EulerFromQuat(rotation).z;
    if (degrees == 0.0f)
        return UiTurn{};
    const UiRect* own = object.Get<UiRect>();
    // The pivot is a fraction of the rectangle: the default on a 50 x 40 rectangle at (100, 200)
    // is the point (125, 220).
    const Vec2 pivot = own ? own->Pivot() : Vec2(0.5f);
    return UiTurn::About(Vec2(rect.x, rect.y) + pivot * Vec2(rect.width, rect.height), degrees);
}

// True when a canvas further up lays this one out as an ordinary element.
bool IsNested(const UiCanvas& canvas) {
    for (const SceneObject* o = canvas.Object()->Parent(); o; o = o->Parent()) {
        if (const UiCanvas* outer = o->Get<UiCanvas>(); outer && outer->IsActiveAndEnabled())
            return true;
    }
    return false;
}

}  // namespace

void UiLayout::Build(const std::vector<UiCanvas*>& canvases, float screenWidth, float screenHeight,
                     const Input::SafeAreaInsets& insets) {
    elements_.clear();
    // The index refers to positions in elements_, so it is dropped along with them; Find rebuilds
    // it on demand.
    index_.clear();
    indexed_ = false;
    std::vector<UiCanvas*> order;
    for (UiCanvas* canvas : canvases) {
        if (canvas && canvas->IsActiveAndEnabled() && !IsNested(*canvas))
            order.push_back(canvas);
    }
    // Canvases of equal sort order keep the order of the incoming list.
    std::stable_sort(order.begin(), order.end(),
                     [](const UiCanvas* a, const UiCanvas* b) { return a->SortOrder() < b->SortOrder(); });
    const ScreenRect screen{0.0f, 0.0f, screenWidth, screenHeight};
    // Insets larger than the screen leave an empty area at their corner, never a negative one.
    const float left = std::min(insets.left, screenWidth), bottom = std::min(insets.bottom, screenHeight);
    // A 1000 x 2000 screen with 100 off the top and 50 off the bottom gives y 50 and height 1850.
    const ScreenRect safe{left, bottom, std::max(0.0f, screenWidth - left - insets.right),
                          std::max(0.0f, screenHeight - bottom - insets.top)};
    for (UiCanvas* canvas : order) {
        const float factor = canvas->ScaleFactor(safe.width, safe.height);
        UiElement root;
        root.object = canvas->Object();
        root.canvas = canvas;
        // Laid out within the safe area but clipped to the whole screen, so an element may reach
        // into the insets.
        root.rect = safe;
        root.clip = screen;
        root.scale = Vec2(factor);
        root.takesPointer = TakesPointer(*root.object);
        elements_.push_back(root);
        PlaceChildren(*canvas->Object(), *canvas, static_cast<int>(elements_.size() - 1));
    }
}

void UiLayout::Place(SceneObject& object, const UiCanvas& canvas, int parent, const ScreenRect& rect,
                     const ScreenRect& clip, const Vec2& scale) {
    UiElement element;
    element.object = &object;
    element.canvas = &canvas;
    element.rect = rect;
    element.clip = clip;
    element.scale = scale;
    element.parent = parent;
    element.takesPointer = TakesPointer(object);
    // `rect` stays unturned, since the layout works on upright rectangles; the parent's turn is
    // combined with the object's own here.
    element.turn = elements_[parent].turn.After(OwnTurn(object, rect));
    elements_.push_back(element);
    PlaceChildren(object, canvas, static_cast<int>(elements_.size() - 1));
}

namespace {

// The rectangle (screen pixels) a child gets inside its laid-out parent before any scrolling: a
// grid cell, its own UiRect's place, or the whole parent, fitted to its own grid's height. `cell`
// counts the active children before it.
ScreenRect ChildRect(const SceneObject& child, int cell, const ScreenRect& area, const Vec2& scale,
                     const GridLayout* grid) {
    const Vec2 childScale = scale * PlanarScale(child);
    ScreenRect rect = area;
    if (grid) {
        rect = grid->CellRect(cell, area, scale);
    } else if (const UiRect* own = child.Get<UiRect>()) {
        rect = own->Place(area, scale, PlanarScale(child));
    }
    if (const GridLayout* childGrid = child.Get<GridLayout>();
        childGrid && childGrid->IsActiveAndEnabled() && childGrid->FitHeight()) {
        int count = 0;
        for (const auto& grandchild : child.Children())
            count += grandchild->ActiveSelf() ? 1 : 0;
        const float height = childGrid->HeightFor(count, rect.width, childScale);
        // Grows downward from a fixed top edge: y 100 with height 200 has its top at 300, so a
        // height of 500 gives y -200. Top() needs the old height, so y is set first.
        rect.y = rect.Top() - height;
        rect.height = height;
    }
    return rect;
}

// With y pointing up, raising the content shows what is below: an offset of 100 at scale 0.5 lifts
// it 50 pixels.
ScreenRect Scrolled(ScreenRect rect, const ScrollArea& scroller, const Vec2& scale) {
    rect.x -= scroller.Offset().x * scale.x;
    rect.y += scroller.Offset().y * scale.y;
    return rect;
}

template <class T>
T* EnabledOn(const SceneObject& object) {
    T* component = object.Get<T>();
    return component && component->IsActiveAndEnabled() ? component : nullptr;
}

}  // namespace

void UiLayout::PlaceChildren(SceneObject& object, const UiCanvas& canvas, int self) {
    // Copies: the vector grows while children are placed.
    const ScreenRect area = elements_[self].rect;
    const Vec2 scale = elements_[self].scale;
    // Children inherit this clip; a scroll area narrows it, and nested ones narrow it further.
    ScreenRect clip = elements_[self].clip;
    const GridLayout* grid = EnabledOn<GridLayout>(object);
    ScrollArea* scroller = EnabledOn<ScrollArea>(object);
    if (scroller)
        clip = clip.Intersect(area);
    SceneObject* content = scroller ? scroller->Content() : nullptr;

    int cell = 0;
    // Placing changes no hierarchy: the children are read where they are.
    for (const auto& childPtr : object.Children()) {
        SceneObject& child = *childPtr;
        if (!child.ActiveSelf())
            continue;
        ScreenRect rect = ChildRect(child, cell, area, scale, grid);
        // Inactive children were skipped above, so they leave no gap in the grid.
        if (grid)
            ++cell;
        if (&child == content) {
            // The overhang in reference pixels: 900 of content in a 600 window at scale 0.5 can
            // move 600. The floor on the divisor covers a scale of zero.
            const Vec2 range(std::max(0.0f, rect.width - area.width) / std::max(scale.x, 1e-6f),
                             std::max(0.0f, rect.height - area.height) / std::max(scale.y, 1e-6f));
            // SetRange pulls the offset back into range, so it must run before Scrolled reads it.
            scroller->SetRange(range);
            rect = Scrolled(rect, *scroller, scale);
        }
        Place(child, canvas, self, rect, clip, scale * PlanarScale(child));
    }
}

// Gives nothing when the object is inactive or under no enabled canvas. Scroll offsets are used as
// they stand; ranges are not updated.
std::optional<UiLayout::Placement> UiLayout::PlaceAlone(const SceneObject& object, float screenWidth,
                                                        float screenHeight) {
    if (!object.ActiveInHierarchy())
        return std::nullopt;
    // The chain from the outermost active canvas down to the object.
    std::vector<const SceneObject*> chain;
    size_t canvasAt = 0;
    bool underCanvas = false;
    for (const SceneObject* o = &object; o; o = o->Parent()) {
        chain.push_back(o);
        if (EnabledOn<UiCanvas>(*o)) {
            // Later hits overwrite earlier ones, so this ends at the outermost canvas.
            canvasAt = chain.size() - 1;
            underCanvas = true;
        }
    }
    if (!underCanvas)
        return std::nullopt;
    const UiCanvas& canvas = *chain[canvasAt]->Get<UiCanvas>();
    Placement placed;
    placed.canvasScale = canvas.ScaleFactor(screenWidth, screenHeight);
    placed.rect = ScreenRect{0.0f, 0.0f, screenWidth, screenHeight};
    placed.scale = Vec2(placed.canvasScale);
    placed.parentScale = placed.scale;
    // Runs from the canvas's child down to the object; when the object is that canvas, canvasAt is
    // 0 and nothing runs.
    for (size_t i = canvasAt; i-- > 0;) {
        const SceneObject& parent = *chain[i + 1];
        const SceneObject& child = *chain[i];
        const GridLayout* grid = EnabledOn<GridLayout>(parent);
        int cell = 0;
        if (grid) {
            for (const auto& sibling : parent.Children()) {
                if (sibling.get() == &child)
                    break;
                // Counts active siblings as PlaceChildren does, to reach the same cell.
                cell += sibling->ActiveSelf() ? 1 : 0;
            }
        }
        ScreenRect rect = ChildRect(child, cell, placed.rect, placed.scale, grid);
        if (const ScrollArea* scroller = EnabledOn<ScrollArea>(parent);
            scroller && scroller->Content() == &child)
            rect = Scrolled(rect, *scroller, placed.scale);
        placed.rect = rect;
        // Parent values are saved before the child's own are mixed in, so after the last round
        // they belong to the object's direct parent.
        placed.parentTurn = placed.turn;
        placed.turn = placed.turn.After(OwnTurn(child, rect));
        placed.parentScale = placed.scale;
        placed.scale = placed.scale * PlanarScale(child);
    }
    return placed;
}

// Null when the object was not laid out. The result points into elements_, so the next Build
// invalidates it.
const UiElement* UiLayout::Find(const SceneObject* object) const {
    if (!indexed_) {
        // In drawing order: an object laid out twice is found where it was laid out last.
        for (size_t i = 0; i < elements_.size(); ++i)
            index_[elements_[i].object] = i;
        indexed_ = true;
    }
    auto it = index_.find(object);
    return it == index_.end() ? nullptr : &elements_[it->second];
}

const UiElement* UiLayout::HitTest(const Vec2& point) const {
    // Backwards through drawing order, so the topmost element under the point wins.
    for (auto it = elements_.rbegin(); it != elements_.rend(); ++it) {
        if (it->takesPointer && it->Contains(point))
            return &*it;
    }
    return nullptr;
}

}  // namespace engine
