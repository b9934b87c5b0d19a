#pragma once

#include <cstdlib>
#include <string>

#include "engine/core/AddressOpener.h"
#include "engine/core/Input.h"
#include "engine/scene/SceneComponents.h"
#include "engine/scene/SoundEmitter.h"
#include "engine/scene/SoundSystem.h"
#include "engine/ui/UiComponents.h"
#include "engine/ui/UiSystem.h"
#include "framework/FrameworkComponents.h"
#include "framework/LevelEndComponents.h"
#include "services/ServiceComponents.h"
#include "services/ads/AdMobControllerScript.h"
#include "services/analytics/EventSink.h"
#include "support/TestWorld.h"

namespace testing_support {

// OpenAL's null output, so that started sounds report playing on a machine without sound.
inline const bool kLevelEndNullSound = [] { return setenv("ALSOFT_DRIVERS", "null", 0) == 0; }();

// A world for the level-end screens: the interface, scene, framework and service components, a
// 540 x 960 screen, the surviving ad controller "AdMob" with its debug skip on (rewards are granted
// at once), recorded analytics events, a noting address opener, and taps on objects by their
// place on the screen.
class LevelEndWorld : public TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        engine::SoundSystem::SetDeviceOpener({});
        engine::RegisterUiComponents();
        engine::RegisterSceneComponents();
        Velmora::RegisterFrameworkComponents();
        Velmora::RegisterLevelEndComponents();
        services::RegisterServiceComponents();
        engine::Input::SetScreenSize(540, 960);
        auto events = std::make_unique<services::RecordingEventSink>();
        events_ = events.get();
        services::EventService::Install(std::move(events));
        engine::AddressOpener::Reset();
    }
    void TearDown() override {
        TestWorld::TearDown();
        services::EventService::Uninstall();
        engine::AddressOpener::Reset();
    }

    // The ad controller as the game scene's bootstrap leaves it: surviving, debug skip on.
    Velmora::AdMobControllerScript* AddAdController() {
        engine::SceneObject* object = World().CreateObject(Velmora::AdMobControllerScript::OBJECT_NAME);
        auto* controller = object->Add<Velmora::AdMobControllerScript>();
        controller->SetDebugSkip(true);
        World().KeepAcrossScenes(object);
        return controller;
    }

    // A release over the object's middle, a frame after it went down there, as a finger taps.
    void Tap(engine::SceneObject* object) {
        ASSERT_NE(object, nullptr);
        const engine::UiElement* placed = World().GetService<engine::UiSystem>().Layout().Find(object);
        ASSERT_NE(placed, nullptr) << object->PathName() << " is not on screen";
        const engine::Vec2 at = placed->rect.Center();
        engine::Input::ReportPointer(true, at);
        Play(1);
        engine::Input::ReportPointer(false, at);
        Play(1);
    }

    static bool Sounding(engine::SceneObject* object) {
        auto* sound = object ? object->Get<engine::SoundEmitter>() : nullptr;
        return sound && sound->IsPlaying();
    }
    bool SoundOutputWorks() { return !World().GetService<engine::SoundSystem>().Device().IsSilent(); }

    bool Logged(const std::string& part) const {
        return log_.CountHolding(engine::LogLevel::Error, part) > 0;
    }
    // The "Level" parameter of each named event of that name, in order.
    std::vector<std::string> EventLevels(const std::string& name) const {
        std::vector<std::string> levels;
        for (const services::RecordedEvent& event : events_->Events()) {
            if (event.kind == "event" && event.name == name)
                levels.push_back(event.Parameter("Level"));
        }
        return levels;
    }
    const std::vector<std::string>& OpenedAddresses() const {
        return dynamic_cast<engine::NotingAddressOpener&>(engine::AddressOpener::Current()).Opened();
    }

    services::RecordingEventSink* events_ = nullptr;
};

}  // namespace testing_support
