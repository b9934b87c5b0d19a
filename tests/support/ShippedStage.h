#pragma once

// A game session on one of the shipped stages with its first frames played: what the stage tests
// look at. `Stage()` is null when the level's stage did not load.

#include "app/GameSession.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/headless/HeadlessRunner.h"
#include "framework/GlobalDataScript.h"
#include "race/GameMainScript.h"

namespace testing_support {

class ShippedStage {
public:
    explicit ShippedStage(int level, const GameSession::Options& options = GameSession::Options{},
                          int frames = 1)
        : session_(options), runner_(session_.Runtime()) {
        Velmora::GlobalDataScript::SetNowLevel(level);
        runner_.Play(frames);
    }

    engine::Runtime& World() { return session_.Runtime(); }
    engine::HeadlessRunner& Runner() { return runner_; }
    GameMainScript* Bootstrap() { return World().FindComponent<GameMainScript>(); }
    engine::SceneObject* Stage() {
        GameMainScript* bootstrap = Bootstrap();
        return bootstrap ? bootstrap->LevelStage() : nullptr;
    }

private:
    GameSession session_;
    engine::HeadlessRunner runner_;
};

}  // namespace testing_support
