#pragma once

#include <memory>
#include <vector>

#include "engine/render/Billboard.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawItem.h"
#include "engine/render/MeshCache.h"
#include "engine/render/RenderEnvironment.h"
#include "engine/render/ShaderProgram.h"
#include "engine/render/ShadowMap.h"
#include "engine/render/Texture.h"

namespace engine {

// Draws one 3D frame from a plain draw list: shadow pass from the main light, gradient sky, lit and
// fogged meshes (opaque, then blended back to front), then particle billboards. It renders into
// whatever framebuffer is bound when RenderScene is called, so the same code serves a window, an
// offscreen target and the web canvas.
class Renderer {
public:
    struct FrameStats {
        int drawnItems = 0;
        // Left out because the camera could not see them.
        int culledItems = 0;
        // GL draws for the items and the shadow casters: items of one mesh and material share one.
        int drawCalls = 0;
        int shadowDrawCalls = 0;
        int shadowCasters = 0;
        // Triangles handed to the GL for the camera's view (instances counted one by one).
        int triangles = 0;
        int billboards = 0;
    };

    Renderer();
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Needs a current GL ES 3.0 context. On failure (logged) RenderScene only clears the screen.
    bool Initialize();
    bool IsReady() const { return ready_; }

    void RenderScene(const Camera& camera, const Viewport& viewport, const RenderEnvironment& environment,
                     const std::vector<DrawItem>& items, const std::vector<Billboard>& billboards = {});

    // true: each frame's shadow map is drawn for the frame after it, and a frame is lit with the map
    // the frame before drew (when that one was drawn with the same light and settings, near the
    // same place). The view's draws then never wait for their own frame's shadow pass: a software
    // GL's raster threads draw the map while the main thread hands over the view. Moving things'
    // shadows are a frame behind. A frame with no such map before it is lit with its own.
    void SetShadowsAFrameBehind(bool behind);

    MeshCache& Meshes() { return meshes_; }
    const Mesh* GetMesh(const MeshDesc& desc) { return meshes_.Get(desc); }
    // A model's parts as one mesh (see MeshCache); null when nothing of it is left.
    const Mesh* GetModelMesh(const ModelMeshDesc* model, int halvings, bool castersOnly) {
        return meshes_.Get(model, halvings, castersOnly);
    }
    const FrameStats& LastFrameStats() const { return stats_; }
    // The light's view-projection used by the last shadow pass (identity when shadows were off).
    const Mat4& LastLightViewProjection() const { return lightViewProj_; }
    // The light's view-projection the last frame was lit with (the one before it a frame behind).
    const Mat4& LitLightViewProjection() const { return litLightViewProj_; }

private:
    struct ItemLocations {
        int unlit = -1;
        int uvScale = -1;
    };
    // The lit program with only what a draw uses compiled in: a software GL (llvmpipe) works out both
    // sides of every branch for every pixel, so a spot lamp that is off or a picture that is plain
    // white costs nothing only when its code is not there at all.
    struct LitVariant {
        ShaderProgram program;
        ItemLocations locations;
    };
    LitVariant& Lit(bool textured) { return lit_[spotOn_ ? 1 : 0][textured ? 1 : 0]; }
    // Makes the variant for an item current, if it is not already.
    void UseLit(bool textured);

    Mat4 ComputeLightViewProjection(const Camera& camera, const RenderEnvironment& environment) const;
    void RenderShadowPass(const std::vector<DrawItem>& items, const std::vector<size_t>& casters);
    // After the opaque items, where none was drawn (the far plane's depth), so its clouds are worked
    // out only for the pixels that show sky.
    void DrawSky(const Camera& camera, const Viewport& viewport, const RenderEnvironment& environment);
    // For both variants of this frame's spot state; the untextured one is current afterwards.
    void SetLitFrameUniforms(const Camera& camera, const Mat4& viewProj, const RenderEnvironment& environment,
                             bool shadows);
    void SetLitVariantUniforms(const LitVariant& lit, const Camera& camera, const Mat4& viewProj,
                               const RenderEnvironment& environment, bool shadows);
    // `regroup`: the order may change so that items of the same mesh and material share a draw.
    void DrawItems(const std::vector<DrawItem>& items, const std::vector<size_t>& order, bool regroup);
    // `count` items from `first` on, all of one mesh and material: one draw, instanced when several.
    void DrawBatch(const std::vector<DrawItem>& items, const size_t* first, size_t count);
    void DrawBillboards(const Camera& camera, const Viewport& viewport, const RenderEnvironment& environment,
                        const std::vector<Billboard>& billboards);

    bool ready_ = false;
    LitVariant lit_[2][2];  // [spot lamp][textured]
    bool spotOn_ = false;
    const LitVariant* currentLit_ = nullptr;
    ShaderProgram shadow_;
    ShaderProgram sky_;
    ShaderProgram billboard_;
    int shadowViewProjLocation_ = -1;
    unsigned instanceBuffer_ = 0;
    std::vector<float> instanceData_;
    // What a shadow map was drawn with: a map lights a later frame only if that frame's are the same.
    struct ShadowDrawn {
        bool drawn = false;
        Mat4 lightViewProj{1.0f};
        Vec3 lightDirection{0.0f};
        Vec3 center{0.0f};
        float halfExtent = 0.0f;
        int mapSize = 0;
    };
    ShadowDrawn ShadowsOf(const Camera& camera, const RenderEnvironment& environment) const;
    bool CanLightWith(const ShadowDrawn& earlier, const ShadowDrawn& now) const;
    ShadowMap& DrawnMap() { return shadowMaps_[drawnMap_]; }

    // Two maps a frame behind (one drawn, one lit with), else only the first.
    ShadowMap shadowMaps_[2];
    int drawnMap_ = 0;
    int litMap_ = 0;
    bool shadowsBehind_ = false;
    ShadowDrawn lastShadows_;
    MeshCache meshes_;
    unsigned emptyVertexArray_ = 0;
    unsigned billboardVertexArray_ = 0;
    unsigned billboardVertexBuffer_ = 0;
    unsigned billboardIndexBuffer_ = 0;
    size_t billboardIndexCapacity_ = 0;
    std::vector<float> billboardVertices_;
    Mat4 lightViewProj_{1.0f};
    Mat4 litLightViewProj_{1.0f};
    FrameStats stats_;
};

}  // namespace engine
