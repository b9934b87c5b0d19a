#pragma once

#include <algorithm>
#include <functional>
#include <vector>

#include "engine/ui/ScreenRect.h"
#include "engine/ui/UiDrawCommand.h"

namespace engine {

// A rectangle of whole screen pixels, origin bottom left and y up.
struct PixelRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool Empty() const { return width <= 0 || height <= 0; }
    long long Area() const { return Empty() ? 0 : static_cast<long long>(width) * height; }
    bool Contains(const PixelRect& o) const {
        return o.x >= x && o.y >= y && o.x + o.width <= x + width && o.y + o.height <= y + height;
    }
    bool Meets(const PixelRect& o) const {
        return !Empty() && !o.Empty() && o.x < x + width && x < o.x + o.width && o.y < y + height &&
               y < o.y + o.height;
    }
    bool operator==(const PixelRect& o) const {
        return x == o.x && y == o.y && width == o.width && height == o.height;
    }
    bool operator!=(const PixelRect& o) const { return !(*this == o); }
};

// Decides, frame by frame, what of an interface drawn into layers must be drawn again, so that a
// page whose interface lies at the screen's own pixels over the 3D view redraws little: drawing into
// a layer costs the browser as much as the layer is large, however little changed in it.
//
// The interface is a base layer over the whole screen and a few patches, small see-through layers
// above it. What changes frame after frame (a running clock, a moving hand, gauges: a command that
// changed twice within `quietFrames`) is drawn in a patch that fits around it and follows it, and
// left out of the base; so is whatever the interface draws later over it, so that the layers,
// patches over the base, show what one layer drawn in order would. The base is drawn again only when
// something in it changes or a command moves between it and the patches; a patch when one of its
// commands changes or it moves. A frame in which nothing changed draws nothing.
//
// A command has changed when it draws differently (UiDrawCommand's ==, a caret's blink) from the
// command at the same place in the list the frame before; a list of another length starts again
// (everything in the base).
class InterfacePatchPlanner {
public:
    struct Settings {
        int patches = 3;
        // Larger commands (a panel fading in) and groups of them stay in the base: a patch pays only
        // when small.
        float largestPatchShare = 0.25f;
        // A command unchanged for this many frames goes back into the base.
        int quietFrames = 90;
        // A patch is this much larger than what it holds on each side (of its size, at least
        // `minimumGrowth` pixels), so that what moves stays inside it for a few frames.
        float growth = 0.05f;
        int minimumGrowth = 4;
    };

    struct Patch {
        PixelRect rect;                // empty: the patch is hidden
        std::vector<size_t> commands;  // what it draws, in the list's order
        bool paint = false;            // drawn this frame
    };

    struct Plan {
        bool paintBase = false;
        std::vector<size_t> baseCommands;  // what the base draws, in order
        // In the same slot from frame to frame, one for each patch layer.
        std::vector<Patch> patches;
        bool PaintsAnything() const;
    };

    // A text command's measured width and height in pixels; false when it cannot be measured (then
    // room is kept for glyphs of any width).
    using TextMeasure = std::function<bool(const UiDrawCommand& text, float* width, float* height)>;

    InterfacePatchPlanner() : InterfacePatchPlanner(Settings{}) {}
    explicit InterfacePatchPlanner(const Settings& settings);

    void SetTextMeasure(TextMeasure measure) { measure_ = std::move(measure); }
    // Patches start and end on multiples of `pixels` from the screen's bottom-left corner (a page
    // lays them out in its own units: at a pixel ratio of 3, three pixels are one of them).
    void SetPixelGrid(int pixels) { grid_ = std::max(1, pixels); }
    // This frame's commands on a screen of `width` x `height` at `seconds` (a caret's blink), and a
    // number that changes whenever pictures may have changed (Resources::FilesVersion).
    const Plan& Next(const std::vector<UiDrawCommand>& commands, int width, int height, double seconds,
                     unsigned filesVersion);
    // The next frame draws everything (its targets were cleared or replaced).
    void Forget() { started_ = false; }

private:
    struct History {
        int lastChange = -1000000;
        int changeBefore = -1000000;
    };

    void StartOver(const std::vector<UiDrawCommand>& commands, int width, int height, unsigned filesVersion);
    long long LargestPatch() const;
    PixelRect BoundsOf(const UiDrawCommand& command) const;
    PixelRect ToPixels(const ScreenRect& rect) const;
    PixelRect Grown(const PixelRect& rect) const;
    // Which commands go into patches this frame (false: none fit, all in the base).
    bool ChoosePatchCommands(const std::vector<UiDrawCommand>& commands, std::vector<bool>* inPatch,
                             std::vector<PixelRect>* bounds) const;
    // Groups the patches' commands into at most `patches` rectangles that do not meet.
    std::vector<Patch> Group(const std::vector<bool>& inPatch, const std::vector<PixelRect>& bounds) const;
    // Puts each group into a slot, keeping a slot's place while what it holds stays inside.
    void Place(std::vector<Patch> groups, const std::vector<bool>& changed);

    Settings settings_;
    TextMeasure measure_;
    bool started_ = false;
    int width_ = 0;
    int height_ = 0;
    unsigned filesVersion_ = 0;
    int frame_ = 0;
    int grid_ = 1;
    std::vector<UiDrawCommand> before_;
    std::vector<History> history_;
    std::vector<bool> inPatchBefore_;
    bool caretBefore_ = false;
    Plan plan_;
};

}  // namespace engine
