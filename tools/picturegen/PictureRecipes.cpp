/*
 * Paints the game's icons, badges, panels and textures in code, each recipe returning a finished
 * Canvas of its own. Most stack fills from back to front: a soft shadow, a grown copy of the shape
 * as its rim, the body with a gradient, then highlights. Coin and OutlinedText instead draw onto a
 * canvas they are given, so several recipes can share them. The grass and checker textures skip
 * shapes and set each pixel directly. Coordinates are pixels with y down, so gradients and shadows
 * run towards larger y.
 */
#include "PictureRecipes.h"

#include <stb_perlin.h>

#include <algorithm>
#include <cmath>

namespace picturegen {
namespace {

constexpr float kPi = 3.14159265f;
const Rgba kWhite{1, 1, 1, 1};
const Rgba kShadow{0.05f, 0.08f, 0.2f, 0.28f};
// Computed at start-up; Hex relies on no other global, so initialisation order across files
// doesn't matter.
const Rgba kInk = Hex("#243b6b");

// A shape turned by `degrees` about (cx, cy).
Distance Rotate(Distance s, float cx, float cy, float degrees) {
    // The sample point is turned backwards, hence -degrees, which turns the shape forwards:
    // positive is clockwise on screen. Turning about a given centre lets several parts rotate as
    // one.
    const float c = std::cos(-degrees * kPi / 180.0f), n = std::sin(-degrees * kPi / 180.0f);
    return [=](float x, float y) {
        const float dx = x - cx, dy = y - cy;
        return s(cx + dx * c - dy * n, cy + dx * n + dy * c);
    };
}

// A band `width` wide along a circle.
Distance Ring(float cx, float cy, float radius, float width) {
    Distance circle = shape::Circle(cx, cy, radius);
    return [circle, width](float x, float y) { return std::fabs(circle(x, y)) - width * 0.5f; };
}

// A soft shadow below a shape, then the shape itself with a gradient and a shine on its upper half.
void Glossy(Canvas& canvas, const Distance& s, float top, float bottom, const Rgba& light, const Rgba& dark,
            float shadowDrop) {
    // Zero skips the shadow, and with it a softness of zero, which Fill would divide by. Callers
    // that put a rim behind the shape pass 0 and draw their own shadow under that rim.
    if (shadowDrop > 0)
        canvas.Fill(shape::Shift(shape::Grow(s, 1.0f), 0, shadowDrop), kShadow, shadowDrop * 1.5f);
    canvas.Fill(s, paint::Vertical(top, bottom, light, dark));
    const float middle = top + (bottom - top) * 0.45f;
    // The second operand is a half plane, negative above the middle line. Shrinking the shape by 3
    // first keeps the shine off its edge; for top 12 and bottom 118 the shine stops at 12 + 106 *
    // 0.45 = 59.7.
    Distance upper = shape::Intersect(shape::Grow(s, -3.0f), [middle](float, float y) { return y - middle; });
    canvas.Fill(upper, paint::Vertical(top, middle, WithAlpha(kWhite, 0.45f), WithAlpha(kWhite, 0.05f)));
}

}  // namespace

void PictureRecipes::OutlinedText(Canvas& canvas, const std::string& label, float cx, float cy, float height,
                                  const Paint& fill, const Rgba& inner, const Rgba& outer, float innerWidth,
                                  float outerWidth) {
    // Covers the widest outline plus 8 pixels; the shadow's softness of 6 uses 3 of those beyond
    // the outline.
    const float reach = innerWidth + outerWidth + 8.0f;
    Distance glyphs = text_.Text(label, cx, cy, height, reach);
    canvas.Fill(shape::Shift(shape::Grow(glyphs, innerWidth + outerWidth), 0, height * 0.04f), kShadow, 6.0f);
    // Widest layer first, since each narrower one must leave a border of the one beneath showing.
    canvas.Fill(shape::Grow(glyphs, innerWidth + outerWidth), outer);
    canvas.Fill(shape::Grow(glyphs, innerWidth), inner);
    canvas.Fill(glyphs, fill);
}

Canvas PictureRecipes::Star(bool earned) {
    Canvas canvas(128, 128);
    // A five-tipped star reaches 50 up from its centre but only 50 * cos 36 = 40 down, so a centre
    // at 68 spans about 18 to 108 and looks centred in 128. Growing it by 5 rounds the tips.
    Distance star = shape::Grow(shape::Star(64, 68, 5, 50, 22), 5.0f);
    const Rgba rim = earned ? Hex("#d9770b") : Hex("#8d94a0");
    canvas.Fill(shape::Shift(shape::Grow(star, 5), 0, 4), kShadow, 5.0f);
    canvas.Fill(shape::Grow(star, 5), rim);
    if (earned) {
        Glossy(canvas, star, 12, 118, Hex("#fff48a"), Hex("#ffb000"), 0);
        canvas.Fill(shape::Circle(46, 46, 7), WithAlpha(kWhite, 0.85f), 2.0f);
    } else {
        canvas.Fill(star, paint::Vertical(12, 118, Hex("#eef0f4"), Hex("#b9bfc9")));
    }
    return canvas;
}

Canvas PictureRecipes::Vibration(bool on) {
    Canvas canvas(128, 128);
    Distance disc = shape::Circle(64, 64, 56);
    canvas.Fill(shape::Shift(shape::Grow(disc, 4), 0, 3), kShadow, 4.0f);
    canvas.Fill(shape::Grow(disc, 5), kWhite);
    if (on) {
        Glossy(canvas, disc, 8, 120, Hex("#7be38b"), Hex("#22a559"), 0);
    } else {
        Glossy(canvas, disc, 8, 120, Hex("#d5d9df"), Hex("#8f96a3"), 0);
    }
    // The phone, tilted a little as if buzzing.
    Distance phone = Rotate(shape::RoundedBox(64, 64, 17, 29, 6), 64, 64, on ? -12.0f : 0.0f);
    // Turned about the phone's centre, not its own at y 62, so it stays in place within the tilted
    // body.
    Distance screen = Rotate(shape::RoundedBox(64, 62, 12, 20, 3), 64, 64, on ? -12.0f : 0.0f);
    canvas.Fill(phone, kWhite);
    canvas.Fill(screen, on ? Hex("#2f4858") : Hex("#6b7280"));
    if (on) {
        for (int side : {-1, 1}) {
            for (int k = 0; k < 2; ++k) {
                Distance arc = Ring(64, 64, 34.0f + k * 10.0f, 4.5f);
                // Limits the rings to a sideways fan: inside means dx above 20 and dy below 0.8 *
                // dx. Multiplying by side mirrors dx, so one formula serves left and right.
                Distance wedge = [side](float x, float y) {
                    const float dx = (x - 64) * side, dy = std::fabs(y - 64);
                    return std::max(dy - dx * 0.8f, -dx + 20.0f);
                };
                canvas.Fill(shape::Intersect(arc, wedge), kWhite);
            }
        }
    } else {
        // The wider white stroke goes first and leaves a 3 pixel edge around the red one.
        canvas.Fill(shape::Segment(34, 34, 94, 94, 8), kWhite);
        canvas.Fill(shape::Segment(34, 34, 94, 94, 5), Hex("#e63946"));
    }
    return canvas;
}

// Sizes follow r, so the 128 and 96 pixel coins match apart from the fixed 1 pixel rim and the
// highlight's softness. The canvas needs room below for the shadow: at cy 62 and r 56 it ends near
// 62 + 56 + 3.9 + 2.8 = 124.7.
void PictureRecipes::Coin(Canvas& canvas, float cx, float cy, float r) {
    Distance coin = shape::Circle(cx, cy, r);
    canvas.Fill(shape::Shift(coin, 0, r * 0.07f), kShadow, r * 0.1f);
    canvas.Fill(shape::Grow(coin, 1), Hex("#b86e00"));
    canvas.Fill(coin, paint::Vertical(cy - r, cy + r, Hex("#ffe875"), Hex("#f29e00")));
    // Runs dark to light, the reverse of the outer disc, so the middle looks sunken.
    canvas.Fill(shape::Circle(cx, cy, r * 0.76f),
                paint::Vertical(cy - r, cy + r, Hex("#f3a712"), Hex("#ffd64a")));
    Distance star = shape::Grow(shape::Star(cx, cy + r * 0.04f, 5, r * 0.46f, r * 0.2f), r * 0.04f);
    canvas.Fill(shape::Shift(star, 0, r * 0.05f), Hex("#c07a00", 0.8f));
    canvas.Fill(star, paint::Vertical(cy - r * 0.5f, cy + r * 0.5f, Hex("#fffbe0"), Hex("#ffe066")));
    canvas.Fill(shape::Circle(cx - r * 0.45f, cy - r * 0.48f, r * 0.12f), WithAlpha(kWhite, 0.8f), 2.0f);
}

Canvas PictureRecipes::RouletteCoin() {
    Canvas canvas(128, 128);
    Coin(canvas, 64, 62, 56);
    return canvas;
}

Canvas PictureRecipes::CoinIcon() {
    Canvas canvas(96, 96);
    Coin(canvas, 48, 46, 42);
    return canvas;
}

Canvas PictureRecipes::Countdown(const std::string& label, const Rgba& top, const Rgba& bottom, int width,
                                 int height) {
    Canvas canvas(width, height);
    // Text and outlines scale with the picture's height: at 100 the text is 86, the inner outline
    // 4.7 and the outer 3.0. Width only sets the horizontal centre, so long labels need a wider
    // picture.
    const float size = height * 0.86f;
    const float cy = height * 0.5f;
    OutlinedText(canvas, label, width * 0.5f, cy, size,
                 paint::Vertical(cy - size * 0.4f, cy + size * 0.4f, top, bottom), kWhite, kInk,
                 size * 0.055f, size * 0.035f);
    return canvas;
}

Canvas PictureRecipes::RankBadge(int rank) {
    static const char* kColors[6][2] = {{"#fff07a", "#f2a900"}, {"#f4f6fa", "#a3adbb"},
                                        {"#ffc38f", "#c0682c"}, {"#8fd3ff", "#2e86de"},
                                        {"#98f5b5", "#20a35a"}, {"#e2b8ff", "#8e44ad"}};
    // Only the colour choice is clamped: rank 9 takes the sixth pair of colours, while the number
    // drawn is the rank as passed.
    const int index = std::clamp(rank, 1, 6) - 1;
    Canvas canvas(160, 160);
    if (rank <= 3) {
        // Ribbon tails behind a rosette.
        for (int side : {-1, 1}) {
            const float x = 80.0f + side * 22.0f;
            // Five corners, the fourth a notch at y 142 between two points at 154. Drawn before
            // the rosette, which hides the upper ends.
            Distance tail = shape::Polygon({x - 14, 100, x + 14, 100, x + 14 + side * 10, 154, x + side * 6,
                                            142, x - 14 + side * 10, 154});
            canvas.Fill(tail, side < 0 ? Hex("#e63946") : Hex("#1d6fd1"));
        }
        Distance rosette = shape::Grow(shape::Star(80, 74, 16, 68, 58), 2.0f);
        canvas.Fill(shape::Shift(rosette, 0, 4), kShadow, 5.0f);
        canvas.Fill(rosette, Hex(kColors[index][1]));
    }
    Distance disc = shape::Circle(80, 74, rank <= 3 ? 52.0f : 62.0f);
    // Ranks up to 3 already have a shadow under the rosette; a second one here would darken it.
    if (rank > 3)
        canvas.Fill(shape::Shift(disc, 0, 4), kShadow, 5.0f);
    canvas.Fill(shape::Grow(disc, 5), kWhite);
    Glossy(canvas, disc, 14, 136, Hex(kColors[index][0]), Hex(kColors[index][1]), 0);
    OutlinedText(canvas, std::to_string(rank), 80, 76, 86, paint::Solid(kWhite), kInk, kInk, 6, 0);
    return canvas;
}

Canvas PictureRecipes::BallStock() {
    Canvas canvas(96, 96);
    Distance ball = shape::Circle(48, 46, 38);
    canvas.Fill(shape::Shift(ball, 0, 4), kShadow, 5.0f);
    canvas.Fill(shape::Grow(ball, 3), kInk);
    canvas.Fill(ball, paint::Radial(36, 32, 60, Hex("#ff9ad5"), Hex("#8e2de2")));
    // The bar's half length of 60 exceeds the ball's radius of 38, so the ball's outline trims
    // both ends.
    Distance band = shape::Intersect(ball, Rotate(shape::RoundedBox(48, 46, 60, 6, 0), 48, 46, -25));
    canvas.Fill(band, Hex("#ffe066"));
    canvas.Fill(shape::Grow(shape::Star(48, 47, 5, 14, 6), 1.5f), kWhite);
    canvas.Fill(shape::Circle(34, 30, 7), WithAlpha(kWhite, 0.75f), 3.0f);
    return canvas;
}

Canvas PictureRecipes::TutorialFinger() {
    // A hand pointing up with its fingertip on a touch ring, under a double arrow: drag sideways.
    Canvas canvas(256, 256);
    const Rgba arrow = Hex("#ffffff");
    Distance shaft = shape::Segment(44, 40, 212, 40, 7);
    Distance heads =
        shape::Union(shape::Polygon({20, 40, 56, 14, 56, 66}), shape::Polygon({236, 40, 200, 14, 200, 66}));
    Distance arrows = shape::Union(shaft, heads);
    canvas.Fill(shape::Shift(arrows, 0, 4), kShadow, 4.0f);
    canvas.Fill(shape::Grow(arrows, 3), kInk);
    canvas.Fill(arrows, arrow);
    Distance ring = shape::Subtract(shape::Circle(128, 104, 30), shape::Circle(128, 104, 22));
    canvas.Fill(ring, WithAlpha(kWhite, 0.85f), 2.0f);
    Distance finger = shape::RoundedBox(128, 140, 17, 42, 16);
    Distance palm = shape::RoundedBox(134, 204, 44, 40, 22);
    Distance thumb = shape::Segment(96, 196, 82, 166, 13);
    // Joined before growing, so the ink outline follows the whole hand with no lines where finger,
    // palm and thumb overlap.
    Distance hand = shape::Union(shape::Union(finger, palm), thumb);
    canvas.Fill(shape::Shift(hand, 0, 5), kShadow, 5.0f);
    canvas.Fill(shape::Grow(hand, 4), kInk);
    canvas.Fill(hand, paint::Vertical(96, 246, Hex("#ffe0c2"), Hex("#f4b98a")));
    // The other fingers folded into the palm, so the hand reads as pointing.
    for (float y : {180.0f, 200.0f, 220.0f})
        canvas.Fill(shape::Segment(152, y, 170, y, 2.5f), kInk);
    canvas.Fill(shape::RoundedBox(128, 112, 9, 9, 8), WithAlpha(kWhite, 0.7f), 2.0f);
    return canvas;
}

Canvas PictureRecipes::Panel() {
    Canvas canvas(256, 256);
    Distance box = shape::RoundedBox(128, 126, 118, 116, 36);
    canvas.Fill(shape::Shift(box, 0, 5), kShadow, 6.0f);
    canvas.Fill(shape::Grow(box, 4), Hex("#d5dbe5"));
    canvas.Fill(box, paint::Vertical(10, 242, kWhite, Hex("#eef2f8")));
    return canvas;
}

Canvas PictureRecipes::Button() {
    // White so the image tint gives it its colour.
    Canvas canvas(384, 144);
    Distance lip = shape::RoundedBox(192, 76, 184, 64, 52);
    // The face ends at y 128 and the lip at 140, leaving a 12 pixel grey edge below that gives the
    // button its thickness.
    Distance face = shape::RoundedBox(192, 68, 184, 60, 50);
    canvas.Fill(shape::Shift(lip, 0, 3), kShadow, 4.0f);
    canvas.Fill(lip, Hex("#a9adb5"));
    Glossy(canvas, face, 8, 128, kWhite, Hex("#dfe2e8"), 0);
    return canvas;
}

Canvas PictureRecipes::Bar() {
    Canvas canvas(256, 40);
    // A corner radius equal to the half height makes both ends half circles.
    canvas.Fill(shape::RoundedBox(128, 20, 126, 18, 18), paint::Vertical(2, 38, kWhite, Hex("#e6e6e6")));
    return canvas;
}

Canvas PictureRecipes::GrassTexture() {
    // Tiles seamlessly: the noise wraps at the picture's edge.
    Canvas canvas(128, 128);
    const Rgba light = Hex("#9ad66b"), dark = Hex("#5fae45");
    for (int y = 0; y < 128; ++y) {
        for (int x = 0; x < 128; ++x) {
            const float u = x / 32.0f, v = y / 32.0f;
            // The wrap arguments must match the scale: 128 / 32 = 4 cells across for the broad
            // layer, and 16 for the fine one at four times the frequency. Both must be powers of
            // two for stb_perlin. Changing the picture size or the 32 alone would show seams.
            float n = stb_perlin_noise3(u, v, 0.5f, 4, 4, 0) * 0.6f +
                      stb_perlin_noise3(u * 4, v * 4, 1.5f, 16, 16, 0) * 0.4f;
            n = std::clamp(n * 0.9f + 0.5f, 0.0f, 1.0f);
            canvas.SetPixel(x, y, Mix(dark, light, n));
        }
    }
    return canvas;
}

Canvas PictureRecipes::WindowTexture() {
    // One storey of a facade: wall, then a framed window with a glint.
    Canvas canvas(64, 64);
    // A constant distance of -1 gives full coverage everywhere, so this paints the whole
    // background.
    canvas.Fill([](float, float) { return -1.0f; }, Hex("#f3ead9"));
    canvas.Fill(shape::RoundedBox(32, 30, 20, 20, 2), kWhite);
    canvas.Fill(shape::RoundedBox(32, 30, 16, 16, 1),
                paint::Vertical(14, 46, Hex("#9fd4ff"), Hex("#4f8fd0")));
    canvas.Fill(shape::Segment(22, 40, 36, 18, 2.0f), WithAlpha(kWhite, 0.45f));
    // Spans the full width: the outermost pixel centres lie half a pixel inside, so coverage is 1
    // there and the ledge continues unbroken when tiled sideways.
    canvas.Fill(shape::RoundedBox(32, 58, 32, 3, 0), Hex("#d9ccb6"));
    return canvas;
}

Canvas PictureRecipes::CheckerTexture() {
    Canvas canvas(64, 64);
    // Four squares of 16 per side; an even number keeps the pattern alternating across tile edges.
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x)
            canvas.SetPixel(x, y, ((x / 16) + (y / 16)) % 2 ? Hex("#1b1b1f") : kWhite);
    }
    return canvas;
}

