#pragma once

#include <string>

#include "engine/core/Input.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/KeyboardInput.h"
#include "engine/ui/UiComponents.h"
#include "support/TestWorld.h"

namespace ui_test {

// A world with the interface components registered, a 540 x 960 screen (half the reference size)
// and helpers that play the primary pointer one frame at a time.
class UiFixture : public testing_support::TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        engine::RegisterUiComponents();
        engine::KeyboardInput::Reset();
        engine::Input::SetScreenSize(540, 960);
    }
    void TearDown() override {
        engine::KeyboardInput::Reset();
        TestWorld::TearDown();
    }

    engine::SceneObject* Build(const std::string& json) {
        engine::Resources::AddTemplateText("Test/Ui", json);
        engine::SceneObject* root = World().Instantiate("Test/Ui");
        EXPECT_NE(root, nullptr) << "the fixture template should build";
        Play(1);
        return root;
    }
    // Each plays one frame with the pointer in that state.
    void Down(engine::Vec2 at) { Frame(true, at); }
    void Drag(engine::Vec2 to) { Frame(true, to); }
    void Up(engine::Vec2 at) { Frame(false, at); }
    void Tap(engine::Vec2 at) {
        Down(at);
        Up(at);
    }

private:
    void Frame(bool down, engine::Vec2 at) {
        engine::Input::ReportPointer(down, at);
        Play(1);
    }
};

}  // namespace ui_test
