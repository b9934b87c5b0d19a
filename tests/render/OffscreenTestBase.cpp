/*
 * Keeps one offscreen GL context, renderer, canvas and font alive for a whole test suite and gives
 * tests the pieces to draw a scene and inspect its pixels. Suite setup either records a skip
 * reason or fills the shared static state; SetUp then turns that outcome into a skip, a failure or
 * a current, bound context before a test body runs. The scene helpers build cameras, environments
 * and draw items, RenderToImage turns them into pixels, and the free functions at the end help
 * compare those.
 */
#include "OffscreenTestBase.h"

#include <cmath>
#include <fstream>

#include <glm/gtc/matrix_transform.hpp>

namespace engine::test {

std::unique_ptr<OffscreenTestBase::State> OffscreenTestBase::state_;
std::string OffscreenTestBase::skipReason_;

void OffscreenTestBase::SetUpTestSuite() {
    // The statics outlive a suite, so a reason left by an earlier one must not carry over.
    skipReason_.clear();
    std::string reason;
    if (!OffscreenContext::IsAvailable(&reason)) {
        skipReason_ = "no headless GL ES 3.0 device (EGL): " + reason;
        return;
    }
    state_ = std::make_unique<State>();
    state_->context = OffscreenContext::Create(kWidth, kHeight);
    if (!state_->context)
        return;  // EGL is there but failed: SetUp reports it as a failure
    state_->renderer = std::make_unique<Renderer>();
    state_->renderer->Initialize();
    state_->canvas = std::make_unique<ScreenCanvas>();
    state_->canvas->Initialize();
    state_->font = Font::Load(PARAGLIDER_TEST_FONT);
}

void OffscreenTestBase::TearDownTestSuite() {
    state_.reset();
}

void OffscreenTestBase::SetUp() {
    // Must come first: with a reason set, state_ is null and the next check would report a failure
    // instead of a skip.
    if (!skipReason_.empty())
        GTEST_SKIP() << skipReason_;
    ASSERT_TRUE(state_ && state_->context) << "EGL is available but the offscreen context failed";
    ASSERT_TRUE(state_->renderer->IsReady()) << "renderer shaders failed to build";
    ASSERT_TRUE(state_->canvas->IsReady()) << "canvas shader failed to build";
    // Another suite may have made its own context current meanwhile.
    state_->context->MakeCurrent();
    state_->context->Bind();
}

Camera OffscreenTestBase::CameraLookingAt(const Vec3& target, const Vec3& position) {
    Camera camera;
    camera.position = position;
    camera.rotation = LookRotation(target - position, Vec3(0.0f, 1.0f, 0.0f));
    camera.verticalFovDegrees = 60.0f;
    camera.nearPlane = 0.1f;
    camera.farPlane = 500.0f;
    return camera;
}

RenderEnvironment OffscreenTestBase::PlainEnvironment() {
    RenderEnvironment env;
    env.sky.sunVisible = false;
    env.sky.cloudCover = 0.0f;
    env.fog.enabled = false;
    env.shadows.enabled = false;
    return env;
}

DrawItem OffscreenTestBase::Item(const MeshDesc& mesh, const Vec3& position, const Color& color,
                                 const Vec3& eulerDegrees, bool unlit) {
    DrawItem item;
    item.mesh = Render().GetMesh(mesh);
    // Rotates about the mesh's own origin, then moves; swapped, the rotation would swing the item
    // around the world origin.
    item.world = glm::translate(Mat4(1.0f), position) * glm::mat4_cast(QuatFromEuler(eulerDegrees));
    item.material.baseColor = color;
    item.material.unlit = unlit;
    return item;
}

Image OffscreenTestBase::RenderToImage(const Camera& camera, const RenderEnvironment& environment,
                                       const std::vector<DrawItem>& items,
                                       const std::vector<Billboard>& billboards) {
    Context().Bind();
    Render().RenderScene(camera, View(), environment, items, billboards);
    return Context().ReadPixels();
}

float Luma(const Rgba8& c) {
    return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b;
}

int ChannelDistance(const Rgba8& a, const Rgba8& b) {
    return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
}

Rgba8 ToRgba8(const Color& c) {
    auto channel = [](float v) {
        // Clamping first keeps the cast within 0..255; 0.5 becomes 127.5 and rounds to 128.
        return static_cast<std::uint8_t>(std::lround(Clamp(v, 0.0f, 1.0f) * 255.0f));
    };
    return {channel(c.r), channel(c.g), channel(c.b), channel(c.a)};
}

int RowFromTop(float yFromBottom, int height) {
    // With height 480, y 0.5 floors to 0 and gives row 479, while y 479.5 gives row 0.
    return height - 1 - static_cast<int>(std::floor(yFromBottom));
}

}  // namespace engine::test
