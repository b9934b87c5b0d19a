#pragma once

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/PreferenceStore.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/headless/HeadlessRunner.h"
#include "framework/GlobalDataScript.h"

namespace testing_support {

// A fresh world for one test: an in-memory preference store, reset clock, input and game state,
// a fixed random seed, a runtime, and captured log lines.
class TestWorld : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetEchoToStderr(false);
        auto backend = std::make_unique<engine::MemoryPreferenceBackend>();
        backend_ = backend.get();
        engine::PreferenceStore::Install(std::make_unique<engine::PreferenceStore>(std::move(backend)));
        Velmora::GlobalDataScript::ResetStaticState();
        engine::Time::Reset();
        engine::Input::Reset();
        engine::Random::Seed(12345);
        engine::Resources::ClearTemplateTexts();
        engine::Resources::ClearSearchFolders();
        runtime_ = std::make_unique<engine::Runtime>();
        runner_ = std::make_unique<engine::HeadlessRunner>(*runtime_);
    }

    void TearDown() override {
        runner_.reset();
        runtime_.reset();
        engine::Resources::ClearTemplateTexts();
        engine::Resources::ClearSearchFolders();
        engine::Time::Reset();
        Velmora::GlobalDataScript::ResetStaticState();
    }

    engine::Runtime& World() { return *runtime_; }
    engine::PreferenceStore& Store() { return engine::PreferenceStore::Current(); }
    void Play(int frames) { runner_->Play(frames); }
    // Replaces the runtime by a new one, as a new app run would (the store stays).
    void Restart() {
        runner_.reset();
        runtime_.reset();
        Velmora::GlobalDataScript::ResetStaticState();
        runtime_ = std::make_unique<engine::Runtime>();
        runner_ = std::make_unique<engine::HeadlessRunner>(*runtime_);
    }

    engine::LogCapture log_;
    engine::MemoryPreferenceBackend* backend_ = nullptr;
    std::unique_ptr<engine::Runtime> runtime_;
    std::unique_ptr<engine::HeadlessRunner> runner_;
};

}  // namespace testing_support
