/*
 * Works out, frame by frame, which parts of the interface must be painted again, splitting its
 * draw commands between a base layer and a fixed number of patch rectangles. Next compares the
 * commands with the previous frame's, ChoosePatchCommands picks those that keep changing, Group
 * joins them into rectangles and Place assigns these to slots. A part not marked for painting
 * relies on its earlier pixels, so plans must be carried out in order and none skipped. Commands,
 * change history and slots carry over between calls, and StartOver resets them when comparison is
 * impossible.
 */
#include "InterfacePatchPlanner.h"

#include <algorithm>
#include <cmath>

#include "UiPainter.h"
#include "engine/ui/UiDrawBounds.h"

namespace engine {
namespace {

// An empty rectangle adds nothing; otherwise its position would stretch the result. Spans 10 to 30
// and 40 to 50 give left 10 and width 40.
PixelRect Bound(const PixelRect& a, const PixelRect& b) {
    if (a.Empty())
        return b;
    if (b.Empty())
        return a;
    const int left = std::min(a.x, b.x);
    const int bottom = std::min(a.y, b.y);
    return PixelRect{left, bottom, std::max(a.x + a.width, b.x + b.width) - left,
                     std::max(a.y + a.height, b.y + b.height) - bottom};
}

// Keeps the part inside the screen: x = -5 with width 20 becomes 0 with width 15. Nothing left
// gives the empty rectangle, never a negative size.
PixelRect Clipped(const PixelRect& rect, int width, int height) {
    const int left = std::max(0, rect.x);
    const int bottom = std::max(0, rect.y);
    const int right = std::min(width, rect.x + rect.width);
    const int top = std::min(height, rect.y + rect.height);
    if (right <= left || top <= bottom)
        return PixelRect{};
    return PixelRect{left, bottom, right - left, top - bottom};
}

// A group of the patches' commands and the pixels they cover.
struct Group {
    PixelRect bounds;
    std::vector<size_t> commands;
};

}  // namespace

// When false, everything painted for earlier frames can be shown again as it is.
bool InterfacePatchPlanner::Plan::PaintsAnything() const {
    return paintBase || std::any_of(patches.begin(), patches.end(), [](const Patch& p) { return p.paint; });
}

InterfacePatchPlanner::InterfacePatchPlanner(const Settings& settings) : settings_(settings) {
    // A negative count becomes zero, which keeps every command in the base. The number of slots
    // then stays the same for the planner's life.
    settings_.patches = std::max(0, settings_.patches);
    plan_.patches.resize(static_cast<size_t>(settings_.patches));
}

// The returned reference is to the planner's own plan, which the next call overwrites.
const InterfacePatchPlanner::Plan& InterfacePatchPlanner::Next(const std::vector<UiDrawCommand>& commands,
                                                               int width, int height, double seconds,
                                                               unsigned filesVersion) {
    ++frame_;
    const bool caret = UiPainter::CaretShown(seconds);
    // Commands are matched by index, so a different count leaves nothing to compare.
    if (!started_ || width != width_ || height != height_ || filesVersion != filesVersion_ ||
        commands.size() != before_.size()) {
        StartOver(commands, width, height, filesVersion);
        caretBefore_ = caret;
        return plan_;
    }
    std::vector<bool> changed(commands.size(), false);
    for (size_t i = 0; i < commands.size(); ++i) {
        // The caret blinks with time while its command stays equal, so its visibility is compared
        // separately.
        changed[i] = commands[i] != before_[i] || (commands[i].caret && caret != caretBefore_);
        if (changed[i]) {
            // The last two changes are kept because liveliness is judged by the older one: a
            // single change after a long rest does not move a command into a patch.
            history_[i].changeBefore = history_[i].lastChange;
            history_[i].lastChange = frame_;
        }
    }
    std::vector<bool> inPatch;
    std::vector<PixelRect> bounds;
    std::vector<Patch> groups;
    if (ChoosePatchCommands(commands, &inPatch, &bounds)) {
        groups = Group(inPatch, bounds);
        const long long largest = LargestPatch();
        // Merging, or a large command drawn over a lively one, can push a group past the limit
        // that single lively commands were held to.
        const bool fits = groups.size() <= plan_.patches.size() &&
                          std::all_of(groups.begin(), groups.end(),
                                      [largest](const Patch& group) { return group.rect.Area() <= largest; });
        if (!fits) {
            groups.clear();
            // The marks must go together with the groups, or these commands would be in neither
            // the base nor a patch and vanish.
            inPatch.assign(commands.size(), false);
        }
    }
    Place(std::move(groups), changed);
    // A command that moves into a patch must be erased from the base, and one that returns must be
    // drawn there, even if it did not change itself.
    plan_.paintBase = inPatch != inPatchBefore_;
    plan_.baseCommands.clear();
    for (size_t i = 0; i < commands.size(); ++i) {
        if (inPatch[i])
            continue;
        plan_.baseCommands.push_back(i);
        plan_.paintBase = plan_.paintBase || changed[i];
    }
    inPatchBefore_ = inPatch;
    before_ = commands;
    caretBefore_ = caret;
    return plan_;
}

// Puts every command in the base and empties the slots without changing their number.
void InterfacePatchPlanner::StartOver(const std::vector<UiDrawCommand>& commands, int width, int height,
                                      unsigned filesVersion) {
    started_ = true;
    width_ = width;
    height_ = height;
    filesVersion_ = filesVersion;
    before_ = commands;
    history_.assign(commands.size(), History{});
    inPatchBefore_.assign(commands.size(), false);
    plan_.paintBase = true;
    plan_.baseCommands.clear();
    for (size_t i = 0; i < commands.size(); ++i)
        plan_.baseCommands.push_back(i);
    for (Patch& patch : plan_.patches)
        patch = Patch{};
}

// In pixels: a share of 0.25 on 540 by 960 gives 129600.
long long InterfacePatchPlanner::LargestPatch() const {
    return static_cast<long long>(settings_.largestPatchShare * static_cast<float>(width_) *
                                  static_cast<float>(height_));
}

// Edges round outwards so partly covered pixels count: 10.3 to 20.2 becomes 10 to 21. Empty or
// non-finite input gives an empty rectangle, which keeps the command out of the patches.
PixelRect InterfacePatchPlanner::ToPixels(const ScreenRect& rect) const {
    if (rect.Empty() || !std::isfinite(rect.x) || !std::isfinite(rect.y) || !std::isfinite(rect.width) ||
        !std::isfinite(rect.height))
        return PixelRect{};
    // Far outside the screen is outside it (and stays within int).
    const float limit = 4.0f * static_cast<float>(std::max(width_, height_)) + 1.0f;
    const auto edge = [limit](float value, bool up) {
        const float clamped = Clamp(value, -limit, limit);
        return static_cast<int>(up ? std::ceil(clamped) : std::floor(clamped));
    };
    const int left = edge(rect.x, false);
    const int bottom = edge(rect.y, false);
    const PixelRect pixels{left, bottom, edge(rect.Right(), true) - left, edge(rect.Top(), true) - bottom};
    return Clipped(pixels, width_, height_);
}

PixelRect InterfacePatchPlanner::BoundsOf(const UiDrawCommand& command) const {
    float textWidth = -1.0f;
    float textHeight = -1.0f;
    if (command.kind == UiDrawCommand::Kind::Text && measure_ &&
        !measure_(command, &textWidth, &textHeight)) {
        // A failed measurement may have written one value, so both return to -1, as when there is
        // no measuring function.
        textWidth = -1.0f;
        textHeight = -1.0f;
    }
    return ToPixels(UiDrawBounds::Of(command, textWidth, textHeight));
}

// Leaves room for content to move or grow without a new rectangle. For x = 103, width 40, growth
// 0.25, minimum 8 and grid 16, the margin is 10 and 93 to 153 widens to 80 to 160. Clipping comes
// last, so a screen edge may lie off the grid.
PixelRect InterfacePatchPlanner::Grown(const PixelRect& rect) const {
    const int sideways = std::max(settings_.minimumGrowth, static_cast<int>(rect.width * settings_.growth));
    const int upwards = std::max(settings_.minimumGrowth, static_cast<int>(rect.height * settings_.growth));
    // Out to the grid's lines.
    const int grid = std::max(1, grid_);
    // Integer division rounds towards zero, so negatives need their own branch: -5 on a grid of 16
    // gives -16.
    const auto down = [grid](int value) {
        return value >= 0 ? value / grid * grid : -((-value + grid - 1) / grid) * grid;
    };
    const auto up = [&down, grid](int value) { return -down(-value); };
    const int left = down(rect.x - sideways);
    const int bottom = down(rect.y - upwards);
    return Clipped(PixelRect{left, bottom, up(rect.x + rect.width + sideways) - left,
                             up(rect.y + rect.height + upwards) - bottom},
                   width_, height_);
}

// Goes through the commands in draw order, so one picked for lying over a patch can itself pull in
// later ones. Such commands skip the size limit here; Next checks the finished groups.
bool InterfacePatchPlanner::ChoosePatchCommands(const std::vector<UiDrawCommand>& commands,
                                                std::vector<bool>* inPatch,
                                                std::vector<PixelRect>* bounds) const {
    inPatch->assign(commands.size(), false);
    bounds->assign(commands.size(), PixelRect{});
    if (plan_.patches.empty())
        return false;
    const long long largest = LargestPatch();
    bool any = false;
    for (size_t i = 0; i < commands.size(); ++i) {
        (*bounds)[i] = BoundsOf(commands[i]);
        const PixelRect& here = (*bounds)[i];
        const bool lively = frame_ - history_[i].changeBefore <= settings_.quietFrames;
        // Drawn later over what is in a patch, so in the patch too.
        bool over = false;
        for (size_t j = 0; j < i && !over; ++j)
            over = (*inPatch)[j] && (*bounds)[j].Meets(here);
        (*inPatch)[i] = !here.Empty() && ((lively && here.Area() <= largest) || over);
        any = any || (*inPatch)[i];
    }
    return any;
}

std::vector<InterfacePatchPlanner::Patch> InterfacePatchPlanner::Group(
    const std::vector<bool>& inPatch, const std::vector<PixelRect>& bounds) const {
    std::vector<Patch> groups;
    for (size_t i = 0; i < inPatch.size(); ++i) {
        if (inPatch[i])
            groups.push_back(Patch{bounds[i], {i}, false});
    }
    // Needs a < b, so that erasing b leaves a's index valid.
    auto merge = [&groups](size_t a, size_t b) {
        groups[a].rect = Bound(groups[a].rect, groups[b].rect);
        groups[a].commands.insert(groups[a].commands.end(), groups[b].commands.begin(),
                                  groups[b].commands.end());
        groups.erase(groups.begin() + static_cast<std::ptrdiff_t>(b));
    };
    // Groups never meet (a patch over another would need their order), and there are at most as
    // many as there are patches: the pair that makes the smallest rectangle together merges.
    for (;;) {
        // Each merge restarts the scan, because the larger rectangle may now meet groups already
        // passed and later indices have shifted.
        bool merged = false;
        for (size_t a = 0; a < groups.size() && !merged; ++a) {
            for (size_t b = a + 1; b < groups.size() && !merged; ++b) {
                if (groups[a].rect.Meets(groups[b].rect)) {
                    merge(a, b);
                    merged = true;
                }
            }
        }
        if (merged)
            continue;
        if (groups.size() <= plan_.patches.size())
            break;
        // At least two groups remain here, since there is at least one slot and more groups than
        // slots.
        size_t bestA = 0, bestB = 1;
        long long bestArea = -1;
        for (size_t a = 0; a < groups.size(); ++a) {
            for (size_t b = a + 1; b < groups.size(); ++b) {
                const long long area = Bound(groups[a].rect, groups[b].rect).Area();
                if (bestArea < 0 || area < bestArea) {
                    bestArea = area;
                    bestA = a;
                    bestB = b;
                }
            }
        }
        merge(bestA, bestB);
    }
    // Merging appends lists out of order; sorting restores draw order and lets Place compare lists
    // directly.
    for (Patch& group : groups)
        std::sort(group.commands.begin(), group.commands.end());
    return groups;
}

// Slots keep their index between frames, because each one is compared with its own earlier
// contents to decide on painting.
void InterfacePatchPlanner::Place(std::vector<Patch> groups, const std::vector<bool>& changed) {
    const std::vector<Patch> before = plan_.patches;
    const size_t slots = before.size();
    std::vector<Patch> placed(slots);
    std::vector<bool> taken(slots, false);
    std::vector<bool> done(groups.size(), false);
    // A slot whose rectangle still holds its group, and not much more, stays where it is.
    for (size_t g = 0; g < groups.size(); ++g) {
        for (size_t i = 0; i < slots && !done[g]; ++i) {
            const PixelRect& rect = before[i].rect;
            // A slot of 10000 pixels is kept for a group of 2500 or more; a smaller group gets a
            // tighter rectangle.
            if (!taken[i] && !rect.Empty() && rect.Contains(groups[g].rect) &&
                rect.Area() <= 4 * std::max(1LL, groups[g].rect.Area())) {
                placed[i] = Patch{rect, groups[g].commands, false};
                taken[i] = done[g] = true;
            }
        }
    }
    // The others move or grow: into the slot of what they grew out of, else a free one.
    for (size_t g = 0; g < groups.size(); ++g) {
        if (done[g])
            continue;
        size_t slot = slots;
        for (size_t i = 0; i < slots && slot == slots; ++i) {
            if (!taken[i] && before[i].rect.Meets(groups[g].rect))
                slot = i;
        }
        for (size_t i = 0; i < slots && slot == slots; ++i) {
            if (!taken[i])
                slot = i;
        }
        if (slot == slots)
            continue;  // cannot happen: no more groups than slots
        placed[slot] = Patch{Grown(groups[g].rect), groups[g].commands, false};
        taken[slot] = done[g] = true;
    }
    for (size_t i = 0; i < slots; ++i) {
        Patch& patch = placed[i];
        const bool anyChanged = std::any_of(patch.commands.begin(), patch.commands.end(),
                                            [&changed](size_t c) { return changed[c]; });
        // An emptied slot needs no painting: its commands are now in the base or another slot.
        patch.paint = !patch.rect.Empty() &&
                      (patch.rect != before[i].rect || patch.commands != before[i].commands || anyChanged);
    }
    plan_.patches = std::move(placed);
}

}  // namespace engine
