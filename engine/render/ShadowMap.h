#pragma once

namespace engine {

// Depth texture plus framebuffer that the directional light's shadow pass renders into.
class ShadowMap {
public:
    ShadowMap() = default;
    ~ShadowMap();
    ShadowMap(const ShadowMap&) = delete;
    ShadowMap& operator=(const ShadowMap&) = delete;

    // Recreates the map when the size changes; false (with a log line) if the GPU refuses it.
    bool EnsureSize(int size);
    void BindForWriting() const;
    void BindDepthTexture(int unit) const;
    int Size() const { return size_; }
    bool IsValid() const { return framebuffer_ != 0; }

private:
    void Release();

    unsigned framebuffer_ = 0;
    unsigned depthTexture_ = 0;
    int size_ = 0;
};

}  // namespace engine
