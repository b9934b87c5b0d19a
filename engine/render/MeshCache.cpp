/*
 * Looks up a mesh by its description and, on a miss, generates, uploads and stores it.
 */
#include "engine/render/MeshCache.h"

#include "engine/render/MeshGenerator.h"

namespace engine {

const Mesh* MeshCache::Get(const MeshDesc& desc) {
    auto found = meshes_.find(desc);
    if (found != meshes_.end())
        return found->second.get();
    std::unique_ptr<Mesh> mesh = Mesh::Create(MeshGenerator::Generate(desc));
    if (!mesh)
        mesh = Mesh::Create(MeshGenerator::Box(Vec3(1.0f)));
    // Taken before the move below leaves mesh empty.
    const Mesh* result = mesh.get();
    meshes_.emplace(desc, std::move(mesh));
    return result;
}

}  // namespace engine
