#pragma once

#include <map>
#include <memory>

#include "engine/render/Mesh.h"
#include "engine/render/MeshDesc.h"

namespace engine {

// Builds each procedural mesh once and hands out the same GPU mesh for equal descriptions, so the
// scene side can ask for "a 1x1x1 box" every frame without cost.
class MeshCache {
public:
    // Never null while a GL context is current: a mesh that fails to upload is replaced by a unit box.
    const Mesh* Get(const MeshDesc& desc);
    size_t Size() const { return meshes_.size(); }
    void Clear() { meshes_.clear(); }

private:
    std::map<MeshDesc, std::unique_ptr<Mesh>> meshes_;
};

}  // namespace engine
