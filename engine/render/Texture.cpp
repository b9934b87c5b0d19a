/*
 * Creates GL textures from files, images, single colours or no pixels at all, and deletes them
 * with their owner. Pictures have their top row first, so LoadFromFile and FromImage turn them
 * over with FlipRows before Upload, where every path ends. The checker and solid colours go
 * through FromImage. Creation, binding and destruction need the GL context to be current.
 */
#include "engine/render/Texture.h"

#include <stb_image.h>

#include <cstring>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/GlHeaders.h"

namespace engine {
namespace {

constexpr int kFallbackSize = 8;

// Expects four bytes per pixel and no padding between rows. With a height of 3, row 0 moves to row
// 2 and row 1 stays in place.
std::vector<std::uint8_t> FlipRows(const std::uint8_t* pixels, int width, int height) {
    const size_t stride = static_cast<size_t>(width) * 4;
    std::vector<std::uint8_t> flipped(stride * height);
    for (int y = 0; y < height; ++y) {
        std::memcpy(flipped.data() + static_cast<size_t>(height - 1 - y) * stride,
                    pixels + static_cast<size_t>(y) * stride, stride);
    }
    return flipped;
}

}  // namespace

// Null rows reserve storage without filling it, which CreateEmpty uses. The active unit's 2D
// binding is 0 afterwards.
std::unique_ptr<Texture> Texture::Upload(int width, int height, const std::uint8_t* rows,
                                         const TextureOptions& options) {
    std::unique_ptr<Texture> texture(new Texture());
    texture->width_ = width;
    texture->height_ = height;
    glGenTextures(1, &texture->handle_);
    glBindTexture(GL_TEXTURE_2D, texture->handle_);
    // This is context state, so it stays at 1 for later uploads as well.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rows);
    const bool mipmaps = options.smooth && options.mipmaps;
    if (mipmaps)
        glGenerateMipmap(GL_TEXTURE_2D);
    // A mipmap filter on a texture without its smaller levels would make it incomplete and sample
    // as black, so the filter follows whether they were generated. GL's default filter expects
    // them, which is why it is set in each case.
    const GLint minFilter = options.smooth ? (mipmaps ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR) : GL_NEAREST;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minFilter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, options.smooth ? GL_LINEAR : GL_NEAREST);
    const GLint wrap = options.repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    glBindTexture(GL_TEXTURE_2D, 0);
    return texture;
}

std::unique_ptr<Texture> Texture::CreateEmpty(int width, int height) {
    TextureOptions options;
    options.repeat = false;
    options.mipmaps = false;
    return Upload(width, height, nullptr, options);
}

std::unique_ptr<Texture> Texture::LoadFromFile(const std::string& path, const TextureOptions& options) {
    int width = 0;
    int height = 0;
    int channels = 0;
    // The final 4 makes stb_image deliver RGBA whatever the file holds, which FlipRows and Upload
    // rely on.
    stbi_uc* pixels = stbi_load(path.c_str(), &width, &height, &channels, 4);
    if (!pixels) {
        const char* reason = stbi_failure_reason();
        Log::Error("Texture: cannot load '" + path + "' (" + (reason ? reason : "unknown error") +
                   "), using the fallback checker");
        return CreateFallback();
    }
    // Files store the top row first; GL wants the bottom row first.
    std::vector<std::uint8_t> rows = FlipRows(pixels, width, height);
    // The flipped rows are a copy, so the decoder's buffer can go before the upload.
    stbi_image_free(pixels);
    return Upload(width, height, rows.data(), options);
}

std::unique_ptr<Texture> Texture::FromImage(const Image& image, const TextureOptions& options) {
    if (image.Empty()) {
        Log::Error("Texture: cannot create a texture from an empty image");
        return nullptr;
    }
    std::vector<std::uint8_t> rows = FlipRows(image.Data().data(), image.Width(), image.Height());
    return Upload(image.Width(), image.Height(), rows.data(), options);
}

Image Texture::FallbackImage() {
    Image image(kFallbackSize, kFallbackSize);
    for (int y = 0; y < kFallbackSize; ++y) {
        for (int x = 0; x < kFallbackSize; ++x) {
            // Cells are 2 by 2 pixels: (2, 0) gives 1 + 0, odd, so white, while (2, 2) gives 1 +
            // 1, even, so magenta.
            const bool magenta = ((x / 2) + (y / 2)) % 2 == 0;
            image.SetPixel(x, y, magenta ? Rgba8{255, 0, 255, 255} : Rgba8{255, 255, 255, 255});
        }
    }
    return image;
}

std::unique_ptr<Texture> Texture::CreateFallback() {
    TextureOptions options;
    options.smooth = false;  // keep the checker crisp so it reads as "missing texture"
    std::unique_ptr<Texture> texture = FromImage(FallbackImage(), options);
    // FromImage returns null only for an empty image, and the checker is 8 by 8, so the pointer
    // can be used unchecked.
    texture->fallback_ = true;
    return texture;
}

std::unique_ptr<Texture> Texture::CreateSolid(Rgba8 color) {
    Image image(1, 1);
    image.SetPixel(0, 0, color);
    TextureOptions options;
    // A single pixel has no smaller levels to generate.
    options.mipmaps = false;
    return FromImage(image, options);
}

Texture::~Texture() {
    if (handle_)
        glDeleteTextures(1, &handle_);
}

void Texture::Bind(int unit) const {
    glActiveTexture(GL_TEXTURE0 + unit);
    glBindTexture(GL_TEXTURE_2D, handle_);
}

}  // namespace engine
