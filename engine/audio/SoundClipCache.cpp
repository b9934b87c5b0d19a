/*
 * Looks a path up by its exact spelling and, on a miss, loads and stores the clip before returning
 * it.
 */
#include "engine/audio/SoundClipCache.h"

namespace engine {

std::shared_ptr<const SoundClip> SoundClipCache::Get(const std::string& path) {
    auto found = clips_.find(path);
    if (found != clips_.end())
        return found->second;
    auto clip = std::make_shared<const SoundClip>(device_, path);
    clips_.emplace(path, clip);
    return clip;
}

}  // namespace engine
