// Which part of an interface drawn in layers is drawn again each frame: the base only when something
// in it changed, small patches over what changes frame after frame, nothing in a still frame; and,
// whatever changes, the layers always show what one layer drawn in order would.

#include "engine/scene/InterfacePatchPlanner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "engine/scene/UiPainter.h"
#include "engine/ui/UiDrawBounds.h"

namespace {

using engine::InterfacePatchPlanner;
using engine::PixelRect;
using engine::ScreenRect;
using engine::UiDrawCommand;

// Pixels clips to this screen, and it is the default size handed to the planner, so both sides of
// a check must agree on it. It holds 1170 * 2532 = 2,962,440 pixels, the whole against which patch
// areas are measured.
constexpr int kWidth = 1170;
constexpr int kHeight = 2532;

// Fields not set here keep their defaults, so two boxes with the same arguments look alike and a
// test's edit to one field is the only difference the planner can find.
UiDrawCommand Box(float x, float y, float w, float h, const char* picture = "Framework/Graphics/bar") {
    UiDrawCommand command;
    command.rect = ScreenRect{x, y, w, h};
    command.picture = picture;
    return command;
}

// The whole pixels a command touches, cut to the screen. Edges round outwards: bounds from 10.4 to
// 15.6 give x 10 and width 6.
PixelRect Pixels(const UiDrawCommand& command) {
    const ScreenRect r = engine::UiDrawBounds::Of(command);
    if (r.Empty())
        return PixelRect{};
    const int left = static_cast<int>(std::floor(r.x));
    const int bottom = static_cast<int>(std::floor(r.y));
    // The size comes from the rounded edges, not from rounding the width up. Bounds from 10.6 to
    // 15.5 are 4.9 wide; 5 pixels from 10 would stop at 15 and lose the last half pixel.
    const PixelRect whole{left, bottom, static_cast<int>(std::ceil(r.Right())) - left,
                          static_cast<int>(std::ceil(r.Top())) - bottom};
    // Only the screen's part is ever drawn.
    const int x0 = std::max(0, whole.x), y0 = std::max(0, whole.y);
    const int x1 = std::min(kWidth, whole.x + whole.width), y1 = std::min(kHeight, whole.y + whole.height);
    // A command wholly off the screen ends with x1 <= x0 or y1 <= y0 and gives an empty rectangle,
    // which ExpectShows accepts in a patch of whatever size.
    return x1 > x0 && y1 > y0 ? PixelRect{x0, y0, x1 - x0, y1 - y0} : PixelRect{};
}

// Copies the commands rather than keeping their indices, so a layer's picture stays as it was
// drawn when a test later edits its list in place.
std::vector<UiDrawCommand> Pick(const std::vector<UiDrawCommand>& commands, const std::vector<size_t>& at) {
    std::vector<UiDrawCommand> picked;
    for (size_t i : at)
        picked.push_back(commands[i]);
    return picked;
}

// The fields these tests change, compared on their own (not through the planner's own ==).
bool SameLook(const std::vector<UiDrawCommand>& a, const std::vector<UiDrawCommand>& b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        // Floats are compared exactly, since an unchanged command is a plain copy. For the caret
        // only the flag counts, not whether the blink shows it at that moment;
        // ACaretsBlinkIsAChange covers that.
        if (!(a[i].rect == b[i].rect) || !(a[i].color == b[i].color) || a[i].fill != b[i].fill ||
            a[i].picture != b[i].picture || a[i].text != b[i].text || a[i].caret != b[i].caret)
            return false;
    }
    return true;
}

// What each layer of the page shows: what it was last drawn with (a layer not drawn in a frame keeps
// its picture), and how often each was drawn.
class Layers {
public:
    // There is one stored picture for each patch the settings allow, and Frame indexes them by the
    // plan's patch number, so a plan may not hold more patches than the settings ask for.
    explicit Layers(InterfacePatchPlanner::Settings settings = {}) : planner_(settings) {
        patches_.resize(static_cast<size_t>(settings.patches));
        rects_.resize(patches_.size());
    }
    InterfacePatchPlanner& Planner() { return planner_; }

    // Asks the planner for a plan and then acts as the page would, replacing a layer's stored
    // picture only if the plan says to paint it. A change the planner overlooks therefore leaves
    // an old copy behind for ExpectShows to find. The tests read the returned plan before they
    // call Frame again.
    const InterfacePatchPlanner::Plan& Frame(const std::vector<UiDrawCommand>& commands, double seconds = 0.0,
                                             unsigned files = 0, int width = kWidth, int height = kHeight) {
        const InterfacePatchPlanner::Plan& plan = planner_.Next(commands, width, height, seconds, files);
        if (plan.paintBase) {
            base_ = Pick(commands, plan.baseCommands);
            ++basePaints_;
        }
        for (size_t i = 0; i < plan.patches.size(); ++i) {
            rects_[i] = plan.patches[i].rect;
            if (plan.patches[i].paint) {
                patches_[i] = Pick(commands, plan.patches[i].commands);
                ++patchPaints_;
            }
        }
        return plan;
    }

