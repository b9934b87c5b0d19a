#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/GameSession.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/PreferenceStore.h"
#include "engine/core/Time.h"
#include "engine/headless/HeadlessRunner.h"
#include "engine/scene/SoundSystem.h"
#include "engine/ui/UiSystem.h"
#include "framework/GlobalDataScript.h"

namespace rewards_test {

// Saved values that outlive one game session, as the phone's storage outlives the app.
class SharedStorage : public engine::PreferenceBackend {
public:
    explicit SharedStorage(std::shared_ptr<engine::PreferenceValues> values) : values_(std::move(values)) {}
    engine::PreferenceValues Load() override { return *values_; }
    bool Save(const engine::PreferenceValues& values) override {
        *values_ = values;
        return true;
    }

private:
    std::shared_ptr<engine::PreferenceValues> values_;
};

// A reward screen started on its own from the real resources, as the level end reaches it: the
// game's configuration is written into the framework first, the save lives across sessions
// (Quit, then Start again is a new app run on the same phone), frames are 1/60 s.
class RewardSceneFixture : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetEchoToStderr(false);
        // Silent, and never touching the sound hardware.
        engine::SoundSystem::SetDeviceOpener([](const ALCchar*) -> ALCdevice* { return nullptr; });
        listener_ = engine::Log::AddListener([this](const engine::LogLine& line) {
            if (line.level == engine::LogLevel::Error)
                errors_.push_back(line.text);
        });
    }
    void TearDown() override {
        Quit();
        engine::Log::RemoveListener(listener_);
    }
    // Error lines logged so far that contain `part`.
    int ErrorsWith(const std::string& part) const {
        int count = 0;
        for (const std::string& line : errors_)
            count += line.find(part) != std::string::npos ? 1 : 0;
        return count;
    }

    // Saved values before the first session: SetSaved writes straight into the storage.
    void SetSaved(const std::string& key, engine::PreferenceValue value) {
        (*saved_)[key] = std::move(value);
    }

    void Start(const std::string& scene, uint64_t seed = 7) {
        Quit();
        GameSession::Options options;
        options.firstScene = scene;
        options.seed = seed;
        auto saved = saved_;
        options.makePreferenceBackend = [saved] { return std::make_unique<SharedStorage>(saved); };
        session_ = std::make_unique<GameSession>(options);
        ASSERT_TRUE(session_->Started()) << scene << " should load";
        runner_ = std::make_unique<engine::HeadlessRunner>(session_->Runtime());
    }
    void Quit() {
        runner_.reset();
        session_.reset();
    }

    engine::Runtime& World() { return session_->Runtime(); }
    engine::PreferenceStore& Store() { return engine::PreferenceStore::Current(); }
    void Play(int frames) { runner_->Play(frames); }
    // Plays until `done` answers true; false when `maxFrames` passed first.
    bool PlayUntil(const std::function<bool()>& done, int maxFrames) {
        for (int frame = 0; frame < maxFrames; ++frame) {
            if (done())
                return true;
            runner_->Play(1);
        }
        return done();
    }
    // A finger tap on the element at a scene path, where the layout puts it: down for a frame, up
    // over it the next. False when it is not on screen.
    bool Tap(const std::string& path) {
        engine::SceneObject* object = World().FindByPath(path);
        const engine::UiElement* placed =
            object ? World().GetService<engine::UiSystem>().Layout().Find(object) : nullptr;
        if (!placed)
            return false;
        const engine::Vec2 centre = placed->turn.Apply(placed->rect.Center());
        runner_->SetBeforeFrame([centre](int) { engine::Input::ReportPointer(true, centre); });
        runner_->Play(1);
        runner_->SetBeforeFrame([centre](int) { engine::Input::ReportPointer(false, centre); });
        runner_->Play(1);
        runner_->SetBeforeFrame({});
        return true;
    }
    template <class T>
    T* Find() {
        return World().FindComponent<T>();
    }

    std::shared_ptr<engine::PreferenceValues> saved_ = std::make_shared<engine::PreferenceValues>();
    std::unique_ptr<GameSession> session_;
    std::unique_ptr<engine::HeadlessRunner> runner_;
    std::vector<std::string> errors_;
    int listener_ = 0;
};

}  // namespace rewards_test
