/*
 * Draws one frame of a 3D scene: shadow map, opaque meshes, sky, see-through meshes and
 * billboards, in that order. Initialize builds the shaders and buffers; until it succeeds,
 * RenderScene just clears the framebuffer. RenderScene sorts the items into index lists by
 * visibility and transparency, and DrawItems cuts each list into runs that DrawBatch can send as
 * one instanced draw. The shadow map written this frame and the one used for lighting may differ,
 * so each is tracked with its own light matrix. The passes share GL state, and several rely on
 * what the one before left behind.
 */
#include "engine/render/Renderer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/Log.h"
#include "engine/render/GlHeaders.h"
#include "engine/render/Mesh.h"
#include "engine/render/ShaderSources.h"

namespace engine {
namespace {

constexpr int kTextureUnit = 0;
constexpr int kShadowUnit = 1;
constexpr int kBillboardFloats = 9;  // position xyz, corner xy, colour rgba

void SetVec3(int location, const Vec3& v) {
    glUniform3f(location, v.x, v.y, v.z);
}
void SetColor3(int location, const Color& c, float scale = 1.0f) {
    glUniform3f(location, c.r * scale, c.g * scale, c.b * scale);
}

// Lengths up to 1e-6 return the fallback unchanged, which avoids dividing by zero. The fallback is
// not normalised, so a caller may pass a zero vector to mean no direction.
Vec3 SafeDirection(const Vec3& direction, const Vec3& fallback) {
    const float length = glm::length(direction);
    return length > 1e-6f ? direction / length : fallback;
}

// False when the item's mesh box lies wholly outside one face of the clip volume of `viewProj`
// (a camera's view, or the shadow map's box): then it cannot touch a pixel.
bool InClipVolume(const Mat4& viewProj, const Mat4& world, const Mesh& mesh) {
    const Mat4 toClip = viewProj * world;
    const Vec3& lo = mesh.BoundsMin();
    const Vec3& hi = mesh.BoundsMax();
    // One counter per clip face, counting the box corners beyond it. The bits of `corner` choose
    // the low or high side of each axis: corner 5 (binary 101) is hi.x, lo.y, hi.z.
    int outside[6] = {0, 0, 0, 0, 0, 0};
    for (int corner = 0; corner < 8; ++corner) {
        const Vec4 p =
            toClip * Vec4(corner & 1 ? hi.x : lo.x, corner & 2 ? hi.y : lo.y, corner & 4 ? hi.z : lo.z, 1.0f);
        // Comparing with w instead of dividing by it keeps the test valid for corners behind the
        // camera, where w is negative.
        outside[0] += p.x < -p.w;
        outside[1] += p.x > p.w;
        outside[2] += p.y < -p.w;
        outside[3] += p.y > p.w;
        outside[4] += p.z < -p.w;
        outside[5] += p.z > p.w;
    }
    // All eight corners must be beyond the same face. A box near a corner of the view can fail no
    // single face and still be invisible; it is then kept, which costs a draw but loses nothing
    // from the picture.
    for (int count : outside) {
        if (count == 8)
            return false;
    }
    return true;
}

// `defines` put in after the source's first line (its #version).
std::string WithDefines(const char* source, const std::string& defines) {
    std::string text = source;
    const size_t lineEnd = text.find('\n');
    // GLSL wants #version ahead of everything else, so the defines cannot simply go in front. A
    // source without a line break gets them at its end.
    text.insert(lineEnd == std::string::npos ? text.size() : lineEnd + 1, defines);
    return text;
}

// Null when the item has neither mesh, so RenderScene checks the result before listing an item as
// a caster.
const Mesh* ShadowMeshOf(const DrawItem& item) {
    return item.shadowMesh ? item.shadowMesh : item.mesh;
}

// Material colour alpha 0.5 with material alpha 0.5 gives 0.25. The same value decides whether an
// item is blended and is sent to the shader, so the two agree.
float ItemAlpha(const DrawItem& item) {
    return Clamp(item.material.baseColor.a * item.material.alpha, 0.0f, 1.0f);
}

// Keeps the destination alpha untouched so a web canvas never turns see-through where we blend.
void BlendOver() {
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
}
void BlendAdd() {
    // Source alpha plays no part in these factors: the fragment's colour is added as it stands.
    glBlendFuncSeparate(GL_ONE, GL_ONE, GL_ZERO, GL_ONE);
}

// Items that can share one instanced draw: the same mesh, texture and material switches, and the
// same facing (a mirroring matrix flips the triangle order on screen).
struct BatchKey {
    const Mesh* mesh;
    const Texture* texture;
    bool unlit;
    Vec2 uvScale;
    bool mirrored;
    bool operator==(const BatchKey& o) const {
        return mesh == o.mesh && texture == o.texture && unlit == o.unlit && uvScale == o.uvScale &&
               mirrored == o.mirrored;
    }
    // Sorting by address has no meaning beyond bringing equal keys together. It must compare the
    // same fields as operator==, or items that could share a draw would not end up side by side.
    bool operator<(const BatchKey& o) const {
        if (mesh != o.mesh)
            return mesh < o.mesh;
        if (texture != o.texture)
            return texture < o.texture;
        if (unlit != o.unlit)
            return unlit < o.unlit;
        if (uvScale.x != o.uvScale.x)
            return uvScale.x < o.uvScale.x;
        if (uvScale.y != o.uvScale.y)
            return uvScale.y < o.uvScale.y;
        return mirrored < o.mirrored;
    }
};

// Adds 20 floats per instance: the matrix column by column, then the colour. Mesh::DrawInstances
// reads the buffer, so its attribute layout has to match.
void AppendInstance(std::vector<float>& out, const Mat4& world, const Color& color, float alpha) {
    const float* m = glm::value_ptr(world);
    out.insert(out.end(), m, m + 16);
    out.insert(out.end(), {color.r, color.g, color.b, alpha});
}

// A single draw reads the per-item attributes as constants.
void SetItemConstants(const Mat4& world, const Color& color, float alpha) {
    // A matrix attribute takes four consecutive locations, one per column; the colour follows in
    // the fifth.
    for (int column = 0; column < 4; ++column)
        glVertexAttrib4fv(static_cast<GLuint>(Mesh::kInstanceLocation + column),
                          glm::value_ptr(world[column]));
    glVertexAttrib4f(static_cast<GLuint>(Mesh::kInstanceLocation + 4), color.r, color.g, color.b, alpha);
}

}  // namespace

Renderer::Renderer() = default;

// Deletes GL objects, so the GL context must still be current. Names that are still 0 were not
// created and are skipped.
Renderer::~Renderer() {
    if (instanceBuffer_)
        glDeleteBuffers(1, &instanceBuffer_);
    if (billboardIndexBuffer_)
        glDeleteBuffers(1, &billboardIndexBuffer_);
    if (billboardVertexBuffer_)
        glDeleteBuffers(1, &billboardVertexBuffer_);
    if (billboardVertexArray_)
        glDeleteVertexArrays(1, &billboardVertexArray_);
    if (emptyVertexArray_)
        glDeleteVertexArrays(1, &emptyVertexArray_);
}

bool Renderer::Initialize() {
    if (ready_)
        return true;
    namespace src = shader_sources;
    // Build stands to the left of `&& ok` throughout, so a failed shader does not keep the later
    // ones from being tried and reporting their own errors.
    bool ok = true;
    for (int spot = 0; spot < 2; ++spot) {
        for (int textured = 0; textured < 2; ++textured) {
            LitVariant& lit = lit_[spot][textured];
            // For spot 1 and textured 0 the inserted text is "#define SPOT 1" and "#define
            // TEXTURED 0", each on its own line. Compiling four variants spares the fragment
            // shader those two branches.
            const std::string defines = std::string("#define SPOT ") + (spot ? "1" : "0") +
                                        "\n#define TEXTURED " + (textured ? "1" : "0") + "\n";
            ok = lit.program.Build("lit", src::kLitVertex, WithDefines(src::kLitFragment, defines).c_str()) &&
                 ok;
            // These two change from batch to batch, so their locations are kept. The other lit
            // uniforms are set once per frame and looked up by name.
            lit.locations.unlit = lit.program.Location("uUnlit");
            lit.locations.uvScale = lit.program.Location("uUvScale");
        }
    }
    ok = shadow_.Build("shadow", src::kShadowVertex, src::kShadowFragment) && ok;
    ok = sky_.Build("sky", src::kSkyVertex, src::kSkyFragment) && ok;
    ok = billboard_.Build("billboard", src::kBillboardVertex, src::kBillboardFragment) && ok;
    if (!ok) {
        Log::Error("Renderer: shaders unavailable, frames will only be cleared");
        return false;
    }
    shadowViewProjLocation_ = shadow_.Location("uLightViewProj");
    // Buffers are made only after all the shaders have built, so an Initialize that failed can be
    // called again without leaking them.
    glGenBuffers(1, &instanceBuffer_);

    glGenVertexArrays(1, &emptyVertexArray_);

    glGenVertexArrays(1, &billboardVertexArray_);
    glGenBuffers(1, &billboardVertexBuffer_);
    glGenBuffers(1, &billboardIndexBuffer_);
    glBindVertexArray(billboardVertexArray_);
    glBindBuffer(GL_ARRAY_BUFFER, billboardVertexBuffer_);
    // The vertex array remembers its index buffer, so DrawBillboards gets this one by binding the
    // vertex array alone.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, billboardIndexBuffer_);
    // 9 floats make 36 bytes per vertex, with the corner at byte 12 and the colour at byte 20.
    // DrawBillboards must write its floats in that order.
    const GLsizei stride = kBillboardFloats * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(5 * sizeof(float)));
    glBindVertexArray(0);
    ready_ = true;
    return true;
}

