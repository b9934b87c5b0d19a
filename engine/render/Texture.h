#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/render/Image.h"

namespace engine {

struct TextureOptions {
    bool smooth = true;   // linear filtering; off gives crisp pixels
    bool repeat = true;   // wrap instead of clamping at the edges
    bool mipmaps = true;  // only used with smooth filtering
};

// An RGBA GL texture. Texture coordinate (0, 0) is the bottom-left of the picture, as in GL, so images
// loaded from files appear upright on meshes and screen quads.
class Texture {
public:
    // Loads a PNG (or any format stb_image reads). Never null: a missing or broken file logs an error
    // line and yields the magenta/white checker fallback, which is easy to spot on screen.
    static std::unique_ptr<Texture> LoadFromFile(const std::string& path, const TextureOptions& options = {});
    // Top row first, as in Image. Null only for an empty image.
    static std::unique_ptr<Texture> FromImage(const Image& image, const TextureOptions& options = {});
    static std::unique_ptr<Texture> CreateFallback();
    static std::unique_ptr<Texture> CreateSolid(Rgba8 color);
    // Undefined pixels to draw into (RenderTarget): smooth, clamped at the edges, no mipmaps.
    static std::unique_ptr<Texture> CreateEmpty(int width, int height);

    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    unsigned Handle() const { return handle_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    bool IsFallback() const { return fallback_; }
    void Bind(int unit) const;

    // The fallback picture itself, for tests and for callers that want to recognise it.
    static Image FallbackImage();

private:
    Texture() = default;
    // `rows` are bottom row first, the order GL expects.
    static std::unique_ptr<Texture> Upload(int width, int height, const std::uint8_t* rows,
                                           const TextureOptions& options);

    unsigned handle_ = 0;
    int width_ = 0;
    int height_ = 0;
    bool fallback_ = false;
};

}  // namespace engine