    // The layers, patches over the base, show every command as it is now, each once, in its order
    // where it meets another.
    void ExpectShows(const std::vector<UiDrawCommand>& commands, const InterfacePatchPlanner::Plan& plan,
                     const std::string& when) const {
        // -2 means no layer has claimed the command yet, -1 the base, and 0 or more the patch of
        // that number.
        std::vector<int> layerOf(commands.size(), -2);
        for (size_t i : plan.baseCommands) {
            ASSERT_LT(i, commands.size()) << when;
            EXPECT_EQ(layerOf[i], -2) << when << ": command " << i << " twice";
            layerOf[i] = -1;
        }
        // base_ dates from the last base paint while the right side is built from the commands as
        // they are now, so a base command that changed without a repaint fails here, as does a
        // command that joined or left the base without one.
        EXPECT_TRUE(SameLook(base_, Pick(commands, plan.baseCommands)))
            << when << ": the base shows an old picture";
        for (size_t p = 0; p < plan.patches.size(); ++p) {
            const InterfacePatchPlanner::Patch& patch = plan.patches[p];
            // A hidden patch keeps its last stored picture, which nobody sees, so it is skipped
            // before the comparison below and need only hold no commands.
            if (patch.rect.Empty()) {
                EXPECT_TRUE(patch.commands.empty()) << when << ": a hidden patch holds commands";
                continue;
            }
            EXPECT_TRUE(SameLook(patches_[p], Pick(commands, patch.commands)))
                << when << ": patch " << p << " is old";
            for (size_t i : patch.commands) {
                ASSERT_LT(i, commands.size()) << when;
                EXPECT_EQ(layerOf[i], -2) << when << ": command " << i << " twice";
                layerOf[i] = static_cast<int>(p);
                EXPECT_TRUE(patch.rect.Contains(Pixels(commands[i])) || Pixels(commands[i]).Empty())
                    << when << ": command " << i << " cut by its patch";
            }
        }
        for (size_t i = 0; i < commands.size(); ++i) {
            EXPECT_NE(layerOf[i], -2) << when << ": command " << i << " drawn nowhere";
            if (layerOf[i] < 0)
                continue;
            // Over a patch's command only its own layer draws: the base lies below every patch, and
            // patches have no order among them.
            for (size_t j = 0; j < commands.size(); ++j) {
                // What passes this line is a pair in different layers where j is either in another
                // patch or in the base but listed after i. With the clock (2) in a patch, the
                // panel (1) may lie under it in the base, but a badge (7) left in the base would
                // be covered by the patch though it should be on top.
                if (layerOf[j] == layerOf[i] || (layerOf[j] == -1 && j < i))
                    continue;
                EXPECT_FALSE(Pixels(commands[i]).Meets(Pixels(commands[j])))
                    << when << ": command " << j << " (layer " << layerOf[j] << ") meets patch command " << i
                    << " out of order";
            }
        }
    }

    // Handed out by reference so that a test can set the count to zero after its settling frames
    // and count only what follows.
    int& BasePaints() { return basePaints_; }
    int& PatchPaints() { return patchPaints_; }

private:
    InterfacePatchPlanner planner_;
    std::vector<UiDrawCommand> base_;
    std::vector<std::vector<UiDrawCommand>> patches_;
    std::vector<PixelRect> rects_;
    int basePaints_ = 0;
    int patchPaints_ = 0;
};

// A race screen: a top bar, a clock over a panel, gauges, a hand that slides to and fro.
struct Hud {
    // The order is the drawing order, and the tests refer to commands by index, so a new command
    // belongs at the end; the badge test relies on its own being number 7.
    std::vector<UiDrawCommand> commands = {
        Box(0, 2330, 1170, 200),   // 0 top bar
        Box(300, 2190, 560, 140),  // 1 the clock's panel
        Box(333, 2209, 502, 107),  // 2 the clock (a picture standing for its text)
        Box(120, 110, 930, 40),    // 3 gauge track
        Box(124, 119, 921, 38),    // 4 gauge fill
        Box(600, 550, 358, 358),   // 5 hand
        Box(180, 1990, 290, 130),  // 6 a button
    };
    // Changes exactly three commands and leaves the other four alone. Frame 60 gives the clock a
    // red of 0.6, the gauge a fill of 0.36 and the hand an x of 560.
    void Advance(int frame) {
        commands[2].color.r = static_cast<float>(frame % 100) / 100.0f;  // the clock's digits
        commands[4].fill = 0.3f + 0.001f * static_cast<float>(frame);
        // x runs from 500 to 794 in steps of 6 and then jumps back. At 794 the hand's right edge
        // is at 1152, still inside the 1170 of the screen.
        commands[5].rect.x = 500.0f + 6.0f * static_cast<float>(frame % 50);
    }
};