void Renderer::RenderScene(const Camera& camera, const Viewport& viewport,
                           const RenderEnvironment& environment, const std::vector<DrawItem>& items,
                           const std::vector<Billboard>& billboards) {
    stats_ = {};
    lightViewProj_ = Mat4(1.0f);
    // The shadow pass binds a framebuffer of its own, so the caller's target is noted first and
    // bound again before the visible passes.
    GLint target = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &target);
    const Color& clear = environment.clearColor;
    glClearColor(clear.r, clear.g, clear.b, 1.0f);
    if (!ready_) {
        glViewport(0, 0, viewport.width, viewport.height);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        return;
    }

    const ShadowSettings& shadowSettings = environment.shadows;
    bool shadows =
        shadowSettings.enabled && shadowSettings.strength > 0.0f && environment.light.intensity > 0.0f;
    if (shadows) {
        // If the map cannot be made, the frame goes on without shadows.
        shadows = DrawnMap().EnsureSize(shadowSettings.mapSize);
    } else if (!DrawnMap().IsValid()) {
        // The lit shader's shadow sampler must always see a depth texture (WebGL checks this).
        DrawnMap().EnsureSize(16);
    }
    ShadowDrawn now;
    if (shadows) {
        // Must follow EnsureSize, because the light matrix is snapped to texels of the map's
        // actual size.
        now = ShadowsOf(camera, environment);
        lightViewProj_ = now.lightViewProj;
    }
    // A frame behind, the frame is lit with the map the last one drew, if it can be.
    const bool behind = shadows && shadowsBehind_ && CanLightWith(lastShadows_, now);
    // There are two maps, 0 and 1, so `1 - drawnMap_` is the other one. The map and the matrix it
    // was drawn with must be picked together, or shadows would land in the wrong place.
    litMap_ = behind ? 1 - drawnMap_ : drawnMap_;
    litLightViewProj_ = behind ? lastShadows_.lightViewProj : lightViewProj_;

    // Only what the camera sees is drawn, and only what lies in the shadow map's box casts.
    const Mat4 viewProj = camera.ViewProjection(viewport);
    std::vector<size_t> opaque;
    std::vector<size_t> blended;
    std::vector<size_t> casters;
    for (size_t i = 0; i < items.size(); ++i) {
        const DrawItem& item = items[i];
        const Mesh* shadowMesh = ShadowMeshOf(item);
        // An alpha of 0.9995 still counts as opaque and writes depth; 0.5 goes to the blended list
        // and casts no shadow.
        const bool transparent = ItemAlpha(item) < 0.999f;
        if (item.mesh && InClipVolume(viewProj, item.world, *item.mesh))
            (transparent ? blended : opaque).push_back(i);
        else if (item.mesh)
            ++stats_.culledItems;
        // Tested apart from the camera's view, since something off screen can still throw a shadow
        // into it. The box is that of the map drawn this frame, even when the frame is lit with
        // the other one.
        if (shadows && !transparent && item.castsShadow && shadowMesh &&
            InClipVolume(lightViewProj_, item.world, *shadowMesh))
            casters.push_back(i);
    }
    // Farthest first, so nearer see-through surfaces blend over farther ones.
    std::vector<float> distance(items.size(), 0.0f);
    // Measured to the item's origin (the matrix's translation column), not to its nearest surface,
    // so large overlapping surfaces are ordered by their origins.
    for (size_t i : blended)
        distance[i] = glm::distance(Vec3(items[i].world[3]), camera.position);
    std::sort(blended.begin(), blended.end(), [&](size_t a, size_t b) { return distance[a] > distance[b]; });

    if (shadows)
        RenderShadowPass(items, casters);

    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(target));
    glViewport(0, 0, viewport.width, viewport.height);
    // glClear obeys the write masks, so both are opened first; a mask left closed would keep the
    // last frame's depth or colour.
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glDisable(GL_BLEND);
    SetLitFrameUniforms(camera, viewProj, environment, shadows);
    // Meshes without colours of their own read this constant.
    glVertexAttrib4f(static_cast<GLuint>(Mesh::kColorLocation), 1.0f, 1.0f, 1.0f, 1.0f);
    // Opaque items come first so that their depth hides sky pixels and see-through surfaces behind
    // them.
    DrawItems(items, opaque, true);
    if (environment.sky.enabled)
        DrawSky(camera, viewport, environment);
    if (!blended.empty()) {
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LESS);
        // DrawSky turns culling off, so it has to be switched on again here.
        glEnable(GL_CULL_FACE);
        currentLit_ = nullptr;  // the sky's program is current now
        glEnable(GL_BLEND);
        BlendOver();
        // See-through surfaces are tested against opaque depth but write none, so they do not cut
        // holes in each other or in the billboards drawn later.
        glDepthMask(GL_FALSE);
        DrawItems(items, blended, false);
        glDepthMask(GL_TRUE);
    }
    stats_.drawnItems = static_cast<int>(opaque.size() + blended.size());
    // Stored only after CanLightWith has compared the previous record with this frame's. With
    // shadows off a default record is kept in its place.
    lastShadows_ = now;
    if (shadows && shadowsBehind_)
        drawnMap_ = 1 - drawnMap_;  // the next frame draws into the other map and is lit with this one
    DrawBillboards(camera, viewport, environment, billboards);

    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    // DrawBatch leaves the winding as its last batch needed it, so the GL default is put back for
    // whatever draws next.
    glFrontFace(GL_CCW);
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
    glUseProgram(0);
}

