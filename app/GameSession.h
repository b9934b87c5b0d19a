#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/PreferenceStore.h"
#include "engine/core/Runtime.h"
#include "framework/GlobalDataScript.h"
#include "services/analytics/EventLog.h"
#include "services/notifications/NotificationService.h"

// One run of the game: the preference store, the random seed, the registered behaviours, the
// runtime and the game scene. The executables and the end-to-end tests start the game through it.
class GameSession {
public:
    struct Options {
        // Where the save file lives; empty keeps preferences in memory only.
        std::string saveDirectory;
        uint64_t seed = 1;
        std::string firstScene = "GameMain";
        // Testers' builds: the collection screen shows its debug panel (DebugFlg).
        bool debug = false;
        // When set, the preferences live in the backend it makes (the browser's storage, say) and
        // saveDirectory is not used.
        std::function<std::unique_ptr<engine::PreferenceBackend>()> makePreferenceBackend;
        // Where the event log lives; empty keeps the events in memory only.
        std::string stateDirectory;
        // When set, the event log keeps its lines in the store it makes (the browser's storage,
        // say) and stateDirectory is not used.
        std::function<std::unique_ptr<services::EventLogStore>()> makeEventLogStore;
        // The collector the event log sends its events to; empty sends nothing.
        std::string collectorUrl;
        services::EventUploader::Settings uploadSettings;
        // When set, the reminders go to the service it makes (a recording one, say) instead of
        // this platform's, which keeps its pending list beside the save.
        std::function<std::unique_ptr<services::NotificationService>()> makeNotificationService;
    };

    explicit GameSession(const Options& options);
    ~GameSession();

    // False when the first scene could not be loaded.
    bool Started() const { return started_; }
    engine::Runtime& Runtime() { return *runtime_; }
    services::EventLog& EventLog() { return *eventLog_; }

    // A one-line summary of the game's state, for scripts that drive the game headless.
    nlohmann::json Summary() const;

    // Registers every behaviour of the game; safe to call more than once.
    static void RegisterAllComponents();

    // The level-end state by its name ("PLAY", "CLEAR", …).
    static const char* GameModeName(Velmora::GlobalDataScript::E_GAME_MODE mode);

private:
    void InstallEventLog(const Options& options);
    void AddRaceSummary(nlohmann::json& summary) const;

    std::unique_ptr<engine::Runtime> runtime_;
    services::EventLog* eventLog_ = nullptr;
    bool started_ = false;
};
