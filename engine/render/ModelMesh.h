#pragma once

#include <vector>

#include "engine/core/Math.h"
#include "engine/render/MeshData.h"
#include "engine/render/MeshDesc.h"

namespace engine {

// The parts of one model, as they are put together into a single mesh: each part's shape, its
// placement in the model and its colour.
struct ModelMeshDesc {
    struct Part {
        MeshDesc mesh;
        Mat4 local{1.0f};
        Color color;
        bool castsShadow = true;
    };
    std::vector<Part> parts;

    bool operator<(const ModelMeshDesc& other) const;
};

// Builds a model's parts as one mesh, so that a glider is one draw, not forty: every part's
// triangles placed by its matrix, with its colour on its vertices, and without the triangles that
// lie inside another of the model's closed convex parts (MeshTrim), which nobody can see.
class ModelMesh {
public:
    // Each round part `halvings` times coarser (MeshDetail::Halved). `castersOnly`: the parts that
    // cast a shadow, hidden only inside each other, for the shadow map.
    static MeshData Build(const ModelMeshDesc& desc, int halvings, bool castersOnly);
};

}  // namespace engine
