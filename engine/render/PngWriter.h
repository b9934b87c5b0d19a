#pragma once

#include <string>

#include "engine/render/Image.h"

namespace engine {

// Saves frames as PNG files (screenshots, test artefacts).
class PngWriter {
public:
    // Returns false, with an error log line, if the image is empty or the file cannot be written.
    static bool Write(const std::string& path, const Image& image);
};

}  // namespace engine
