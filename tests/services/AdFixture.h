#pragma once

#include <memory>
#include <string>

#include "engine/core/Platform.h"
#include "engine/core/SystemLanguage.h"
#include "engine/ui/UiComponents.h"
#include "framework/FrameworkComponents.h"
#include "framework/LanguageScript.h"
#include "framework/MsgboxScript.h"
#include "services/ads/AdComponents.h"
#include "services/ads/AdMobControllerScript.h"
#include "services/ads/AdService.h"
#include "services/ads/AdSettings.h"
#include "services/ads/ScriptedAdService.h"
#include "support/TestWorld.h"

namespace ad_test {

// A world with the scripted advert network and a headless platform installed, English texts, a
// 540 x 960 screen and a scene with a "Canvas".
class AdFixture : public testing_support::TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        engine::RegisterUiComponents();
        Velmora::RegisterFrameworkComponents();
        services::RegisterAdComponents();
        engine::Input::SetScreenSize(540, 960);
        auto service = std::make_unique<services::ScriptedAdService>();
        // The pointer is taken before the move, because the service belongs to AdService
        // afterwards. It stays usable until Uninstall() in TearDown.
        network_ = service.get();
        services::AdService::Install(std::move(service));
        auto platform = std::make_unique<engine::HeadlessPlatform>();
        platform_ = platform.get();
        engine::Platform::Install(std::move(platform));
        engine::SystemLanguage::SetTag("en_US.UTF-8");
        // Static language state outlives a test case, so it is cleared after the tag is set and
        // again in TearDown; texts then follow this tag and not an earlier case's choice.
        Velmora::LanguageScript::ResetStaticState();
        engine::Resources::AddTemplateText("Test/Canvas",
                                           R"({"name": "Canvas", "components": [ {"type": "UiCanvas"} ]})");
        // The template names the UiCanvas component, so this has to follow the registration above.
        canvas_ = World().Instantiate("Test/Canvas");
    }
    void TearDown() override {
        // The world goes first: the controller's removal still talks to the network.
        runner_.reset();
        runtime_.reset();
        // From here on network_ no longer points to a live service, and after the next line the
        // same goes for platform_.
        services::AdService::Uninstall();
        engine::Platform::Reset();
        services::AdSettings::Reset();
        engine::SystemLanguage::SetSource(nullptr);
        Velmora::LanguageScript::ResetStaticState();
        TestWorld::TearDown();
    }

    // The controller from its template, as the bootstrap makes it.
    Velmora::AdMobControllerScript* MakeController(
        Velmora::AdMobControllerScript::ADMOB_ERROR_TYPE errorType =
            Velmora::AdMobControllerScript::ADMOB_ERROR_TYPE::IGNORE) {
        engine::SceneObject* object = World().Instantiate(Velmora::AdMobControllerScript::RESOURCE_ADMOB);
        EXPECT_NE(object, nullptr);
        // This is the name the game scene's bootstrap searches for.
        object->SetName("AdMob");
        controller_ = object->Get<Velmora::AdMobControllerScript>();
        // Set before the controller is returned, and so before the test calls Init(), which makes
        // the mode apply from the first failure on.
        controller_->ErrorType = errorType;
        return controller_;
    }
    // Plays frames covering `seconds` of game time at 1/60 s each.
    void PlaySeconds(float seconds) { Play(static_cast<int>(seconds * 60.0f + 0.5f)); }

    services::ScriptedAdvert* Latest(services::AdFormat format) const { return network_->Latest(format); }
    // Reads controller_, so it is valid only after MakeController(). Null means that no box is up.
    Velmora::MsgboxScript* Box() const {
        engine::SceneObject* box = controller_->MsgBox();
        return box ? box->Get<Velmora::MsgboxScript>() : nullptr;
    }
    int BoxesUnderCanvas() const {
        int boxes = 0;
        // A removed box can remain among the children until its removal is carried out, so boxes
        // with a pending removal are not counted.
        for (const auto& child : canvas_->Children())
            boxes += child->Get<Velmora::MsgboxScript>() != nullptr && !child->IsRemovalPending();
        return boxes;
    }

    // These four are borrowed pointers: the holders, the world and its objects own what they point
    // to.
    services::ScriptedAdService* network_ = nullptr;
    engine::HeadlessPlatform* platform_ = nullptr;
    engine::SceneObject* canvas_ = nullptr;
    Velmora::AdMobControllerScript* controller_ = nullptr;
};

}  // namespace ad_test
