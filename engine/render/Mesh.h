#pragma once

#include <memory>

#include "engine/render/MeshData.h"

namespace engine {

// Geometry uploaded to the GPU (vertex array + buffers). Needs a current GL context to create, draw and
// destroy; it is not copyable because it owns GL objects.
class Mesh {
public:
    // Returns null, with an error log line, for empty geometry or out-of-range indices.
    static std::unique_ptr<Mesh> Create(const MeshData& data);
    ~Mesh();
    Mesh(const Mesh&) = delete;
    Mesh& operator=(const Mesh&) = delete;

    void Draw() const;
    // Draws `instances` copies, each with its world matrix (four columns) and colour from
    // `instanceBuffer`: kInstanceFloats floats per instance at attribute locations
    // kInstanceLocation to kInstanceLocation + 4.
    void DrawInstances(int instances, unsigned instanceBuffer) const;
    static constexpr int kInstanceLocation = 3;
    static constexpr int kInstanceFloats = 20;
    // The vertices' own colours, when the mesh has them; otherwise the renderer keeps this
    // attribute's constant white.
    static constexpr int kColorLocation = 8;
    int IndexCount() const { return indexCount_; }
    int VertexCount() const { return vertexCount_; }
    const Vec3& BoundsMin() const { return boundsMin_; }
    const Vec3& BoundsMax() const { return boundsMax_; }

private:
    Mesh() = default;

    unsigned vertexArray_ = 0;
    unsigned vertexBuffer_ = 0;
    unsigned indexBuffer_ = 0;
    unsigned colorBuffer_ = 0;
    int indexCount_ = 0;
    int vertexCount_ = 0;
    Vec3 boundsMin_{0.0f};
    Vec3 boundsMax_{0.0f};
};

}  // namespace engine
