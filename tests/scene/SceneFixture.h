#pragma once

#include <string>

#include "engine/core/SceneObject.h"
#include "engine/scene/FrameDrawList.h"
#include "engine/scene/PresentationSystem.h"
#include "engine/scene/SceneComponents.h"
#include "engine/scene/SoundSystem.h"
#include "support/TestWorld.h"

namespace scene_test {

// A world with the scene components registered and a silent sound device, with short-hands to
// build templates from text and to read what the frame would draw.
class SceneFixture : public testing_support::TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        engine::RegisterSceneComponents();
        engine::SoundSystem::SetDeviceOpener([](const ALCchar*) -> ALCdevice* { return nullptr; });
        engine::Input::SetScreenSize(540, 960);
    }
    void TearDown() override {
        TestWorld::TearDown();
        engine::SoundSystem::SetDeviceOpener(nullptr);
    }

    engine::SceneObject* Build(const std::string& json, const std::string& path = "Test/Scene") {
        engine::Resources::AddTemplateText(path, json);
        engine::SceneObject* root = World().Instantiate(path);
        EXPECT_NE(root, nullptr) << "the fixture template should build";
        return root;
    }
    engine::FrameDrawList Frame() {
        engine::FrameDrawList frame;
        World().GetService<engine::PresentationSystem>().Gather(&frame);
        return frame;
    }
    // Log lines of that level holding `fragment`.
    int LogCount(engine::LogLevel level, const std::string& fragment) const {
        int count = 0;
        for (const auto& line : log_.Lines())
            count += line.level == level && line.text.find(fragment) != std::string::npos ? 1 : 0;
        return count;
    }
    // The frame's parts by "object/part" name.
    std::vector<std::string> DrawnParts() {
        std::vector<std::string> names;
        for (const auto& shape : Frame().shapes)
            names.push_back(shape.owner->Name() + "/" + shape.part);
        return names;
    }
};

}  // namespace scene_test
