/*
 * Collects interface quads and glyphs as vertices on the CPU and hands them to OpenGL in batches
 * that share one texture. Initialize builds the shader, a white texture and a fixed index buffer;
 * Begin then opens a frame and End closes it. Rectangles, pictures and text all pass through
 * UseBatch, which decides whether the pending vertices must be drawn first, and then AddQuad,
 * which places the corners. Flush does the actual draw, so quads appear in the order they were
 * submitted, later ones over earlier ones.
 */
#include "engine/render/ScreenCanvas.h"

#include <cmath>
#include <cstdint>

#include "engine/core/Log.h"
#include "engine/render/GlHeaders.h"
#include "engine/render/ShaderSources.h"

namespace engine {
namespace {

constexpr int kFloatsPerVertex = 8;  // position xy, uv, colour rgba
// Four vertices per quad give 16384 vertices, so the highest index is 16383, well inside the
// 16-bit range.
constexpr int kMaxQuads = 4096;      // keeps 16-bit indices valid

}  // namespace

ScreenCanvas::ScreenCanvas() = default;

ScreenCanvas::~ScreenCanvas() {
    if (indexBuffer_)
        glDeleteBuffers(1, &indexBuffer_);
    if (vertexBuffer_)
        glDeleteBuffers(1, &vertexBuffer_);
    if (vertexArray_)
        glDeleteVertexArrays(1, &vertexArray_);
}

bool ScreenCanvas::Initialize() {
    if (ready_)
        return true;
    // On failure ready_ stays false and no buffer has been created, so Begin leaves drawing off
    // and a later call tries again.
    if (!program_.Build("screen", shader_sources::kScreenVertex, shader_sources::kScreenFragment)) {
        Log::Error("ScreenCanvas: shader unavailable, the interface will not be drawn");
        return false;
    }
    screenSizeLocation_ = program_.Location("uScreenSize");
    white_ = Texture::CreateSolid(Rgba8{255, 255, 255, 255});

    // The indices never change: quad q uses vertices 4q to 4q+3 as two triangles, so quad 1 gives
    // 4, 5, 6 and 4, 6, 7.
    std::vector<std::uint16_t> indices;
    indices.reserve(kMaxQuads * 6);
    for (int q = 0; q < kMaxQuads; ++q) {
        const auto v = static_cast<std::uint16_t>(q * 4);
        indices.insert(indices.end(),
                       {v, static_cast<std::uint16_t>(v + 1), static_cast<std::uint16_t>(v + 2), v,
                        static_cast<std::uint16_t>(v + 2), static_cast<std::uint16_t>(v + 3)});
    }
    glGenVertexArrays(1, &vertexArray_);
    glGenBuffers(1, &vertexBuffer_);
    glGenBuffers(1, &indexBuffer_);
    glBindVertexArray(vertexArray_);
    // The vertex array records this binding, so it must be bound first; Flush then gets the
    // indices back by binding the vertex array alone.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint16_t)),
                 indices.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    const GLsizei stride = kFloatsPerVertex * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(2 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(4 * sizeof(float)));
    glBindVertexArray(0);
    vertices_.reserve(kMaxQuads * 4 * kFloatsPerVertex);
    ready_ = true;
    return true;
}

void ScreenCanvas::Begin(const Viewport& viewport, const Vec2& origin) {
    viewport_ = viewport;
    origin_ = origin;
    vertices_.clear();
    batch_ = Batch{};
    drawing_ = ready_;
    SetTurn(0.0f, Vec2(0.0f));
}

// The sine and cosine are worked out once here and reused for each corner. Quads already collected
// keep their positions, so a new turn needs no flush.
void ScreenCanvas::SetTurn(float degrees, const Vec2& shift) {
    turned_ = degrees != 0.0f || shift != Vec2(0.0f);
    const float radians = degrees * 3.14159265358979f / 180.0f;
    turnCos_ = std::cos(radians);
    turnSin_ = std::sin(radians);
    turnShift_ = shift;
}

// Must run before each AddQuad. The flush comes before batch_ changes because Flush picks its
// texture from batch_; the second check keeps the vertices within what the index buffer covers.
void ScreenCanvas::UseBatch(const Batch& batch) {
    if (batch != batch_) {
        Flush();
        batch_ = batch;
    }
    if (vertices_.size() >= static_cast<size_t>(kMaxQuads) * 4 * kFloatsPerVertex)
        Flush();
}

// Turns, then shifts, then subtracts the origin. With 90 degrees, shift (5, 0) and origin (5, 0),
// the corner (10, 0) becomes (0, 10), then (5, 10), then (0, 10).
void ScreenCanvas::AddQuad(float x0, float y0, float x1, float y1, Vec2 uv0, Vec2 uv1, const Color& color) {
    float corners[4][4] = {
        {x0, y0, uv0.x, uv0.y}, {x1, y0, uv1.x, uv0.y}, {x1, y1, uv1.x, uv1.y}, {x0, y1, uv0.x, uv1.y}};
    for (auto& c : corners) {
        if (turned_) {
            const float x = c[0], y = c[1];
            c[0] = turnCos_ * x - turnSin_ * y + turnShift_.x;
            c[1] = turnSin_ * x + turnCos_ * y + turnShift_.y;
        }
        c[0] -= origin_.x;
        c[1] -= origin_.y;
        vertices_.insert(vertices_.end(), {c[0], c[1], c[2], c[3], color.r, color.g, color.b, color.a});
    }
}

void ScreenCanvas::DrawQuad(const ScreenQuad& quad) {
    if (!drawing_)
        return;
    const float fill = Clamp(quad.fillFraction, 0.0f, 1.0f);
    // A see-through quad (a hit area with no picture) changes no pixel.
    if (fill <= 0.0f || quad.width <= 0.0f || quad.height <= 0.0f || !(quad.color.a > 0.0f))
        return;
    UseBatch(Batch{quad.texture, nullptr});
    // The texture range shrinks with the width, so a gauge is cropped rather than squeezed: u from
    // 0.2 to 0.6 at half fill ends at 0.4.
    const float uvRight = quad.uvMin.x + (quad.uvMax.x - quad.uvMin.x) * fill;
    AddQuad(quad.x, quad.y, quad.x + quad.width * fill, quad.y + quad.height, quad.uvMin,
            Vec2(uvRight, quad.uvMax.y), quad.color);
}

void ScreenCanvas::DrawRect(float x, float y, float width, float height, const Color& color) {
    ScreenQuad quad;
    quad.x = x;
    quad.y = y;
    quad.width = width;
    quad.height = height;
    quad.color = color;
    DrawQuad(quad);
}

void ScreenCanvas::DrawText(Font& font, std::string_view utf8, float x, float y, float size,
                            const Color& color, TextAlign align) {
    if (!drawing_ || utf8.empty() || !(color.a > 0.0f))
        return;
    glyphScratch_.clear();
    font.Layout(utf8, size, align, &glyphScratch_);
    // Snap the origin to whole pixels so glyph texels map 1:1 onto screen pixels.
    const float ox = std::round(x);
    const float oy = std::round(y);
    // UseBatch is asked for every glyph because a long text can fill the buffer midway.
    for (const GlyphQuad& g : glyphScratch_) {
        UseBatch(Batch{nullptr, &font});
        AddQuad(ox + g.min.x, oy + g.min.y, ox + g.max.x, oy + g.max.y, g.uvMin, g.uvMax, color);
    }
}

void ScreenCanvas::Flush() {
    if (vertices_.empty())
        return;
    // The handle is read only now, so a texture or font must outlive the flush of its batch, at
    // the latest End. With neither, white leaves the tint unchanged.
    const unsigned texture = batch_.font      ? batch_.font->AtlasTexture()
                             : batch_.texture ? batch_.texture->Handle()
                                              : white_->Handle();
    glViewport(0, 0, viewport_.width, viewport_.height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    // For a see-through target alpha accumulates as a + d(1 - a): two layers of 0.5 give 0.75.
    // Otherwise the factors zero and one keep the target's alpha.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, seeThrough_ ? GL_ONE : GL_ZERO,
                        seeThrough_ ? GL_ONE_MINUS_SRC_ALPHA : GL_ONE);
    program_.Use();
    glUniform2f(screenSizeLocation_, static_cast<float>(viewport_.width),
                static_cast<float>(viewport_.height));
    glUniform1i(program_.Location("uTexture"), 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture);
    glBindVertexArray(vertexArray_);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(float)), vertices_.data(),
                 GL_DYNAMIC_DRAW);
    const auto quads = static_cast<GLsizei>(vertices_.size() / (4 * kFloatsPerVertex));
    glDrawElements(GL_TRIANGLES, quads * 6, GL_UNSIGNED_SHORT, nullptr);
    glBindVertexArray(0);
    vertices_.clear();
}

// Depth writes are turned back on because a masked depth buffer would also ignore glClear. Depth
// testing and face culling stay off.
void ScreenCanvas::End() {
    if (!drawing_)
        return;
    Flush();
    drawing_ = false;
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glUseProgram(0);
}

}  // namespace engine