TEST(InterfacePatchPlanner, AStillFrameDrawsNothing) {
    Layers layers;
    Hud hud;
    const auto& first = layers.Frame(hud.commands);
    EXPECT_TRUE(first.paintBase);
    // Nothing has a history of changing yet, so all commands start in the base.
    EXPECT_EQ(first.baseCommands.size(), hud.commands.size());
    layers.ExpectShows(hud.commands, first, "first frame");
    for (int frame = 0; frame < 20; ++frame) {
        const auto& plan = layers.Frame(hud.commands);
        EXPECT_FALSE(plan.PaintsAnything()) << "frame " << frame;
        layers.ExpectShows(hud.commands, plan, "still frame");
    }
}

TEST(InterfacePatchPlanner, AChangeOnceInAWhileIsDrawnIntoTheBase) {
    Layers layers;
    Hud hud;
    layers.Frame(hud.commands);
    hud.commands[6].color.g = 0.5f;  // the button pressed
    const auto& plan = layers.Frame(hud.commands);
    EXPECT_TRUE(plan.paintBase);
    for (const auto& patch : plan.patches)
        EXPECT_TRUE(patch.rect.Empty());
    layers.ExpectShows(hud.commands, plan, "after the press");
    // The same list again must paint nothing, which shows that the press was fully taken in by the
    // one base paint.
    EXPECT_FALSE(layers.Frame(hud.commands).PaintsAnything());
}

TEST(InterfacePatchPlanner, WhatChangesEveryFrameGetsPatchesAndTheBaseRests) {
    Layers layers;
    Hud hud;
    for (int frame = 0; frame < 10; ++frame) {
        hud.Advance(frame);
        layers.ExpectShows(hud.commands, layers.Frame(hud.commands), "settling");
    }
    // The first ten frames may paint the base while the planner finds out what keeps changing;
    // they are left out of the count.
    layers.BasePaints() = 0;
    long long patchPixels = 0;
    for (int frame = 10; frame < 200; ++frame) {
        hud.Advance(frame);
        const auto& plan = layers.Frame(hud.commands);
        layers.ExpectShows(hud.commands, plan, "frame " + std::to_string(frame));
        for (const auto& patch : plan.patches)
            patchPixels += patch.paint ? patch.rect.Area() : 0;
    }
    EXPECT_EQ(layers.BasePaints(), 0) << "the clock, the gauge and the hand are patches' work";
    // The average over the 190 counted frames. The clock, gauge and hand cover 53,714 + 34,998 +
    // 128,164 = 216,876 pixels, about 7.3% of the screen, so 12% leaves some room around them. One
    // patch stretched over all three would take more than half the screen and fail.
    const double share = static_cast<double>(patchPixels) / 190.0 / (static_cast<double>(kWidth) * kHeight);
    EXPECT_LT(share, 0.12) << "the patches fit closely around what changes";
}

TEST(InterfacePatchPlanner, WhatIsDrawnLaterOverAPatchGoesIntoItAndWhatIsUnderStaysInTheBase) {
    Layers layers;
    Hud hud;
    // It spans x 700 to 800 and y 2250 to 2350, and so overlaps the clock, which reaches to x 835
    // and y 2316.
    hud.commands.push_back(Box(700, 2250, 100, 100, "Icon/Badge"));  // 7: over the clock
    for (int frame = 0; frame < 5; ++frame) {
        hud.Advance(frame);
        const auto& plan = layers.Frame(hud.commands);
        layers.ExpectShows(hud.commands, plan, "frame " + std::to_string(frame));
        // Correct pictures are demanded from the first frame on, but where the commands went is
        // looked at only in the fifth, when the patches have had time to form.
        if (frame < 4)
            continue;
        bool clockAndBadge = false;
        for (const auto& patch : plan.patches) {
            const bool clock = std::count(patch.commands.begin(), patch.commands.end(), 2u) > 0;
            const bool badge = std::count(patch.commands.begin(), patch.commands.end(), 7u) > 0;
            EXPECT_EQ(clock, badge) << "the badge drawn over the clock goes where the clock goes";
            clockAndBadge = clockAndBadge || (clock && badge);
        }
        // The equality above also holds if clock and badge are both in the base, so this asks for
        // a patch that really has them.
        EXPECT_TRUE(clockAndBadge);
        EXPECT_TRUE(std::count(plan.baseCommands.begin(), plan.baseCommands.end(), 1u) > 0)
            << "the panel under the clock stays in the base";
    }
}

