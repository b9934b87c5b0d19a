#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/render/Texture.h"

namespace engine {

// GL textures of pictures by resource path ("Icon/Player_3" is resources/Icon/Player_3.png), each
// loaded once. A missing or broken picture becomes the checker, with one log line. Needs a current
// GL context.
class PictureCache {
public:
    // Null for an empty path. `tiled` pictures repeat (ground textures); the others clamp at their
    // edges, so interface pictures never bleed in from the far side.
    const Texture* Get(const std::string& resourcePath, bool tiled);
    size_t Size() const { return textures_.size(); }
    void Clear() { textures_.clear(); }

private:
    std::map<std::pair<std::string, bool>, std::unique_ptr<Texture>> textures_;
};

}  // namespace engine