namespace {

// The part of the plane between two directions from (cx, cy), in degrees counter-clockwise from
// the top (image y grows downward).
Distance Wedge(float cx, float cy, float fromDegrees, float toDegrees) {
    return [=](float x, float y) {
        // Both offsets are negated so that straight up gives 0 and straight left gives 90.
        float angle = std::atan2(-(x - cx), -(y - cy)) * 180.0f / kPi;  // 0 at the top, counter-clockwise
        if (angle < 0)
            angle += 360.0f;
        // Brings negative angles into 0 to 360: a wedge from -30 to 30 becomes 330 to 30. Then
        // from exceeds to, and the test below switches to "or" to span the top.
        float from = std::fmod(fromDegrees + 360.0f, 360.0f), to = std::fmod(toDegrees + 360.0f, 360.0f);
        const bool inside = from < to ? (angle >= from && angle < to) : (angle >= from || angle < to);
        const float r = std::hypot(x - cx, y - cy);
        // Distance to the nearer edge ray, as an arc length: good enough for antialiasing.
        auto gap = [&](float edge) {
            float d = std::fabs(angle - edge);
            // Takes the short way round: angles 350 and 10 are 20 degrees apart, not 340.
            d = std::min(d, 360.0f - d);
            return d * kPi / 180.0f * r;
        };
        const float edge = std::min(gap(from), gap(to));
        return inside ? -edge : edge;
    };
}

}  // namespace