// Repeating the current value does nothing, so it may be called each frame. A change forgets the
// last record, and the next frame is lit with the map it draws itself.
void Renderer::SetShadowsAFrameBehind(bool behind) {
    if (behind == shadowsBehind_)
        return;
    shadowsBehind_ = behind;
    lastShadows_ = ShadowDrawn{};
    drawnMap_ = 0;
}

Renderer::ShadowDrawn Renderer::ShadowsOf(const Camera& camera, const RenderEnvironment& environment) const {
    ShadowDrawn drawn;
    drawn.drawn = true;
    drawn.lightViewProj = ComputeLightViewProjection(camera, environment);
    drawn.lightDirection = environment.light.direction;
    // The camera's own position, not the point ahead of it, so turning on the spot does not count
    // as movement in CanLightWith.
    drawn.center = environment.shadows.followCamera ? camera.position : environment.shadows.center;
    drawn.halfExtent = environment.shadows.halfExtent;
    drawn.mapSize = environment.shadows.mapSize;
    return drawn;
}

// With a half extent of 30 the centre may move 3 units between frames. The light direction must
// match exactly, so while the sun turns each frame uses its own map. The size check covers a
// second map that has not been made at the current size yet.
bool Renderer::CanLightWith(const ShadowDrawn& earlier, const ShadowDrawn& now) const {
    // Moved by more than a tenth of the map's square (a new scene, a jump), the last map may not
    // cover what this frame shows.
    return earlier.drawn && now.drawn && earlier.lightDirection == now.lightDirection &&
           earlier.halfExtent == now.halfExtent && earlier.mapSize == now.mapSize &&
           shadowMaps_[1 - drawnMap_].Size() == shadowMaps_[drawnMap_].Size() &&
           glm::distance(earlier.center, now.center) <= 0.1f * std::max(now.halfExtent, 1.0f);
}

