#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>

#include "platform/objects/vector.h"
#include "platform/render/gpu_device.h"

namespace platform {

class GameFolder;
class Log;
struct Sprite;

// Where a sprite's picture comes from: a PNG in the game's folder, with the point of the picture that
// sits on its object's position (0 to 1 from the bottom left) and its pixels per world unit.
struct SpriteImage {
    std::filesystem::path file;  // checked to lie inside the game's folder
    Vector2 pivot{0.5f, 0.5f};
    float pixelsPerUnit = 100.0f;
    // The game's folder, which the file is read beneath; null: the file as it is named (a test's).
    std::shared_ptr<const GameFolder> folder = nullptr;
};

// A texture on the device, with what a draw needs to size and place it.
struct TextureInfo {
    TextureId id;
    int32_t width = 0;
    int32_t height = 0;
    Vector2 pivot{0.5f, 0.5f};
    float pixelsPerUnit = 100.0f;
    bool placeholder = false;
};

// Every sprite's texture, uploaded the first time it is drawn and kept for the run. A sprite with no
// picture, or whose file is missing or broken, draws a placeholder: a striped, framed square tinted by its
// name, so that it is plainly not art; the problem is logged once per sprite.
class TextureStore {
public:
    TextureStore(GpuDevice& device, Log& log, std::unordered_map<std::string, SpriteImage> images);
    ~TextureStore();
    TextureStore(const TextureStore&) = delete;
    TextureStore& operator=(const TextureStore&) = delete;

    const TextureInfo& Of(const Sprite& sprite);
    // One opaque white pixel: plain rectangles and overlay draws.
    TextureId White() const { return white_.id; }
    uint32_t LoadedCount() const { return loaded_; }

    // The placeholder's tint for a sprite name: a light colour of its own, so placeholders tell apart.
    static uint32_t PlaceholderTint(const std::string& name);

private:
    TextureInfo Load(const Sprite& sprite);

    GpuDevice& device_;
    Log& log_;
    std::unordered_map<std::string, SpriteImage> images_;
    std::unordered_map<const Sprite*, TextureInfo> textures_;
    TextureInfo placeholder_;
    TextureInfo white_;
    uint32_t loaded_ = 0;
};

}  // namespace platform
