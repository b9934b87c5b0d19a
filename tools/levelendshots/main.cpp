// Draws the level-end screens as a player sees them, for the documentation:
//   levelendshots <output folder>
// writes clear.png (the clear screen after a won race), bonus.png (the clear bonus's coins flying
// into the counter), failed.png (a lost race: the player's glider was held at its start) and
// progress.png (the progress result offering the next skin), each 540 x 960, rendered offscreen
// (EGL, no display needed).

#include <cstdio>
#include <functional>
#include <string>

#include "app/GameSession.h"
#include "app/RaceBot.h"
#include "engine/desktop/OffscreenShot.h"
#include "engine/headless/HeadlessRunner.h"
#include "engine/scene/SoundSystem.h"
#include "engine/ui/ButtonWidget.h"
#include "framework/GlobalDataScript.h"
#include "race/StageControllerScript.h"

using Velmora::GlobalDataScript;
using Mode = GlobalDataScript::E_GAME_MODE;

namespace {

constexpr int kWidth = 540;
constexpr int kHeight = 960;
constexpr int kMaxRaceFrames = 60 * 200;

GameSession::Options Fresh() {
    GameSession::Options options;
    options.seed = 7;
    return options;
}

// Flies the race with the scripted pilot until the result panel has decided it; `hook` runs
// before each frame.
bool FlyRace(GameSession& session, engine::HeadlessRunner& runner, const std::function<void()>& hook = {}) {
    RaceBot bot(session.Runtime());
    runner.SetBeforeFrame([&](int) {
        bot.BeforeFrame();
        if (hook)
            hook();
    });
    const bool decided =
        runner.PlayUntil([] { return GlobalDataScript::GameMode() != Mode::PLAY; }, kMaxRaceFrames);
    runner.SetBeforeFrame({});
    return decided;
}

bool Capture(GameSession& session, const std::string& file) {
    return engine::OffscreenShot::CaptureToFile(session.Runtime(), 1, kWidth, kHeight, file);
}

bool ShootClear(const std::string& file) {
    GameSession session(Fresh());
    engine::HeadlessRunner runner(session.Runtime());
    if (!FlyRace(session, runner) || GlobalDataScript::GameMode() != Mode::CLEAR)
        return false;
    runner.Play(10);
    return Capture(session, file);
}

bool ShootBonus(const std::string& file) {
    GameSession session(Fresh());
    GlobalDataScript::SetNowLevel(5);
    engine::HeadlessRunner runner(session.Runtime());
    if (!FlyRace(session, runner) || GlobalDataScript::GameMode() != Mode::BONUS_CLEAR)
        return false;
    runner.Play(10);
    engine::SceneObject* bonus = session.Runtime().FindByPath("Canvas/GameClearUI/ClearBonusBtn");
    auto* button = bonus ? bonus->Get<engine::ButtonWidget>() : nullptr;
    if (!button || !button->Press())
        return false;
    runner.Play(24);  // scattered, and on their way to the counter
    return Capture(session, file);
}

bool ShootFailed(const std::string& file) {
    GameSession session(Fresh());
    engine::HeadlessRunner runner(session.Runtime());
    int held = 0;
    engine::Vec3 start{0.0f};
    const bool decided = FlyRace(session, runner, [&] {
        engine::SceneObject* player = session.Runtime().FindWithTag("Player");
        if (!player || StageControllerScript::StartMode() != StageControllerScript::E_StartMode::START)
            return;
        if (held == 0)
            start = player->Position();
        if (++held < 45 * 60)
            player->SetPosition(start);
    });
    if (!decided || GlobalDataScript::GameMode() != Mode::FAILED)
        return false;
    runner.Play(10);
    return Capture(session, file);
}

bool ShootProgressResult(const std::string& file) {
    GameSession session(Fresh());
    GlobalDataScript::SetGameProgress(100);  // the game scene sends a full meter on
    engine::HeadlessRunner runner(session.Runtime());
    if (!runner.PlayUntil(
            [&] { return session.Runtime().SceneName() == GlobalDataScript::SCENE_PROGRESS_RESULT; }, 10))
        return false;
    runner.Play(40);  // the rays turn
    return Capture(session, file);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: levelendshots <output folder>\n");
        return 2;
    }
    engine::SoundSystem::SetDeviceOpener([](const ALCchar*) -> ALCdevice* { return nullptr; });
    const std::string folder = argv[1];
    const bool ok = ShootClear(folder + "/clear.png") && ShootBonus(folder + "/bonus.png") &&
                    ShootFailed(folder + "/failed.png") &&
                    ShootProgressResult(folder + "/progress-result.png");
    std::printf("levelendshots: %s\n",
                ok ? "wrote clear.png, bonus.png, failed.png and progress-result.png" : "failed");
    return ok ? 0 : 1;
}