Mat4 Renderer::ComputeLightViewProjection(const Camera& camera, const RenderEnvironment& environment) const {
    const ShadowSettings& settings = environment.shadows;
    const Vec3 direction = SafeDirection(environment.light.direction, Vec3(0.0f, -1.0f, 0.0f));
    // The lower limit of 1 keeps the projection and the texel size from collapsing when the
    // setting is 0 or negative.
    const float extent = std::max(settings.halfExtent, 1.0f);
    Vec3 center = settings.center;
    if (settings.followCamera) {
        // Most of the visible shadowed ground lies ahead of the camera.
        Vec3 ahead = camera.Forward();
        // Only the horizontal heading counts. Looking straight down leaves no heading, and the
        // zero fallback then centres the area on the camera.
        ahead.y = 0.0f;
        ahead = SafeDirection(ahead, Vec3(0.0f));
        // With an extent of 30 the centre lies 18 units ahead, so the square still reaches 12
        // units behind the camera along that heading.
        center = camera.position + ahead * (extent * 0.6f);
    }
    const Quat rotation = LookRotation(direction, Vec3(0.0f, 1.0f, 0.0f));
    // The conjugate of a unit quaternion is its inverse, so this turns world space into the
    // light's frame.
    const Mat4 toLight = glm::mat4_cast(glm::conjugate(rotation));
    // Moving the shadow area only in whole texels stops shadow edges from crawling as the camera moves.
    const float texel = 2.0f * extent / static_cast<float>(shadowMaps_[drawnMap_].Size());
    Vec3 local = Vec3(toLight * Vec4(center, 1.0f));
    // With extent 30 and a map of 1024, a texel is 60 / 1024 = 0.0586 units, and a local x of 1.0
    // becomes 17 texels, or 0.996. Depth along the light is left alone, as it does not move texels
    // sideways.
    local.x = std::floor(local.x / texel) * texel;
    local.y = std::floor(local.y / texel) * texel;
    center = rotation * local;
    const float depthRange = extent * 4.0f;
    // Stepping back half the range puts the centre in the middle of the depth. For extent 30 the
    // range is 120, so casters up to 60 units toward the light from the centre are covered.
    const Vec3 eye = center - direction * (depthRange * 0.5f);
    const Mat4 view = toLight * glm::translate(Mat4(1.0f), -eye);
    // Depth runs from -1 to 1 here, which is the range InClipVolume tests when it picks casters.
    const Mat4 projection = glm::orthoLH_NO(-extent, extent, -extent, extent, 0.0f, depthRange);
    return projection * view;
}

