#pragma once

#include <cstdio>
#include <functional>
#include <map>
#include <string>

#include <nlohmann/json.hpp>

#include "RaceBot.h"
#include "engine/core/Math.h"
#include "engine/headless/HeadlessRunner.h"

class GameSession;

// Plays level after level headless the way a player does, through the real buttons: it flies each
// race with the scripted pilot, then taps the next-level button after a win, the decline control of
// the clear-bonus offer, or the retry button after a loss, collects the progress result's prize
// when it is due (its get button), stops the star roulette's wheel and takes a reward scene's
// way back to the game scene (a scene it cannot find its way through, it leaves by loading the game
// scene). Each level gives one line of JSON; the last line is the saved state.
class LevelBot {
public:
    LevelBot(GameSession& session, RaceBot::Pilot pilot, float frameTime);

    // Plays `levels` races in a row, writing a line per level to `out`. False when the game got
    // stuck (a race or a screen that never ended); the lines so far are written all the same.
    bool Play(int levels, std::FILE* out);

    // Runs before each frame the bot plays, after the bot has set the pointer; tests use it to
    // hold the player's glider back so that a race is lost.
    void SetBeforeFrame(std::function<void()> hook) { beforeFrame_ = std::move(hook); }

    // What the preference store holds now: level, coins, progress, stars, owned and selected skins.
    static nlohmann::json SavedState();

private:
    static constexpr int kMaxRaceFrames = 60 * 300;
    static constexpr int kMaxScreenFrames = 60 * 20;

    bool PlayLevel(nlohmann::json& line);
    bool PlayUntil(const std::function<bool()>& done, int maxFrames);
    // Taps the object at `path` (a scene path such as "Canvas/GameClearUI/ClearNext") once it is on
    // screen: down for a frame, then up over it.
    bool Tap(const std::string& path);
    bool OnScreen(const std::string& path, engine::Vec2& centre) const;
    bool InGameSceneAndPlaying() const;
    bool CollectProgressResult(nlohmann::json& line);
    bool LeaveUnknownScene(nlohmann::json& line);
    // After a skin was won, selects it in the collection before the next race, as a player trying
    // a new glider does: the skins button, a drag of the grid until the skin shows, a tap on it and
    // the collection's way back.
    bool VisitCollectionForNewSkin(nlohmann::json& line);
    bool ScrollIntoView(const std::string& cellPath);
    // A finger drag from `from` to `to`, held still before it lifts so that it does not fling.
    void DragPointer(const engine::Vec2& from, const engine::Vec2& to);
    // The scene path of an on-screen button bound to `operation`; empty when there is none.
    // Buttons tapped often enough already are passed over.
    std::string FindButtonRunning(const std::string& operation, const std::map<std::string, int>& taps) const;
    void BeforeFrame();

    GameSession& session_;
    engine::HeadlessRunner runner_;
    RaceBot race_;
    bool tapping_ = false;
    bool tapDown_ = false;
    engine::Vec2 tapAt_{0.0f};
    std::function<void()> beforeFrame_;
    std::string lastSkinSelected_;  // the won skin the bot last went to select
};
