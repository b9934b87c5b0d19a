// Draws the reward screens as a player sees them, for the documentation:
//   rewardshots <output folder>
// writes roulette.png (a coin prize flying in after a spin), collection.png (the grid with a few
// skins owned and one selected) and gacha.png (a draw just landed on its prize), each 540 x 960,
// rendered offscreen (EGL, no display needed).

#include <cstdio>
#include <string>

#include "app/GameSession.h"
#include "engine/core/Log.h"
#include "engine/desktop/OffscreenShot.h"
#include "engine/headless/HeadlessRunner.h"
#include "engine/scene/SoundSystem.h"
#include "framework/GlobalDataScript.h"
#include "rewards/ItemGachaScript.h"
#include "rewards/RouletteControlScript.h"

using Velmora::GlobalDataScript;

namespace {

constexpr int kWidth = 540;
constexpr int kHeight = 960;

GameSession::Options Fresh(const std::string& scene) {
    GameSession::Options options;
    options.firstScene = scene;
    options.seed = 3;
    return options;
}

bool ShootRoulette(const std::string& file) {
    GameSession session(Fresh(GlobalDataScript::SCENE_STAR_ROULETTE));
    engine::HeadlessRunner runner(session.Runtime());
    GlobalDataScript::SetStarCount(3);
    runner.Play(1);
    auto* roulette = session.Runtime().FindComponent<Velmora::RouletteControlScript>();
    using Mode = Velmora::RouletteControlScript::ROULETTE_MODE;
    if (!roulette || !runner.PlayUntil([&] { return roulette->GetRouletteMode() == Mode::SPEED_MAX; }, 600))
        return false;
    runner.Play(17);
    roulette->PointerUpStop();
    if (!runner.PlayUntil([&] { return roulette->GetRouletteMode() == Mode::STOP; }, 600))
        return false;
    runner.Play(20);  // the coins are on their way
    return engine::OffscreenShot::CaptureToFile(session.Runtime(), 1, kWidth, kHeight, file);
}

// The collection with skins 4, 9, 12 and 17 owned and 9 selected; with `draw`, a coin-paid draw
// played to its landing.
bool ShootCollection(const std::string& file, bool draw) {
    GameSession session(Fresh(GlobalDataScript::SCENE_ITEM_COLLECTION));
    engine::HeadlessRunner runner(session.Runtime());
    for (int n : {4, 9, 12, 17})
        GlobalDataScript::ItemObjList()[n - 1]->OpenItem();
    GlobalDataScript::SetSelectItemKeyName("ItemObj9");
    GlobalDataScript::SetCoinCount(1250);
    runner.Play(1);
    auto* gacha = session.Runtime().FindComponent<Velmora::ItemGachaScript>();
    if (!gacha)
        return false;
    if (draw) {
        gacha->PointerUpGacha();
        if (!runner.PlayUntil([&] { return gacha->GetAnimMode() == Velmora::ItemGachaScript::ANIME_IDLE; },
                              600))
            return false;
        runner.Play(20);  // the rays turn round the prize
    } else {
        runner.Play(30);
    }
    return engine::OffscreenShot::CaptureToFile(session.Runtime(), 1, kWidth, kHeight, file);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: rewardshots <output folder>\n");
        return 2;
    }
    engine::SoundSystem::SetDeviceOpener([](const ALCchar*) -> ALCdevice* { return nullptr; });
    const std::string folder = argv[1];
    const bool ok = ShootRoulette(folder + "/roulette.png") &&
                    ShootCollection(folder + "/collection.png", false) &&
                    ShootCollection(folder + "/gacha.png", true);
    std::printf("rewardshots: %s\n", ok ? "wrote roulette.png, collection.png and gacha.png" : "failed");
    return ok ? 0 : 1;
}
