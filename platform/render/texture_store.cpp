#include "platform/render/texture_store.h"

#include <SDL.h>
#include <SDL_image.h>
#include <epoxy/gl.h>

#include <array>
#include <vector>

#include "platform/assets.h"
#include "platform/log.h"

namespace platform {

namespace {
constexpr int32_t kPlaceholderSize = 64;
constexpr int32_t kPlaceholderFrame = 4;
constexpr int32_t kStripeWidth = 8;
// Pictures larger than this on a side are refused rather than uploaded: a broken file must not take the
// device's memory.
constexpr int32_t kMaxImageSide = 8192;

std::vector<uint8_t> PlaceholderPixels() {
    std::vector<uint8_t> pixels(static_cast<size_t>(kPlaceholderSize * kPlaceholderSize * 4));
    for (int32_t y = 0; y < kPlaceholderSize; ++y) {
        for (int32_t x = 0; x < kPlaceholderSize; ++x) {
            const bool frame = x < kPlaceholderFrame || y < kPlaceholderFrame ||
                               x >= kPlaceholderSize - kPlaceholderFrame ||
                               y >= kPlaceholderSize - kPlaceholderFrame;
            const bool stripe = ((x + y) / kStripeWidth) % 2 == 0;
            const uint8_t shade = frame ? 90 : stripe ? 255 : 215;
            uint8_t* pixel = &pixels[static_cast<size_t>((y * kPlaceholderSize + x) * 4)];
            pixel[0] = shade;
            pixel[1] = shade;
            pixel[2] = shade;
            pixel[3] = 255;
        }
    }
    return pixels;
}
}  // namespace

uint32_t TextureStore::Upload(const uint8_t* rgba, int32_t width, int32_t height, bool smooth) {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    const GLint filter = smooth ? GL_LINEAR : GL_NEAREST;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return texture;
}

TextureStore::TextureStore(Log& log, std::unordered_map<std::string, SpriteImage> images)
    : log_(log), images_(std::move(images)) {
    const std::vector<uint8_t> pixels = PlaceholderPixels();
    placeholder_.id = Upload(pixels.data(), kPlaceholderSize, kPlaceholderSize, true);
    placeholder_.width = kPlaceholderSize;
    placeholder_.height = kPlaceholderSize;
    placeholder_.placeholder = true;
    // A placeholder is one world unit across, whatever its pixels.
    placeholder_.pixelsPerUnit = static_cast<float>(kPlaceholderSize);
    const std::array<uint8_t, 4> white = {255, 255, 255, 255};
    white_.id = Upload(white.data(), 1, 1, false);
    white_.width = 1;
    white_.height = 1;
}

TextureStore::~TextureStore() {
    for (const auto& [sprite, texture] : textures_) {
        if (!texture.placeholder) {
            glDeleteTextures(1, &texture.id);
        }
    }
    glDeleteTextures(1, &placeholder_.id);
    glDeleteTextures(1, &white_.id);
}

uint32_t TextureStore::PlaceholderTint(const std::string& name) {
    uint32_t hash = 2166136261u;  // FNV-1a: the same name gives the same colour in every run
    for (char character : name) {
        hash = (hash ^ static_cast<uint8_t>(character)) * 16777619u;
    }
    const auto channel = [&](int shift) {
        return static_cast<uint32_t>(170 + ((hash >> shift) & 0xFF) % 86);
    };
    return channel(0) << 24 | channel(8) << 16 | channel(16) << 8 | 0xFFu;
}

const TextureInfo& TextureStore::Of(const Sprite& sprite) {
    auto found = textures_.find(&sprite);
    if (found == textures_.end()) {
        found = textures_.emplace(&sprite, Load(sprite)).first;
    }
    return found->second;
}

TextureInfo TextureStore::Load(const Sprite& sprite) {
    auto image = images_.find(sprite.name);
    if (image == images_.end()) {
        return placeholder_;  // no picture given: `pimo check` says so, the run need not
    }
    const std::string file = image->second.file.generic_string();
    SDL_Surface* loaded = IMG_Load(file.c_str());
    if (loaded == nullptr) {
        log_.Warning("[Renderer] the picture of sprite \"" + sprite.name + "\" could not be read from " +
                     file + " (" + IMG_GetError() + "); it shows as a placeholder");
        return placeholder_;
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(loaded);
    if (rgba == nullptr || rgba->w > kMaxImageSide || rgba->h > kMaxImageSide) {
        log_.Warning("[Renderer] the picture of sprite \"" + sprite.name + "\" in " + file +
                     " is not a usable image; it shows as a placeholder");
        SDL_FreeSurface(rgba);
        return placeholder_;
    }
    // Rows tightly packed, top row first, as GL will read them with the v axis flipped by the quads.
    std::vector<uint8_t> pixels(static_cast<size_t>(rgba->w * rgba->h * 4));
    for (int32_t row = 0; row < rgba->h; ++row) {
        const auto* source =
            static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(row * rgba->pitch);
        std::copy(source, source + rgba->w * 4, pixels.begin() + static_cast<ptrdiff_t>(row * rgba->w * 4));
    }
    TextureInfo texture;
    texture.id = Upload(pixels.data(), rgba->w, rgba->h, true);
    texture.width = rgba->w;
    texture.height = rgba->h;
    texture.pivot = image->second.pivot;
    texture.pixelsPerUnit = image->second.pixelsPerUnit;
    SDL_FreeSurface(rgba);
    ++loaded_;
    return texture;
}

}  // namespace platform
