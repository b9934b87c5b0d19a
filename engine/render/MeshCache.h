#pragma once

#include <map>
#include <memory>
#include <tuple>

#include "engine/render/Mesh.h"
#include "engine/render/MeshDesc.h"
#include "engine/render/ModelMesh.h"

namespace engine {

// Builds each procedural mesh once and hands out the same GPU mesh for equal descriptions, so the
// scene side can ask for "a 1x1x1 box" every frame without cost.
class MeshCache {
public:
    // Never null while a GL context is current: a mesh that fails to upload is replaced by a unit box.
    const Mesh* Get(const MeshDesc& desc);
    // A model's parts as one mesh (ModelMesh::Build), for a `model` that stays where it is for as
    // long as the cache does (its address is the key); null when nothing of it is left to draw.
    const Mesh* Get(const ModelMeshDesc* model, int halvings, bool castersOnly);
    size_t Size() const { return meshes_.size() + models_.size(); }
    void Clear() {
        models_.clear();
        meshes_.clear();
    }

private:
    std::map<MeshDesc, std::unique_ptr<Mesh>> meshes_;
    std::map<std::tuple<const ModelMeshDesc*, int, bool>, std::unique_ptr<Mesh>> models_;
};

}  // namespace engine
