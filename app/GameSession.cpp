#include "GameSession.h"

#include "course/CourseComponents.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/FilePreferenceBackend.h"
#include "engine/core/Input.h"
#include "engine/core/PreferenceStore.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/PhysicsWorld.h"
#include "framework/GlobalDataScript.h"
#include "race/GameMainScript.h"
#include "race/RaceComponents.h"
#include "race/StageControllerScript.h"

using Velmora::GlobalDataScript;

void GameSession::RegisterAllComponents() {
    engine::RegisterEngineComponents();
    engine::RegisterPhysicsComponents();
    RegisterRaceComponents();
    RegisterCourseComponents();
}

GameSession::GameSession(const Options& options) {
    std::unique_ptr<engine::PreferenceBackend> backend;
    if (options.saveDirectory.empty()) {
        backend = std::make_unique<engine::MemoryPreferenceBackend>();
    } else {
        backend = std::make_unique<engine::FilePreferenceBackend>(options.saveDirectory);
    }
    engine::PreferenceStore::Install(std::make_unique<engine::PreferenceStore>(std::move(backend)));
    GlobalDataScript::ResetStaticState();
    StageControllerScript::ResetStaticState();
    engine::Time::Reset();
    engine::Input::Reset();
    engine::Random::Seed(options.seed);
    RegisterAllComponents();
    runtime_ = std::make_unique<engine::Runtime>();
    started_ = runtime_->LoadSceneNow(options.firstScene);
}

GameSession::~GameSession() {
    runtime_.reset();
    engine::PreferenceStore::FlushIfInstalled();
}

nlohmann::json GameSession::Summary() const {
    nlohmann::json summary;
    summary["scene"] = runtime_->SceneName();
    summary["frames"] = engine::Time::FrameCount();
    summary["level"] = GlobalDataScript::NowLevel();
    summary["stage_num"] = GlobalDataScript::StageNum();
    summary["coins"] = GlobalDataScript::CoinCount();
    auto* bootstrap = runtime_->FindComponent<GameMainScript>();
    summary["stage"] = bootstrap ? bootstrap->LoadedStagePath() : "";
    auto skin = GlobalDataScript::GetSelectItemObj();
    summary["skin"] = skin ? skin->KeyName() : "";
    engine::SceneObject* stage = bootstrap ? bootstrap->LevelStage() : nullptr;
    engine::SceneObject* player = stage ? stage->FindChild("Player") : nullptr;
    if (player) {
        const engine::Vec3 p = player->Position();
        summary["player_position"] = {p.x, p.y, p.z};
    } else {
        summary["player_position"] = nullptr;
    }
    return summary;
}
