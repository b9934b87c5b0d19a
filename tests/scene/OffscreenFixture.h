#pragma once

#include <memory>
#include <string>

#include "SceneFixture.h"
#include "engine/render/Image.h"
#include "engine/render/OffscreenContext.h"

namespace scene_test {

// A scene world with a headless GL target (EGL, surfaceless) of the given size. Tests skip, with
// the reason, on machines without an EGL device.
class OffscreenFixture : public SceneFixture {
protected:
    void SetUpTarget(int width, int height) {
        std::string reason;
        if (!engine::OffscreenContext::IsAvailable(&reason))
            GTEST_SKIP() << "no EGL device for offscreen rendering: " << reason;
        context_ = engine::OffscreenContext::Create(width, height, 0);
        ASSERT_NE(context_, nullptr);
        engine::Input::SetScreenSize(width, height);
    }
    void TearDown() override {
        if (context_) {
            context_->MakeCurrent();
            if (auto* presentation = World().FindService<engine::PresentationSystem>())
                presentation->ReleaseGraphics();  // GL objects go before their context
        }
        SceneFixture::TearDown();
        context_.reset();
    }
    // Draws the scene as it is now, without playing a frame, and reads the picture back.
    engine::Image Render() {
        context_->Bind();
        EXPECT_TRUE(World().GetService<engine::PresentationSystem>().RenderNow(
            engine::Viewport{context_->Width(), context_->Height()}));
        return context_->ReadPixels();
    }

    std::unique_ptr<engine::OffscreenContext> context_;
};

inline float Luma(const engine::Rgba8& c) {
    return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b;
}

inline int Difference(const engine::Rgba8& a, const engine::Rgba8& b) {
    return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
}

}  // namespace scene_test