Canvas PictureRecipes::RouletteWheel() {
    Canvas canvas(512, 512);
    const float c = 256, outer = 246, inner = 214;
    static const char* kFields[6][2] = {{"#ffe27a", "#ffc531"}, {"#ff9fb8", "#ff6f91"},
                                        {"#9fe0ff", "#4cb5f5"}, {"#b9f59a", "#6fd36a"},
                                        {"#ffc48a", "#ff9a3d"}, {"#d9b8ff", "#a77bf3"}};
    Distance disc = shape::Circle(c, c, outer);
    canvas.Fill(shape::Shift(disc, 0, 6), kShadow, 8.0f);
    canvas.Fill(disc, paint::Vertical(c - outer, c + outer, Hex("#ffd54a"), Hex("#e08a00")));
    Distance face = shape::Circle(c, c, inner);
    for (int i = 0; i < 6; ++i) {
        // Field 0 is centred on the top and the rest follow counter-clockwise, so field 1 is
        // centred 60 degrees to the left. Reordering the colours moves them around the wheel.
        Distance wedge = shape::Intersect(face, Wedge(c, c, i * 60.0f - 30.0f, i * 60.0f + 30.0f));
        canvas.Fill(wedge, paint::Radial(c, c, inner, Hex(kFields[i][0]), Hex(kFields[i][1])));
    }
    for (int i = 0; i < 6; ++i) {
        const float a = (i * 60.0f + 30.0f) * kPi / 180.0f;
        // Uses Wedge's angles, hence the minus signs. The spokes hide the seams, where two
        // half-covered fields would let a quarter of the gold beneath show through. The white ring
        // covers the outer edge in the same way.
        canvas.Fill(shape::Segment(c, c, c - inner * std::sin(a), c - inner * std::cos(a), 3.5f), kWhite);
    }
    canvas.Fill(Ring(c, c, inner, 7.0f), kWhite);
    for (int i = 0; i < 24; ++i) {
        const float a = (i * 15.0f) * kPi / 180.0f;
        const float r = (outer + inner) * 0.5f;
        canvas.Fill(shape::Circle(c - r * std::sin(a), c - r * std::cos(a), 6.5f),
                    i % 2 ? kWhite : Hex("#fff6c9"));
    }
    return canvas;
}

