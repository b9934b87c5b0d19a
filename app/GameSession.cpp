/*
 * Sets up one run of the game and reports its state as JSON. The constructor installs the
 * process-wide services first, then clears static state left by an earlier session, registers the
 * components, and only then makes the runtime and loads the first scene. The destructor takes the
 * runtime down before it uninstalls services. Since services and static state are shared by the
 * whole process, two sessions must not overlap. Summary combines the live scene with the static
 * game data.
 */
#include "GameSession.h"

#include <cstdlib>

#include "course/CityShowcaseScript.h"
#include "course/CourseComponents.h"
#include "course/GoalScript.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/FilePreferenceBackend.h"
#include "engine/core/Input.h"
#include "engine/core/PreferenceStore.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/nav/NavComponents.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/SceneComponents.h"
#include "engine/ui/ButtonWidget.h"
#include "engine/ui/InputFieldWidget.h"
#include "engine/ui/ScrollArea.h"
#include "engine/ui/UiSystem.h"
#include "framework/FrameworkComponents.h"
#include "framework/GlobalDataScript.h"
#include "framework/LanguageScript.h"
#include "framework/LevelEndComponents.h"
#include "race/GameMainScript.h"
#include "race/RaceComponents.h"
#include "race/StageControllerScript.h"
#include "rewards/RewardComponents.h"
#include "services/ServiceComponents.h"
#include "services/ServicePump.h"
#include "services/ads/AdComponents.h"
#include "services/ads/AdvertProbe.h"
#include "services/analytics/EventLog.h"

using Velmora::GlobalDataScript;

void GameSession::RegisterAllComponents() {
    engine::RegisterEngineComponents();
    engine::RegisterPhysicsComponents();
    engine::RegisterSceneComponents();
    engine::RegisterNavComponents();
    Velmora::RegisterFrameworkComponents();
    Velmora::RegisterLevelEndComponents();
    RegisterRaceComponents();
    RegisterCourseComponents();
    services::RegisterAdComponents();
    services::RegisterServiceComponents();
    Velmora::RegisterRewardComponents();
}

GameSession::GameSession(const Options& options) {
    std::unique_ptr<engine::PreferenceBackend> backend;
    if (options.makePreferenceBackend) {
        backend = options.makePreferenceBackend();
    } else if (options.saveDirectory.empty()) {
        backend = std::make_unique<engine::MemoryPreferenceBackend>();
    } else {
        backend = std::make_unique<engine::FilePreferenceBackend>(options.saveDirectory);
    }
    // Installed ahead of the resets and the scene load, so whatever those read or write through
    // the store goes to this session's backend.
    engine::PreferenceStore::Install(std::make_unique<engine::PreferenceStore>(std::move(backend)));
    InstallEventLog(options);
    // saveDirectory is still passed on here when makePreferenceBackend is set, though the
    // preferences then ignore it.
    services::Notifications::Install(options.makeNotificationService
                                         ? options.makeNotificationService()
                                         : services::MakePlatformNotificationService(options.saveDirectory));
    // Static data outlives a session, so it is cleared before use. The debug flag is set after the
    // reset, which could otherwise overwrite it.
    GlobalDataScript::ResetStaticState();
    GlobalDataScript::SetDebugFlg(options.debug);
    StageControllerScript::ResetStaticState();
    // The texts follow the system language, chosen at start so the log says which.
    Velmora::LanguageScript::ResetStaticState();
    Velmora::LanguageScript::LanguageNo();
    engine::Time::Reset();
    engine::Input::Reset();
    engine::Random::Seed(options.seed);
    RegisterAllComponents();
    runtime_ = std::make_unique<engine::Runtime>();
    runtime_->GetService<services::ServicePump>();
    if (options.firstScene != "GameMain")
        GameMainScript::ConfigureFramework();
    // A failed load is only recorded: runtime_ exists either way, and callers learn of the failure
    // from Started().
    started_ = runtime_->LoadSceneNow(options.firstScene);
}