// Leaves the shadow map's framebuffer bound and culling off; RenderScene sets both again before
// the visible passes.
void Renderer::RenderShadowPass(const std::vector<DrawItem>& items, const std::vector<size_t>& casters) {
    DrawnMap().BindForWriting();
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    // Both faces cast, so open meshes such as planes still throw shadows; the offset fights acne.
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(2.0f, 4.0f);
    shadow_.Use();
    glUniformMatrix4fv(shadowViewProjLocation_, 1, GL_FALSE, glm::value_ptr(lightViewProj_));
    // One draw per mesh: depth only, so neither colour nor order matters.
    std::vector<size_t> byMesh = casters;
    std::stable_sort(byMesh.begin(), byMesh.end(),
                     [&](size_t a, size_t b) { return ShadowMeshOf(items[a]) < ShadowMeshOf(items[b]); });
    // Walks runs of the same mesh: for A, A, B the first pass covers 0 to 2 with an instanced draw
    // and the second draws B alone.
    for (size_t start = 0; start < byMesh.size();) {
        const Mesh& mesh = *ShadowMeshOf(items[byMesh[start]]);
        size_t end = start + 1;
        while (end < byMesh.size() && ShadowMeshOf(items[byMesh[end]]) == &mesh)
            ++end;
        if (end - start == 1) {
            SetItemConstants(items[byMesh[start]].world, Color{1, 1, 1, 1}, 1.0f);
            mesh.Draw();
        } else {
            // The vector is a member so that its memory is reused from batch to batch. The white
            // colour just fills the layout shared with the lit pass.
            instanceData_.clear();
            for (size_t k = start; k < end; ++k)
                AppendInstance(instanceData_, items[byMesh[k]].world, Color{1, 1, 1, 1}, 1.0f);
            glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
            // Gives the buffer fresh storage, so an earlier draw still reading the old data does
            // not hold this one up.
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceData_.size() * sizeof(float)),
                         instanceData_.data(), GL_STREAM_DRAW);
            mesh.DrawInstances(static_cast<int>(end - start), instanceBuffer_);
        }
        ++stats_.shadowDrawCalls;
        start = end;
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    stats_.shadowCasters = static_cast<int>(casters.size());
}

void Renderer::DrawSky(const Camera& camera, const Viewport& viewport, const RenderEnvironment& environment) {
    const SkySettings& sky = environment.sky;
    // The sky's triangle lies on the far plane: it passes the depth test only where nothing is.
    glEnable(GL_DEPTH_TEST);
    // The cleared depth equals the far plane's, so GL_LESS would reject the sky everywhere.
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    sky_.Use();
    // Half the view's height at distance 1: a 60 degree field gives 0.577, and at 16:9 the half
    // width is 1.026. The clamp keeps the tangent finite and positive.
    const float tanHalf = std::tan(glm::radians(Clamp(camera.verticalFovDegrees, 1.0f, 179.0f)) * 0.5f);
    SetVec3(sky_.Location("uCamRight"), camera.Right());
    SetVec3(sky_.Location("uCamUp"), camera.Up());
    SetVec3(sky_.Location("uCamForward"), camera.Forward());
    glUniform2f(sky_.Location("uTanHalfFov"), tanHalf * viewport.Aspect(), tanHalf);
    SetColor3(sky_.Location("uZenith"), sky.zenithColor);
    SetColor3(sky_.Location("uHorizon"), sky.horizonColor);
    SetColor3(sky_.Location("uGround"), sky.groundColor);
    // The inverse turn takes view directions into the sky's own frame.
    const glm::mat3 worldToSky =
        glm::mat3_cast(glm::angleAxis(glm::radians(-sky.rotationDegrees), Vec3(0.0f, 1.0f, 0.0f)));
    glUniformMatrix3fv(sky_.Location("uWorldToSky"), 1, GL_FALSE, glm::value_ptr(worldToSky));
    // The light's direction points away from the sun, so it is negated to point at it.
    SetVec3(sky_.Location("uSunDir"), -SafeDirection(environment.light.direction, Vec3(0.0f, -1.0f, 0.0f)));
    SetColor3(sky_.Location("uSunColor"), sky.sunColor);
    // The size is the sun's full width, so 3 degrees becomes the cosine of 1.5 degrees.
    glUniform1f(sky_.Location("uSunCos"),
                std::cos(glm::radians(Clamp(sky.sunSizeDegrees, 0.1f, 45.0f) * 0.5f)));
    glUniform1f(sky_.Location("uSunVisible"), sky.sunVisible ? 1.0f : 0.0f);
    glUniform1f(sky_.Location("uCloudCover"), Clamp(sky.cloudCover, 0.0f, 1.0f));
    SetColor3(sky_.Location("uCloudColor"), sky.cloudColor);
    glBindVertexArray(emptyVertexArray_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    // Depth writes and GL_LESS are put back, but culling stays off.
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LESS);
}