Canvas PictureRecipes::RouletteArrow() {
    Canvas canvas(512, 512);
    const float c = 256;
    // The tip points at the top, where the unturned wheel has field 0. The hub, radius 46, is
    // drawn later and hides the needle's flat base. Both pictures are 512 square and centred on
    // 256, so they share a pivot.
    Distance needle = shape::Polygon({c, 70, c + 30, c - 10, c - 30, c - 10});
    canvas.Fill(shape::Shift(shape::Grow(needle, 6), 0, 6), kShadow, 6.0f);
    canvas.Fill(shape::Grow(needle, 6), kWhite);
    canvas.Fill(needle, paint::Vertical(70, c, Hex("#ff5a5f"), Hex("#c81d25")));
    Distance hub = shape::Circle(c, c, 46);
    canvas.Fill(shape::Shift(shape::Grow(hub, 6), 0, 5), kShadow, 6.0f);
    canvas.Fill(shape::Grow(hub, 7), kWhite);
    Glossy(canvas, hub, c - 46, c + 46, Hex("#ff7a7f"), Hex("#c81d25"), 0);
    canvas.Fill(shape::Grow(shape::Star(c, c + 2, 5, 26, 11), 2.0f), Hex("#fff3b0"));
    return canvas;
}

Canvas PictureRecipes::FieldGlow() {
    Canvas canvas(256, 256);
    // The band covers radius 83 to 117, and half the softness adds 11, so the halo fades out at
    // 128, just at the picture's edge.
    canvas.Fill(Ring(128, 128, 100, 34), Hex("#fff27a", 0.45f), 22.0f);
    canvas.Fill(Ring(128, 128, 100, 12), Hex("#ffffff", 0.95f), 2.0f);
    return canvas;
}

