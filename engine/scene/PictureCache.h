#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/render/Texture.h"

namespace engine {

// GL textures of pictures by resource path ("Icon/Player_3" is resources/Icon/Player_3.png), each
// loaded once. A missing or broken picture becomes the checker, with one log line; a missing one is
// looked for again once more files have arrived (the web page's background pack), so a picture
// drawn before its pack came is not a checker for the rest of the visit. Needs a current GL context.
class PictureCache {
public:
    // Null for an empty path. `tiled` pictures repeat (ground textures); the others clamp at their
    // edges, so interface pictures never bleed in from the far side.
    const Texture* Get(const std::string& resourcePath, bool tiled);
    size_t Size() const { return textures_.size(); }
    void Clear() { textures_.clear(); }

private:
    struct Entry {
        std::unique_ptr<Texture> texture;
        bool missing = false;
        unsigned filesVersion = 0;  // Resources::FilesVersion() when it was found missing
    };
    // The picture's texture, or the checker when it has no file.
    static Entry Load(const std::string& resourcePath, bool tiled, bool logMissing);

    std::map<std::pair<std::string, bool>, Entry> textures_;
};

}  // namespace engine