// Skips the program switch when the variant is already current. That holds only while other code
// that changes the program also resets currentLit_, as RenderScene does after the sky.
void Renderer::UseLit(bool textured) {
    const LitVariant& lit = Lit(textured);
    if (currentLit_ == &lit)
        return;
    lit.program.Use();
    currentLit_ = &lit;
}

void Renderer::SetLitFrameUniforms(const Camera& camera, const Mat4& viewProj, const RenderEnvironment& env,
                                   bool shadows) {
    const SpotLight& spot = env.spot;
    // Decided once per frame, before the uniforms are set, so all the lit draws of a frame agree
    // on it.
    spotOn_ = spot.enabled && spot.intensity > 0.0f && spot.range > 0.0f;
    shadowMaps_[litMap_].BindDepthTexture(kShadowUnit);
    // Uniforms belong to a program, so both variants need the full set. The untextured one comes
    // last and stays in use, which is what currentLit_ records after the loop.
    for (bool textured : {true, false}) {
        Lit(textured).program.Use();
        SetLitVariantUniforms(Lit(textured), camera, viewProj, env, shadows);
    }
    currentLit_ = &Lit(false);
}

void Renderer::SetLitVariantUniforms(const LitVariant& variant, const Camera& camera, const Mat4& viewProj,
                                     const RenderEnvironment& env, bool shadows) {
    const ShaderProgram& lit = variant.program;
    glUniformMatrix4fv(lit.Location("uViewProj"), 1, GL_FALSE, glm::value_ptr(viewProj));
    const DirectionalLight& light = env.light;
    SetVec3(lit.Location("uLightDir"), SafeDirection(light.direction, Vec3(0.0f, -1.0f, 0.0f)));
    SetColor3(lit.Location("uLightColor"), light.color, std::max(light.intensity, 0.0f));
    SetColor3(lit.Location("uAmbient"), env.ambient);
    SetVec3(lit.Location("uCameraPos"), camera.position);

    const SpotLight& spot = env.spot;
    if (spotOn_) {
        // The setting is the full opening, so 40 degrees gives a half angle of 20 (cosine 0.940)
        // and an inner cone of 16 (cosine 0.961). The larger cosine is the narrower cone.
        const float halfAngle = glm::radians(Clamp(spot.angleDegrees, 1.0f, 179.0f) * 0.5f);
        SetVec3(lit.Location("uSpotPos"), spot.position);
        SetVec3(lit.Location("uSpotDir"), SafeDirection(spot.direction, Vec3(0.0f, -1.0f, 0.0f)));
        SetColor3(lit.Location("uSpotColor"), spot.color, spot.intensity);
        // The inner cone at 80% of the angle gives the spot a soft rim.
        glUniform3f(lit.Location("uSpotCone"), std::cos(halfAngle), std::cos(halfAngle * 0.8f), spot.range);
    }

    const FogSettings& fog = env.fog;
    glUniform1i(lit.Location("uFogEnabled"), fog.enabled ? 1 : 0);
    SetColor3(lit.Location("uFogColor"), fog.color);
    glUniform2f(lit.Location("uFogRange"), fog.start, fog.end);

    glUniform1i(lit.Location("uTexture"), kTextureUnit);
    glUniform1i(lit.Location("uShadowMap"), kShadowUnit);
    const float texelWorld =
        2.0f * std::max(env.shadows.halfExtent, 1.0f) / static_cast<float>(shadowMaps_[litMap_].Size());
    // Without shadows the map is still bound, and a strength of 0 takes away its effect.
    glUniform1f(lit.Location("uShadowStrength"), shadows ? Clamp(env.shadows.strength, 0.0f, 1.0f) : 0.0f);
    // One and a half texels in world units: with extent 30 and a map of 1024 that is about 0.088.
    // It grows with coarser maps, whose depth errors are larger too.
    glUniform1f(lit.Location("uShadowNormalOffset"), shadows ? texelWorld * 1.5f : 0.0f);
    glUniformMatrix4fv(lit.Location("uLightViewProj"), 1, GL_FALSE, glm::value_ptr(litLightViewProj_));
}