TEST(InterfacePatchPlanner, QuietCommandsGoBackToTheBase) {
    InterfacePatchPlanner::Settings settings;
    // Shorter than the 40 still frames below, so the patches must be given up within that loop.
    settings.quietFrames = 30;
    Layers layers(settings);
    Hud hud;
    for (int frame = 0; frame < 10; ++frame) {
        hud.Advance(frame);
        layers.Frame(hud.commands);
    }
    layers.BasePaints() = 0;
    for (int frame = 0; frame < 40; ++frame) {
        const auto& plan = layers.Frame(hud.commands);
        layers.ExpectShows(hud.commands, plan, "quiet frame " + std::to_string(frame));
    }
    // The three moving commands stopped in the same frame and must return together; a base paint
    // for each of them would make three.
    EXPECT_EQ(layers.BasePaints(), 1) << "once, taking the commands back";
    const auto& plan = layers.Frame(hud.commands);
    EXPECT_FALSE(plan.PaintsAnything());
    for (const auto& patch : plan.patches)
        EXPECT_TRUE(patch.rect.Empty());
    EXPECT_EQ(plan.baseCommands.size(), hud.commands.size());
}

TEST(InterfacePatchPlanner, LargeChangesAreTheBasesWork) {
    Layers layers;
    // The changing box fills the screen and the small one is drawn over it, so a patch for the
    // first would have to be as large as the base and hold both.
    std::vector<UiDrawCommand> commands = {Box(0, 0, kWidth, kHeight), Box(100, 100, 200, 80)};
    for (int frame = 0; frame < 10; ++frame) {
        commands[0].color.a = 0.1f * static_cast<float>(frame);  // a panel fading in
        const auto& plan = layers.Frame(commands);
        EXPECT_TRUE(plan.paintBase) << "frame " << frame;
        for (const auto& patch : plan.patches)
            EXPECT_TRUE(patch.rect.Empty());
        layers.ExpectShows(commands, plan, "fading");
    }
}

TEST(InterfacePatchPlanner, ACaretsBlinkIsAChange) {
    Layers layers;
    std::vector<UiDrawCommand> commands = {Box(0, 0, 100, 100)};
    commands[0].kind = UiDrawCommand::Kind::Text;
    commands[0].text = "60";
    commands[0].fontSize = 40;
    commands[0].caret = true;
    layers.Frame(commands, 0.0);
    int flips = 0;
    for (double t = 0.05; t < 3.0; t += 0.05) {
        // The expected answer comes from the painter's own blink rule at this step and the one
        // before, so the test does not depend on the length of the blink. The commands stay the
        // same throughout; only the time moves.
        const bool flipped = engine::UiPainter::CaretShown(t) != engine::UiPainter::CaretShown(t - 0.05);
        const auto& plan = layers.Frame(commands, t);
        EXPECT_EQ(plan.PaintsAnything(), flipped) << "at " << t << " s";
        flips += flipped;
    }
    // Without this the loop would also pass for a caret that never blinked.
    EXPECT_GE(flips, 4);
}

TEST(InterfacePatchPlanner, ANewScreenNewPicturesOrAnotherListDrawEverythingAgain) {
    struct Case {
        const char* what;
        int width, height;
        unsigned files;
        bool longer;
    };
    const Case cases[] = {
        {"the screen turned", kHeight, kWidth, 0, false},
        {"pictures arrived", kWidth, kHeight, 1, false},
        {"a panel opened", kWidth, kHeight, 0, true},
    };
    // Each case first runs ten moving frames so that patches are in use, then alters one input of
    // the planner. All of them must end with every command in the base and no patch showing.
    for (const Case& c : cases) {
        Layers layers;
        Hud hud;
        for (int frame = 0; frame < 10; ++frame) {
            hud.Advance(frame);
            layers.Frame(hud.commands);
        }
        hud.Advance(10);
        if (c.longer)
            hud.commands.push_back(Box(100, 800, 900, 900));
        const auto& plan = layers.Frame(hud.commands, 0.0, c.files, c.width, c.height);
        EXPECT_TRUE(plan.paintBase) << c.what;
        EXPECT_EQ(plan.baseCommands.size(), hud.commands.size()) << c.what;
        for (const auto& patch : plan.patches)
            EXPECT_TRUE(patch.rect.Empty()) << c.what;
    }
}

