/*
 * Encodes an image as a four-channel PNG through stb_image_write, turning failures into a log line
 * and a false result.
 */
#include "engine/render/PngWriter.h"

#include <stb_image_write.h>

#include "engine/core/Log.h"

namespace engine {

bool PngWriter::Write(const std::string& path, const Image& image) {
    if (image.Empty()) {
        Log::Error("PngWriter: nothing to write to '" + path + "' (empty image)");
        return false;
    }
    // The last argument is the row stride in bytes: width 100 gives 400.
    const int ok = stbi_write_png(path.c_str(), image.Width(), image.Height(), 4, image.Data().data(),
                                  image.Width() * 4);
    if (!ok) {
        Log::Error("PngWriter: cannot write '" + path + "'");
        return false;
    }
    return true;
}

}  // namespace engine
