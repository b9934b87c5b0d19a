#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/SoundClip.h"

namespace engine {

// Loads each sound file once and hands out the same clip for every later request of that path.
class SoundClipCache {
public:
    explicit SoundClipCache(AudioDevice& device) : device_(device) {}
    SoundClipCache(const SoundClipCache&) = delete;
    SoundClipCache& operator=(const SoundClipCache&) = delete;

    // Never null. A file that fails to load is kept as an empty clip, so its error is logged once
    // rather than on every request.
    std::shared_ptr<const SoundClip> Get(const std::string& path);
    bool Contains(const std::string& path) const { return clips_.count(path) != 0; }
    std::size_t Size() const { return clips_.size(); }
    // Drops every clip; sources keep the clips they hold until they let go of them.
    void Clear() { clips_.clear(); }

private:
    AudioDevice& device_;
    std::unordered_map<std::string, std::shared_ptr<const SoundClip>> clips_;
};

}  // namespace engine
