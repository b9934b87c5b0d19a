#pragma once

#include <string>

#include "engine/core/Behaviour.h"

// The game scene's bootstrap: writes this game's configuration into the framework, loads the
// stage for the current stage number with the player's glider in the selected skin, and reloads
// when the level-end flow asks for the next (or the same) stage.
class GameMainScript : public engine::Behaviour {
public:
    GameMainScript();

    void OnCreate() override;
    void OnFirstFrame() override;
    void OnFrame() override;

    // Replaces the loaded stage by the stage for StageNum with the player's glider in it.
    void LoadLevelStage();

    // The stage instance now loaded and the resource path it came from (empty before the first load).
    engine::SceneObject* LevelStage() const { return LevelStage_.Get(); }
    const std::string& LoadedStagePath() const { return loadedStagePath_; }

    static constexpr int SKIN_COUNT = 36;

    // Writes this game's configuration into the framework (stages, progress step, the 36 skins,
    // gacha prices, roulette payouts). The bootstrap does it each time the game scene starts; a
    // session that starts on another scene (a reward screen on its own) does it first.
    static void ConfigureFramework();

private:
    // Finds or makes the advert controller "AdMob", which survives scene loads, and writes its
    // advert units and its starting DebugSkip.
    void SetUpAdController();
    engine::SceneObject* PlacePlayerGlider(engine::SceneObject& stage);
    // Another stored stage in place of one that exists but could not be built; null if none.
    engine::SceneObject* LoadFallbackStage(const std::string& failedPath);

    std::string LEVEL_STAGE_PREFAB;
    engine::ObjectRef LevelStage_;
    static constexpr const char* PLAYER_PREFAB_PATH = "Player/Player";
    static constexpr const char* PLAYER_ICON_PATH = "Icon/Player_";
    engine::ObjectRef PlayerPos;
    std::string loadedStagePath_;
};
