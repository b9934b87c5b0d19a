/*
 * Loads a picture's texture on first request and hands out the same one afterwards, with a checker
 * standing in for a missing file.
 */
#include "PictureCache.h"

#include "engine/core/Log.h"
#include "engine/core/Resources.h"

namespace engine {

PictureCache::Entry PictureCache::Load(const std::string& resourcePath, bool tiled, bool logMissing) {
    Entry entry;
    const std::string file = Resources::FindFile(resourcePath, ".png");
    if (file.empty()) {
        if (logMissing)
            Log::Error("No picture at " + resourcePath + "; drawing a checker instead");
        entry.texture = Texture::CreateFallback();
        entry.missing = true;
        entry.filesVersion = Resources::FilesVersion();
        return entry;
    }
    TextureOptions options;
    options.repeat = tiled;
    entry.texture = Texture::LoadFromFile(file, options);
    return entry;
}

const Texture* PictureCache::Get(const std::string& resourcePath, bool tiled) {
    if (resourcePath.empty())
        return nullptr;
    // A picture wanted both tiled and clamped takes two entries, as repeating is set when its
    // texture is loaded.
    const auto key = std::make_pair(resourcePath, tiled);
    auto it = textures_.find(key);
    if (it == textures_.end())
        it = textures_.emplace(key, Load(resourcePath, tiled, true)).first;
    else if (it->second.missing && it->second.filesVersion != Resources::FilesVersion())
        it->second = Load(resourcePath, tiled, false);  // logged the first time
    return it->second.texture.get();
}

}  // namespace engine