// `first` points at `count` neighbouring indices, at least one, whose BatchKeys are equal. Mesh,
// texture and switches are therefore taken from the first item for the whole batch.
void Renderer::DrawBatch(const std::vector<DrawItem>& items, const size_t* first, size_t count) {
    const DrawItem& lead = items[*first];
    // A scale of (-1, 1, 1) has determinant -1 and reverses the triangles on screen, so the front
    // face is reversed with it; otherwise culling would show the insides.
    const bool mirrored = glm::determinant(glm::mat3(lead.world)) < 0.0f;
    glFrontFace(mirrored ? GL_CCW : GL_CW);
    const bool textured = lead.material.texture != nullptr;
    UseLit(textured);
    glUniform1i(currentLit_->locations.unlit, lead.material.unlit ? 1 : 0);
    glUniform2f(currentLit_->locations.uvScale, lead.material.uvScale.x, lead.material.uvScale.y);
    if (textured)
        lead.material.texture->Bind(kTextureUnit);
    if (count == 1) {
        SetItemConstants(lead.world, lead.material.baseColor, ItemAlpha(lead));
        lead.mesh->Draw();
    } else {
        instanceData_.clear();
        for (size_t k = 0; k < count; ++k) {
            const DrawItem& item = items[first[k]];
            // Colour and alpha travel with each instance, which is why BatchKey leaves them out
            // and differently tinted items can share a draw.
            AppendInstance(instanceData_, item.world, item.material.baseColor, ItemAlpha(item));
        }
        glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceData_.size() * sizeof(float)),
                     instanceData_.data(), GL_STREAM_DRAW);
        lead.mesh->DrawInstances(static_cast<int>(count), instanceBuffer_);
    }
    ++stats_.drawCalls;
    // Three indices make a triangle, so 10 copies of a mesh with 36 indices add 120.
    stats_.triangles += lead.mesh->IndexCount() / 3 * static_cast<int>(count);
}

void Renderer::DrawItems(const std::vector<DrawItem>& items, const std::vector<size_t>& order, bool regroup) {
    auto keyOf = [&](size_t i) {
        const DrawItem& item = items[i];
        return BatchKey{item.mesh, item.material.texture, item.material.unlit, item.material.uvScale,
                        glm::determinant(glm::mat3(item.world)) < 0.0f};
    };
    std::vector<size_t> drawn;
    drawn.reserve(order.size());
    // The determinant is the volume scale, so a single axis scaled to 0 drops the item, while a
    // uniform scale of 0.001 gives 1e-9 and is still drawn.
    for (size_t i : order) {
        // Squashed flat: nothing to see, no valid normals.
        if (std::fabs(glm::determinant(glm::mat3(items[i].world))) >= 1e-12f)
            drawn.push_back(i);
    }
    // Opaque items may go in any order (the depth test sorts them out), so equal ones are brought
    // together; blended ones keep their far-to-near order and batch only where neighbours match.
    if (regroup)
        std::stable_sort(drawn.begin(), drawn.end(), [&](size_t a, size_t b) { return keyOf(a) < keyOf(b); });
    // Items A, B, A take two draws once regrouped but three in the blended order, where only
    // direct neighbours can be joined.
    for (size_t start = 0; start < drawn.size();) {
        const BatchKey key = keyOf(drawn[start]);
        size_t end = start + 1;
        while (end < drawn.size() && keyOf(drawn[end]) == key)
            ++end;
        DrawBatch(items, &drawn[start], end - start);
        start = end;
    }
}