// The runtime goes first, while preferences, events and notifications are still installed for
// components that use them as they are destroyed. The flush follows, so preferences changed during
// that teardown are written too. eventLog_ must not be used once the event service is uninstalled.
GameSession::~GameSession() {
    runtime_.reset();
    engine::PreferenceStore::FlushIfInstalled();
    services::EventService::Uninstall();
    services::Notifications::Uninstall();
}

void GameSession::InstallEventLog(const Options& options) {
    std::unique_ptr<services::EventLogStore> store;
    if (options.makeEventLogStore) {
        store = options.makeEventLogStore();
    } else if (options.stateDirectory.empty()) {
        store = std::make_unique<services::MemoryEventLogStore>();
    } else {
        store = std::make_unique<services::FileEventLogStore>(options.stateDirectory);
    }
    auto log = std::make_unique<services::EventLog>(std::move(store), services::EventLog::NewSessionId());
    if (!options.collectorUrl.empty()) {
        if (auto transport = services::MakeHttpTransport(options.collectorUrl)) {
            log->SetUploader(std::make_unique<services::EventUploader>(
                std::move(transport), options.collectorUrl, options.uploadSettings));
        }
    }
    // The raw pointer is taken before the move empties log. EventService owns the object from then
    // on, and eventLog_ only borrows it for the EventLog() accessor.
    eventLog_ = log.get();
    services::EventService::Install(std::move(log));
}

// Values that do not apply are null or empty, so scripts can read a key without testing for it;
// only city is left out when its scene is not loaded.
nlohmann::json GameSession::Summary() const {
    nlohmann::json summary;
    summary["scene"] = runtime_->SceneName();
    summary["adverts"] = services::DescribeAdverts(*runtime_);
    summary["frames"] = engine::Time::FrameCount();
    summary["level"] = GlobalDataScript::NowLevel();
    summary["stage_num"] = GlobalDataScript::StageNum();
    summary["coins"] = GlobalDataScript::CoinCount();
    summary["debug_flg"] = GlobalDataScript::DebugFlg();
    auto* bootstrap = runtime_->FindComponent<GameMainScript>();
    summary["stage"] = bootstrap ? bootstrap->LoadedStagePath() : "";
    auto skin = GlobalDataScript::GetSelectItemObj();
    summary["skin"] = skin ? skin->KeyName() : "";
    engine::SceneObject* stage = bootstrap ? bootstrap->LevelStage() : nullptr;
    // The player is looked up inside the level stage, so without a GameMainScript or a stage the
    // three values below stay null.
    engine::SceneObject* player = stage ? stage->FindChild("Player") : nullptr;
    summary["player_position"] = nullptr;
    summary["player_attitude"] = nullptr;
    summary["camera_offset"] = nullptr;
    if (player) {
        const engine::Vec3 p = player->Position();
        const engine::Vec3 attitude = player->EulerAngles();  // pitch, heading, roll in degrees
        summary["player_position"] = {p.x, p.y, p.z};
        summary["player_attitude"] = {attitude.x, attitude.y, attitude.z};
        if (engine::SceneObject* camera = runtime_->FindWithTag("MainCamera")) {
            // Plain difference of positions, not rotated into the player's frame: a camera at (0,
            // 8, 2) and a player at (0, 5, 10) give (0, 3, -8).
            const engine::Vec3 offset = camera->Position() - p;
            summary["camera_offset"] = {offset.x, offset.y, offset.z};
        }
    }
    // What the interface's input fields hold, by object name.
    nlohmann::json fields = nlohmann::json::object();
    runtime_->VisitActive([&fields](engine::SceneObject& object) {
        if (auto* field = object.Get<engine::InputFieldWidget>())
            fields[object.Name()] = field->Text();
    });
    summary["input_fields"] = fields;
    // Where the buttons one can press now are (screen pixels, origin bottom left), by scene path.
    nlohmann::json buttons = nlohmann::json::object();
    // Without a UI system the map stays an empty object. A button is listed only if it is
    // interactable, enabled and placed by the layout, since its centre is where a script can tap.
    if (auto* ui = runtime_->FindService<engine::UiSystem>()) {
        const engine::UiLayout& layout = ui->Layout();
        runtime_->VisitActive([&buttons, &layout](engine::SceneObject& object) {
            const auto* button = object.Get<engine::ButtonWidget>();
            const engine::UiElement* placed = layout.Find(&object);
            if (button && button->Interactable() && button->IsActiveAndEnabled() && placed)
                buttons[object.PathName()] = {placed->rect.Center().x, placed->rect.Center().y};
        });
    }
    summary["buttons"] = buttons;
    // How far each shown scroll area is scrolled (reference pixels) and can scroll, by object name.
    nlohmann::json scrolls = nlohmann::json::object();
    // nlohmann turns a list of pairs that start with a string into an object, so an entry reads
    // {"offset": 40, "range": 300}; the button centres above, being plain numbers, become arrays.
    runtime_->VisitActive([&scrolls](engine::SceneObject& object) {
        if (auto* area = object.Get<engine::ScrollArea>())
            scrolls[object.Name()] = {{"offset", area->Offset().y}, {"range", area->Range().y}};
    });
    summary["scroll_areas"] = scrolls;
    // The city showcase's cars, camera shot, sky and weather, in the scene that has it.
    if (auto* city = runtime_->FindComponent<CityShowcaseScript>())
        summary["city"] = city->Describe();
    AddRaceSummary(summary);
    return summary;
}