TEST(InterfacePatchPlanner, PatchesLieOnThePagesGrid) {
    Layers layers;
    layers.Planner().SetPixelGrid(3);
    Hud hud;
    for (int frame = 0; frame < 60; ++frame) {
        hud.Advance(frame);
        const auto& plan = layers.Frame(hud.commands);
        layers.ExpectShows(hud.commands, plan, "frame " + std::to_string(frame));
        for (const auto& patch : plan.patches) {
            if (patch.rect.Empty())
                continue;
            EXPECT_EQ(patch.rect.x % 3, 0);
            EXPECT_EQ(patch.rect.y % 3, 0);
            // A patch cut off by the screen's edge may end off the grid. Here 1170 and 2532 are
            // both multiples of 3, so such an end falls on it anyway.
            EXPECT_TRUE(patch.rect.width % 3 == 0 || patch.rect.x + patch.rect.width == kWidth);
            EXPECT_TRUE(patch.rect.height % 3 == 0 || patch.rect.y + patch.rect.height == kHeight);
        }
    }
}

// Commands that move, change, stop and start at random, over one another, with a list that now and
// then grows or shrinks: each frame the layers show every command as it is now, in order.
TEST(InterfacePatchPlanner, NoChangeIsEverMissed) {
    int patchPaints = 0;
    for (unsigned seed = 1; seed <= 6; ++seed) {
        InterfacePatchPlanner::Settings settings;
        // Seeds 1 to 6 give 2, 3, 1, 2, 3, 1 patches, and the pixel grid below takes the same
        // values, so each pairing runs with two different seeds.
        settings.patches = 1 + static_cast<int>(seed % 3);
        settings.quietFrames = 20;
        Layers layers(settings);
        layers.Planner().SetPixelGrid(1 + static_cast<int>(seed % 3));
        std::mt19937 random(seed);
        std::uniform_real_distribution<float> unit(0.0f, 1.0f);
        auto randomBox = [&] {
            // Corners lie anywhere on the screen and sizes go up to 420 by 320, so some boxes hang
            // over the right or top edge and test the clipping too.
            return Box(unit(random) * kWidth, unit(random) * kHeight, 20.0f + unit(random) * 400.0f,
                       20.0f + unit(random) * 300.0f);
        };
        std::vector<UiDrawCommand> commands;
        for (int i = 0; i < 14; ++i)
            commands.push_back(randomBox());
        std::vector<float> liveliness(commands.size());
        // About four in ten commands change in 90% of the frames and the rest in 2%, which gives
        // work to the patches and to the base.
        for (float& l : liveliness)
            l = unit(random) < 0.4f ? 0.9f : 0.02f;
        for (int frame = 0; frame < 400; ++frame) {
            for (size_t i = 0; i < commands.size(); ++i) {
                // The list can outgrow liveliness, which stays at 14 entries, so the index wraps:
                // command 14 shares the entry of command 0.
                if (unit(random) >= liveliness[i % liveliness.size()])
                    continue;
                const float what = unit(random);
                if (what < 0.4f) {
                    commands[i].rect.x += (unit(random) - 0.5f) * 30.0f;
                    commands[i].rect.y += (unit(random) - 0.5f) * 30.0f;
                } else if (what < 0.7f) {
                    commands[i].color.r = unit(random);
                } else if (what < 0.9f) {
                    commands[i].fill = unit(random);
                } else {
                    commands[i] = randomBox();
                }
            }
            if (unit(random) < 0.01f)
                commands.push_back(randomBox());
            // Never shrinks below four commands, so there is still something left to overlap.
            if (unit(random) < 0.01f && commands.size() > 4)
                commands.pop_back();
            if (unit(random) < 0.02f)
                liveliness[static_cast<size_t>(unit(random) * 13.0f)] = unit(random) < 0.5f ? 0.9f : 0.0f;
            const auto& plan = layers.Frame(commands);
            layers.ExpectShows(commands, plan,
                               "seed " + std::to_string(seed) + " frame " + std::to_string(frame));
            // An ASSERT inside ExpectShows leaves only that function, so the test has to stop
            // itself here; later frames would mostly repeat the same failure.
            if (::testing::Test::HasFailure())
                return;
        }
        patchPaints += layers.PatchPaints();
    }
    // A planner that drew everything into the base each frame would pass all the checks above.
    // Over 6 * 400 = 2400 frames this asks for more than 400 patch paints.
    EXPECT_GT(patchPaints, 400) << "the patches took part";
}

}  // namespace