// Builds the quads in world space on the CPU and draws them from one buffer in at most two calls:
// the blended ones first, then the additive ones. It runs after all meshes, so their depth already
// hides sprites behind them.
void Renderer::DrawBillboards(const Camera& camera, const Viewport& viewport, const RenderEnvironment& env,
                              const std::vector<Billboard>& billboards) {
    if (billboards.empty())
        return;
    // Blended sprites go far to near; additive ones look the same in any order, so they go last.
    std::vector<size_t> order(billboards.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::vector<float> distance(billboards.size());
    for (size_t i = 0; i < billboards.size(); ++i) {
        distance[i] = glm::distance(billboards[i].position, camera.position);
    }
    // The indices are sorted, not the caller's list. Blended ones come first, which lets one count
    // split the buffer into the two draws below.
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        if (billboards[a].additive != billboards[b].additive)
            return !billboards[a].additive;
        return distance[a] > distance[b];
    });

    const Vec3 right = camera.Right();
    const Vec3 up = camera.Up();
    billboardVertices_.clear();
    billboardVertices_.reserve(billboards.size() * 4 * kBillboardFloats);
    size_t blendedCount = 0;
    for (size_t i : order) {
        const Billboard& b = billboards[i];
        if (!b.additive)
            ++blendedCount;
        const float half = std::max(b.size, 0.0f) * 0.5f;
        Vec3 axisA = right * half;  // along the corner's x
        Vec3 axisB = up * half;     // along the corner's y
        const float stretchLength = glm::length(b.stretch);
        // Shorter stretches keep the square, camera-facing axes, since dividing by so small a
        // length would give no dependable direction.
        if (stretchLength > 1e-5f) {
            // Keep the long side on the stretch vector and turn the flat side toward the camera.
            const Vec3 toCamera = SafeDirection(camera.position - b.position, -camera.Forward());
            Vec3 side = glm::cross(b.stretch / stretchLength, toCamera);
            // Looking along the stretch makes the cross product vanish, so the camera's right is
            // used in place of a direction that cannot be normalised.
            side = glm::length(side) > 1e-5f ? glm::normalize(side) : right;
            axisA = side * half;
            // Corners run from -1 to 1, so half the vector on each side spans the whole stretch,
            // centred on the billboard's position. Its size then sets just the width.
            axisB = b.stretch * 0.5f;
        }
        const float corners[4][2] = {{-1.0f, -1.0f}, {1.0f, -1.0f}, {1.0f, 1.0f}, {-1.0f, 1.0f}};
        for (const auto& corner : corners) {
            const Vec3 p = b.position + axisA * corner[0] + axisB * corner[1];
            billboardVertices_.insert(billboardVertices_.end(),
                                      {p.x, p.y, p.z, corner[0], corner[1], b.color.r, b.color.g, b.color.b,
                                       Clamp(b.color.a, 0.0f, 1.0f)});
        }
    }

    const size_t neededIndices = billboards.size() * 6;
    // Bound before any index upload, because the element buffer binding belongs to the vertex
    // array that is current.
    glBindVertexArray(billboardVertexArray_);
    if (neededIndices > billboardIndexCapacity_) {
        // Grows to twice the need so that a slowly rising count does not upload on each frame: 300
        // billboards make room for 600, and fewer than 128 still get 256.
        const size_t quads = std::max<size_t>(billboards.size() * 2, 256);
        std::vector<std::uint32_t> indices;
        indices.reserve(quads * 6);
        for (std::uint32_t q = 0; q < quads; ++q) {
            const std::uint32_t v = q * 4;
            // Two triangles per quad in the corner order used above; quad 1 gives 4, 5, 6 and 4,
            // 6, 7. The pattern does not depend on the billboards, so it is kept until more quads
            // are needed.
            indices.insert(indices.end(), {v, v + 1, v + 2, v, v + 2, v + 3});
        }
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)),
                     indices.data(), GL_STATIC_DRAW);
        billboardIndexCapacity_ = indices.size();
    }
    // Unlike the index buffer, this binding is not part of the vertex array, so it is set here
    // before the upload.
    glBindBuffer(GL_ARRAY_BUFFER, billboardVertexBuffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(billboardVertices_.size() * sizeof(float)),
                 billboardVertices_.data(), GL_DYNAMIC_DRAW);

    billboard_.Use();
    glUniformMatrix4fv(billboard_.Location("uViewProj"), 1, GL_FALSE,
                       glm::value_ptr(camera.ViewProjection(viewport)));
    SetVec3(billboard_.Location("uCameraPos"), camera.position);
    glUniform1i(billboard_.Location("uFogEnabled"), env.fog.enabled ? 1 : 0);
    glUniform2f(billboard_.Location("uFogRange"), env.fog.start, env.fog.end);
    SetColor3(billboard_.Location("uFogColor"), env.fog.color);
    glEnable(GL_DEPTH_TEST);
    // Sprites are hidden by nearer meshes but leave no depth, so they do not clip one another.
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    const int additiveLocation = billboard_.Location("uAdditive");
    if (blendedCount > 0) {
        BlendOver();
        glUniform1i(additiveLocation, 0);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(blendedCount * 6), GL_UNSIGNED_INT, nullptr);
    }
    const size_t additiveCount = billboards.size() - blendedCount;
    if (additiveCount > 0) {
        BlendAdd();
        glUniform1i(additiveLocation, 1);
        // The last argument is a byte offset into the index buffer: after 10 blended quads, 60
        // indices of 4 bytes put the additive ones at byte 240.
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(additiveCount * 6), GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(blendedCount * 6 * sizeof(std::uint32_t)));
    }
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    stats_.billboards = static_cast<int>(billboards.size());
}

}  // namespace engine
