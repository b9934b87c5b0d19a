/*
 * Finds textures by path and tiling, loading each on its first request and owning it until Clear.
 */
#include "PictureCache.h"

#include "engine/core/Log.h"
#include "engine/core/Resources.h"

namespace engine {

const Texture* PictureCache::Get(const std::string& resourcePath, bool tiled) {
    if (resourcePath.empty())
        return nullptr;
    // Tiling is part of the key, so a picture asked for both ways is held as two textures.
    const auto key = std::make_pair(resourcePath, tiled);
    auto it = textures_.find(key);
    if (it != textures_.end())
        return it->second.get();
    std::unique_ptr<Texture> texture;
    const std::string file = Resources::FindFile(resourcePath, ".png");
    if (file.empty()) {
        Log::Error("No picture at " + resourcePath + "; drawing a checker instead");
        texture = Texture::CreateFallback();
    } else {
        TextureOptions options;
        options.repeat = tiled;
        texture = Texture::LoadFromFile(file, options);
    }
    const Texture* raw = texture.get();
    // The checker is stored too, which stops later requests searching and logging again.
    textures_[key] = std::move(texture);
    return raw;
}

}  // namespace engine