Canvas PictureRecipes::PrizeRays() {
    Canvas canvas(512, 512);
    const float c = 256;
    Distance glow = shape::Circle(c, c, 150);
    for (int i = 0; i < 12; ++i) {
        // Each ray is 14 degrees wide with 16 degrees free before the next.
        Distance ray =
            shape::Intersect(shape::Circle(c, c, 250), Wedge(c, c, i * 30.0f - 7.0f, i * 30.0f + 7.0f));
        canvas.Fill(ray, paint::Radial(c, c, 250, Hex("#ffffff", 0.95f), Hex("#fff3a0", 0.25f)), 3.0f);
    }
    // Drawn last to cover the point where the rays meet. Its paint reaches zero alpha at radius
    // 150, so it melts into them without a visible rim.
    canvas.Fill(glow, paint::Radial(c, c, 150, Hex("#ffffff", 0.9f), Hex("#fff27a", 0.0f)), 40.0f);
    return canvas;
}

Canvas PictureRecipes::CellFrame() {
    Canvas canvas(256, 256);
    Distance box = shape::RoundedBox(128, 128, 112, 112, 34);
    // Each frame is a grown box minus a smaller one, leaving the middle transparent. The amber
    // band runs from 3 outside the box to 9 inside, and the pale one from 2 to 7 inside, so amber
    // shows 5 wide outside it and 2 wide inside.
    canvas.Fill(shape::Subtract(shape::Grow(box, 10), shape::Grow(box, -4)), Hex("#fff27a", 0.6f), 10.0f);
    canvas.Fill(shape::Subtract(shape::Grow(box, 3), shape::Grow(box, -9)), Hex("#ffb000"));
    canvas.Fill(shape::Subtract(shape::Grow(box, -2), shape::Grow(box, -7)), Hex("#fff3b0"));
    return canvas;
}