void GameSession::AddRaceSummary(nlohmann::json& summary) const {
    // The race: the player's rank and time once across the line (null before), the rings passed,
    // the coins picked up on the way, and the level's coins and end state as the result left them.
    auto* goal = runtime_->FindComponent<GoalScript>();
    summary["rank"] = nullptr;
    summary["race_time"] = nullptr;
    summary["coins_picked"] = nullptr;
    // Before the player crosses the line, or in a scene without a GoalScript, the three values
    // stay null rather than 0, which could pass for a real result.
    if (goal && goal->GetPlayerGoalFlg()) {
        // Tag and Ranking are parallel: if Tag[2] is "Player" and Ranking[2] is "3", the rank is
        // 3. atoi gives 0 for text that does not start with a number.
        for (size_t slot = 0; slot < goal->Tag.size(); ++slot) {
            if (goal->Tag[slot] == "Player")
                summary["rank"] = std::atoi(goal->Ranking[slot].c_str());
        }
        summary["race_time"] = goal->GetPlayerGoalTime();
        summary["coins_picked"] = goal->GetCoinsAtPlayerGoal();
    }
    summary["rings"] = StageControllerScript::GetPointRingCount();
    summary["temp_coin"] = GlobalDataScript::TempCoin();
    summary["game_mode"] = GameModeName(GlobalDataScript::GameMode());
}

const char* GameSession::GameModeName(Velmora::GlobalDataScript::E_GAME_MODE mode) {
    using Mode = Velmora::GlobalDataScript::E_GAME_MODE;
    // There is no default case, so a compiler that checks enum switches can point out a new mode
    // left out here. A value outside the listed ones gives an empty string.
    switch (mode) {
        case Mode::PLAY:
            return "PLAY";
        case Mode::CLEAR:
            return "CLEAR";
        case Mode::CLEAR_INST:
            return "CLEAR_INST";
        case Mode::BONUS_CLEAR:
            return "BONUS_CLEAR";
        case Mode::REVIEW_CLEAR:
            return "REVIEW_CLEAR";
        case Mode::FAILED:
            return "FAILED";
        case Mode::NEXT:
            return "NEXT";
    }
    return "";
}
