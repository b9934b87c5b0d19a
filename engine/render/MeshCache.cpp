/*
 * Looks a mesh up by its key and builds it on a miss, with one map for descriptions and one for
 * models. The maps own the meshes, so returned pointers die with Clear.
 */
#include "engine/render/MeshCache.h"

#include "engine/render/MeshGenerator.h"

namespace engine {

const Mesh* MeshCache::Get(const MeshDesc& desc) {
    auto found = meshes_.find(desc);
    if (found != meshes_.end())
        return found->second.get();
    std::unique_ptr<Mesh> mesh = Mesh::Create(MeshGenerator::Generate(desc));
    // The box is stored under the failed description, so later asks neither rebuild nor log again.
    if (!mesh)
        mesh = Mesh::Create(MeshGenerator::Box(Vec3(1.0f)));
    const Mesh* result = mesh.get();
    meshes_.emplace(desc, std::move(mesh));
    return result;
}

const Mesh* MeshCache::Get(const ModelMeshDesc* model, int halvings, bool castersOnly) {
    if (!model)
        return nullptr;
    const auto key = std::make_tuple(model, halvings, castersOnly);
    auto found = models_.find(key);
    if (found != models_.end())
        return found->second.get();
    const MeshData data = ModelMesh::Build(*model, halvings, castersOnly);
    // Null is cached too, so an empty model is built only once.
    std::unique_ptr<Mesh> mesh = data.indices.empty() ? nullptr : Mesh::Create(data);
    const Mesh* result = mesh.get();
    models_.emplace(key, std::move(mesh));
    return result;
}

}  // namespace engine
