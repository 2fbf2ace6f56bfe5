/*
 * Turns sprites into device textures on first use and remembers the result by the sprite's
 * address. Of looks in the cache and calls Load on a miss; Load decodes the picture and uploads
 * it, or hands back a copy of the shared placeholder. That copy carries the placeholder flag,
 * which the destructor needs to tell shared textures from owned ones. The device is held by
 * reference and used in the destructor, so it must outlive the store.
 */
#include "platform/render/texture_store.h"

#include <array>
#include <vector>

#include "platform/render/game_picture.h"
#include "platform/runtime/assets.h"
#include "platform/text/log.h"

namespace platform {

namespace {
constexpr int32_t kPlaceholderSize = 64;
constexpr int32_t kPlaceholderFrame = 4;
constexpr int32_t kStripeWidth = 8;

std::vector<uint8_t> PlaceholderPixels() {
    std::vector<uint8_t> pixels(static_cast<size_t>(kPlaceholderSize * kPlaceholderSize * 4));
    for (int32_t y = 0; y < kPlaceholderSize; ++y) {
        for (int32_t x = 0; x < kPlaceholderSize; ++x) {
            const bool frame = x < kPlaceholderFrame || y < kPlaceholderFrame ||
                               x >= kPlaceholderSize - kPlaceholderFrame ||
                               y >= kPlaceholderSize - kPlaceholderFrame;
            // Diagonal stripes: x + y = 20 gives band 2, which is even and white, while 24 gives
            // band 3 and the darker shade. The equal channels leave the colour to the tint.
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

TextureStore::TextureStore(GpuDevice& device, Log& log, std::unordered_map<std::string, SpriteImage> images)
    : device_(device), log_(log), images_(std::move(images)) {
    const std::vector<uint8_t> pixels = PlaceholderPixels();
    placeholder_.id = device_.CreateTexture(kPlaceholderSize, kPlaceholderSize, PixelFormat::Rgba8,
                                            TextureFilter::Linear, pixels.data());
    placeholder_.width = kPlaceholderSize;
    placeholder_.height = kPlaceholderSize;
    placeholder_.placeholder = true;
    // A placeholder is one world unit across, whatever its pixels.
    placeholder_.pixelsPerUnit = static_cast<float>(kPlaceholderSize);
    const std::array<uint8_t, 4> white = {255, 255, 255, 255};
    white_.id = device_.CreateTexture(1, 1, PixelFormat::Rgba8, TextureFilter::Nearest, white.data());
    white_.width = 1;
    white_.height = 1;
}

TextureStore::~TextureStore() {
    for (const auto& [sprite, texture] : textures_) {
        // Placeholder entries all share one texture id, which is deleted once after the loop.
        if (!texture.placeholder) {
            device_.DeleteTexture(texture.id);
        }
    }
    device_.DeleteTexture(placeholder_.id);
    device_.DeleteTexture(white_.id);
}

uint32_t TextureStore::PlaceholderTint(const std::string& name) {
    uint32_t hash = 2166136261u;  // FNV-1a: the same name gives the same colour in every run
    for (char character : name) {
        // The cast keeps bytes above 127 from being sign-extended where char is signed; the
        // product wraps at 32 bits by design of the hash.
        hash = (hash ^ static_cast<uint8_t>(character)) * 16777619u;
    }
    const auto channel = [&](int shift) {
        // The remainder is 0 to 85, so a channel lies between 170 and 255. A hash byte of 200
        // leaves 28 and gives 198.
        return static_cast<uint32_t>(170 + ((hash >> shift) & 0xFF) % 86);
    };
    return channel(0) << 24 | channel(8) << 16 | channel(16) << 8 | 0xFFu;
}

const TextureInfo& TextureStore::Of(const Sprite& sprite) {
    // The key is the address, not the name: two Sprite objects with one name load separately, and
    // a sprite must stay in place while the store is in use.
    auto found = textures_.find(&sprite);
    if (found == textures_.end()) {
        found = textures_.emplace(&sprite, Load(sprite)).first;
    }
    // Entries are not erased and the map does not move them when it grows, so the reference holds
    // for the store's lifetime.
    return found->second;
}

TextureInfo TextureStore::Load(const Sprite& sprite) {
    auto image = images_.find(sprite.name);
    if (image == images_.end()) {
        return placeholder_;  // no picture given: `pimo check` says so, the run need not
    }
    const std::string file = image->second.file.generic_string();
    DecodedPicture picture;
    std::string error;
    if (!ReadGamePicture(image->second.folder.get(), image->second.file, picture, error)) {
        log_.Warning("[Renderer] the picture of sprite \"" + sprite.name + "\" could not be read from " +
                     file + " (" + error + "); it shows as a placeholder");
        // Of caches this copy as well, so a broken file is neither read nor logged again for the
        // same sprite.
        return placeholder_;
    }
    TextureInfo texture;
    texture.id = device_.CreateTexture(picture.width, picture.height, PixelFormat::Rgba8,
                                       TextureFilter::Linear, picture.rgba.data());
    texture.width = picture.width;
    texture.height = picture.height;
    // The size comes from the decoded picture, but pivot and scale come from the sprite's image
    // entry: 200 pixels at 100 per unit span two world units.
    texture.pivot = image->second.pivot;
    texture.pixelsPerUnit = image->second.pixelsPerUnit;
    // Placeholders return earlier, so the count covers real pictures alone.
    ++loaded_;
    return texture;
}

}  // namespace platform
