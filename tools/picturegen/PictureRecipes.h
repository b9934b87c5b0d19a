#pragma once

#include <string>
#include <vector>

#include "Canvas.h"
#include "TextField.h"

namespace picturegen {

// Each draws one of the game's pictures.
class PictureRecipes {
public:
    explicit PictureRecipes(TextField& text) : text_(text) {}

    Canvas Star(bool earned);
    Canvas Vibration(bool on);
    Canvas RouletteCoin();
    Canvas Countdown(const std::string& label, const Rgba& top, const Rgba& bottom, int width, int height);
    Canvas RankBadge(int rank);
    Canvas BallStock();
    Canvas CoinIcon();
    Canvas TutorialFinger();
    Canvas Panel();
    Canvas Button();
    Canvas Bar();
    Canvas GrassTexture();
    Canvas WindowTexture();
    Canvas CheckerTexture();
    // The reward screens: the roulette's wheel of six fields (field i centred 60 i degrees
    // counter-clockwise from the top), its arrow (drawn about the picture's centre, pointing up),
    // the highlight of a field, the rays behind a prize and the frame of a collection cell.
    Canvas RouletteWheel();
    Canvas RouletteArrow();
    Canvas FieldGlow();
    Canvas PrizeRays();
    Canvas CellFrame();
    // The web page's app icon, `size` pixels square, full bleed (the launcher may round it off).
    Canvas AppIcon(int size);

private:
    void Coin(Canvas& canvas, float cx, float cy, float radius);
    void OutlinedText(Canvas& canvas, const std::string& label, float cx, float cy, float height,
                      const Paint& fill, const Rgba& inner, const Rgba& outer, float innerWidth,
                      float outerWidth);

    TextField& text_;
};

}  // namespace picturegen
