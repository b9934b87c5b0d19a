/*
 * Turns vertex and index lists in memory into GL buffers and draws them, once or as many copies in
 * one call. Create checks the data, fills the buffers and records their layout in a vertex array,
 * so the draw methods need only bind that array. Position, normal and texture coordinate share one
 * interleaved buffer, colours have a second, and per-instance data comes from a buffer the caller
 * passes to the instanced draw.
 */
#include "engine/render/Mesh.h"

#include <cstddef>

#include "engine/core/Log.h"
#include "engine/render/GlHeaders.h"

namespace engine {

std::unique_ptr<Mesh> Mesh::Create(const MeshData& data) {
    // Colours are either absent or one per vertex, since a shorter list would be read past its
    // end. Seven indices are refused: 7 % 3 leaves 1, which is no whole triangle.
    if (data.vertices.empty() || data.indices.empty() || data.indices.size() % 3 != 0 ||
        !(data.colors.empty() || data.colors.size() == data.vertices.size())) {
        Log::Error("Mesh: cannot upload empty or incomplete geometry");
        return nullptr;
    }
    // Both checks run before any GL object is made, so a refusal leaves nothing to free.
    for (std::uint32_t index : data.indices) {
        if (index >= data.vertices.size()) {
            Log::Error("Mesh: index out of range, geometry not uploaded");
            return nullptr;
        }
    }
    std::unique_ptr<Mesh> mesh(new Mesh());
    mesh->indexCount_ = static_cast<int>(data.indices.size());
    mesh->vertexCount_ = static_cast<int>(data.vertices.size());
    // Starts from a real vertex, not from zero, which would pull the origin into the bounds: x
    // positions 2 to 5 give 2 and 5, not 0 and 5.
    mesh->boundsMin_ = mesh->boundsMax_ = data.vertices[0].position;
    for (const Vertex& v : data.vertices) {
        mesh->boundsMin_ = glm::min(mesh->boundsMin_, v.position);
        mesh->boundsMax_ = glm::max(mesh->boundsMax_, v.position);
    }

    glGenVertexArrays(1, &mesh->vertexArray_);
    glBindVertexArray(mesh->vertexArray_);
    glGenBuffers(1, &mesh->vertexBuffer_);
    glBindBuffer(GL_ARRAY_BUFFER, mesh->vertexBuffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(Vertex)),
                 data.vertices.data(), GL_STATIC_DRAW);
    glGenBuffers(1, &mesh->indexBuffer_);
    // The vertex array remembers this binding, so it must be bound here, and the draws find their
    // indices without binding them.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh->indexBuffer_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(data.indices.size() * sizeof(std::uint32_t)), data.indices.data(),
                 GL_STATIC_DRAW);

    // Attribute locations match the layout() qualifiers in the renderer's shaders.
    const GLsizei stride = sizeof(Vertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(Vertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, uv)));
    if (!data.colors.empty()) {
        glGenBuffers(1, &mesh->colorBuffer_);
        // An attribute keeps the buffer bound when its pointer was set, so attributes 0 to 2 stay
        // on the vertex buffer.
        glBindBuffer(GL_ARRAY_BUFFER, mesh->colorBuffer_);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.colors.size() * sizeof(Color)),
                     data.colors.data(), GL_STATIC_DRAW);
        glEnableVertexAttribArray(kColorLocation);
        glVertexAttribPointer(kColorLocation, 4, GL_FLOAT, GL_FALSE, sizeof(Color), nullptr);
    }
    glBindVertexArray(0);
    return mesh;
}

Mesh::~Mesh() {
    if (indexBuffer_)
        glDeleteBuffers(1, &indexBuffer_);
    if (vertexBuffer_)
        glDeleteBuffers(1, &vertexBuffer_);
    if (colorBuffer_)
        glDeleteBuffers(1, &colorBuffer_);
    if (vertexArray_)
        glDeleteVertexArrays(1, &vertexArray_);
}

void Mesh::Draw() const {
    glBindVertexArray(vertexArray_);
    glDrawElements(GL_TRIANGLES, indexCount_, GL_UNSIGNED_INT, nullptr);
    glBindVertexArray(0);
}

void Mesh::DrawInstances(int instances, unsigned instanceBuffer) const {
    glBindVertexArray(vertexArray_);
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    // 20 floats make 80 bytes per instance: the matrix columns start at bytes 0, 16, 32 and 48,
    // the colour at 64.
    const GLsizei stride = kInstanceFloats * sizeof(float);
    for (int i = 0; i < 5; ++i) {
        const GLuint location = static_cast<GLuint>(kInstanceLocation + i);
        glEnableVertexAttribArray(location);
        glVertexAttribPointer(location, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(i * 4 * sizeof(float)));
        // Steps once per instance instead of once per vertex.
        glVertexAttribDivisor(location, 1);
    }
    glDrawElementsInstanced(GL_TRIANGLES, indexCount_, GL_UNSIGNED_INT, nullptr, instances);
    // Single draws take these attributes as constants again.
    for (int i = 0; i < 5; ++i)
        glDisableVertexAttribArray(static_cast<GLuint>(kInstanceLocation + i));
    glBindVertexArray(0);
}

}  // namespace engine
