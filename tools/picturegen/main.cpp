// Draws the game's simple pictures into the resource folder, and the web page's app icons into
// app/web/icons beside it:
//   picturegen <resources folder>
// The skins' icons are rendered from their models by tools/skinicons instead.

#include <cstdio>
#include <filesystem>
#include <string>

#include <stb_image_write.h>

#include "PictureRecipes.h"

namespace fs = std::filesystem;
using namespace picturegen;

// Loads the font, draws the pictures one after another and writes each as a PNG. The font is
// checked before anything is drawn, because the recipes hold a reference to the TextField and use
// it for their lettering. A picture that cannot be saved is reported and remembered in ok, and the
// run goes on with the next one. The exit code is 2 for a wrong argument count, 1 for a missing
// font or a failed save, and 0 otherwise.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: picturegen <resources folder>\n");
        return 2;
    }
    const fs::path root = argv[1];
    TextField text((root / "Fonts" / "MTLc3m.ttf").string());
    if (!text.Ok()) {
        std::fprintf(stderr, "picturegen: no font at %s\n", (root / "Fonts" / "MTLc3m.ttf").c_str());
        return 1;
    }
    // This is a global of stb_image_write, so it has to be set before the first save. PNG is
    // lossless, so the level trades writing time for file size and leaves the pixels alone.
    stbi_write_png_compression_level = 9;
    PictureRecipes recipes(text);
    int written = 0;
    bool ok = true;
    // Takes a path relative to the resources folder, without its extension: "Start/start3" becomes
    // Start/start3.png under root. Missing folders are created first, since opening a file for
    // writing does not create them.
    auto save = [&](const std::string& path, const Canvas& canvas) {
        const fs::path file = root / (path + ".png");
        fs::create_directories(file.parent_path());
        if (!canvas.SavePng(file.string())) {
            std::fprintf(stderr, "picturegen: cannot write %s\n", file.c_str());
            ok = false;
        }
        ++written;
    };
    save("Framework/Graphics/star_true", recipes.Star(true));
    save("Framework/Graphics/star_false", recipes.Star(false));
    save("Framework/Graphics/vibe_on", recipes.Vibration(true));
    save("Framework/Graphics/vibe_off", recipes.Vibration(false));
    save("Framework/Graphics/roulette_coin", recipes.RouletteCoin());
    save("Framework/Graphics/panel", recipes.Panel());
    save("Framework/Graphics/button", recipes.Button());
    save("Framework/Graphics/bar", recipes.Bar());
    save("Start/start3", recipes.Countdown("3", Hex("#ff7b7b"), Hex("#e02040"), 320, 320));
    save("Start/start2", recipes.Countdown("2", Hex("#ffd166"), Hex("#f77f00"), 320, 320));
    save("Start/start1", recipes.Countdown("1", Hex("#a7f3a0"), Hex("#2bb24c"), 320, 320));
    // The word gets a picture three times as wide as it is high, while the single digits share a
    // square.
    save("Start/start", recipes.Countdown("START!", Hex("#fff27a"), Hex("#ffae00"), 720, 240));
    // The loop starts at 1 because the same number goes into the file name and to the recipe.
    for (int rank = 1; rank <= 6; ++rank)
        save("Ranking/rank" + std::to_string(rank), recipes.RankBadge(rank));
    save("Framework/Graphics/roulette_wheel", recipes.RouletteWheel());
    save("Framework/Graphics/roulette_arrow", recipes.RouletteArrow());
    save("Framework/Graphics/field_glow", recipes.FieldGlow());
    save("Framework/Graphics/prize_rays", recipes.PrizeRays());
    save("Framework/Graphics/cell_frame", recipes.CellFrame());
    save("Icon/BallStock", recipes.BallStock());
    save("Icon/Coin", recipes.CoinIcon());
    save("Icon/TutorialFinger", recipes.TutorialFinger());
    save("Models/Textures/grass", recipes.GrassTexture());
    save("Models/Textures/window", recipes.WindowTexture());
    save("Models/Textures/checker", recipes.CheckerTexture());
    // The web page's app icons live beside the page, not among the game's resources.
    const fs::path webIcons = root.parent_path() / "app" / "web" / "icons";
    // These bypass save, which would put them under root. With root "game/resources" the first
    // goes to game/app/web/icons/icon-192.png. A failure still clears ok, so it reaches the exit
    // code.
    for (int size : {192, 512}) {
        const fs::path file = webIcons / ("icon-" + std::to_string(size) + ".png");
        fs::create_directories(webIcons);
        if (!recipes.AppIcon(size).SavePng(file.string())) {
            std::fprintf(stderr, "picturegen: cannot write %s\n", file.c_str());
            ok = false;
        }
        ++written;
    }
    std::printf("picturegen: wrote %d pictures under %s\n", written, root.c_str());
    return ok ? 0 : 1;
}