Canvas PictureRecipes::AppIcon(int size) {
    // Drawn on a 512 grid: a canopy over its pilot in the loading screen's sky, all within the
    // central circle a launcher's mask keeps.
    Canvas canvas(size, size);
    // Scales the 512 grid to the requested size: at 256, k is 0.5 and a radius of 54 becomes 27.
    // Softness is scaled too where passed, so those edges keep their look.
    const float k = size / 512.0f;
    auto at = [k](float v) { return v * k; };
    canvas.Fill(shape::RoundedBox(at(256), at(256), at(256), at(256), 0.0f),
                paint::Vertical(0.0f, at(512), Hex("#3d7bd6"), Hex("#b7d8f4")));
    canvas.Fill(shape::Circle(at(372), at(150), at(54)), Hex("#fff27a"), at(3));
    // Two equal circles, the lower one 40 down, leave a crescent from y 190 to 230 at the middle;
    // the box cuts off its long tips at x 66 and 446.
    const Distance canopy = shape::Intersect(
        shape::Subtract(shape::Circle(at(256), at(560), at(370)), shape::Circle(at(256), at(600), at(370))),
        shape::RoundedBox(at(256), at(250), at(190), at(120), at(8)));
    canvas.Fill(shape::Grow(canopy, at(4)), WithAlpha(kInk, 0.35f), at(6));
    canvas.Fill(canopy, paint::Vertical(at(190), at(270), Hex("#ffae00"), Hex("#e02040")));
    const float pilotX = at(256), pilotY = at(400);
    for (float x : {100.0f, 180.0f, 332.0f, 412.0f}) {
        // Solves the cutting circle for y so each line starts on the canopy: x 100 gives 600 -
        // 335.5 = 264.5. Its centre 600 and radius 370 must match the circle subtracted above.
        const float underside = 600.0f - std::sqrt(370.0f * 370.0f - (x - 256.0f) * (x - 256.0f));
        canvas.Fill(shape::Segment(at(x), at(underside), pilotX, pilotY, at(2.5f)), kInk);
    }
    // Drawn after the lines so the disc covers the point where they meet.
    canvas.Fill(shape::Circle(pilotX, pilotY + at(10), at(20)), kInk);
    return canvas;
}

}  // namespace picturegen
