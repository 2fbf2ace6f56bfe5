#pragma once

#include <cstdint>

#include "platform/objects/color.h"
#include "platform/render/gpu_device.h"

namespace platform {

// How the picture goes from one scene to the next: the scene that is left darkens into the colour, then
// the new one comes out of it. Zero seconds on both sides is a cut.
struct SceneFadeSettings {
    float outSeconds = 0.3f;
    float inSeconds = 0.4f;
    Color color = Color::Black();
};

// A fade around every scene load, in the drawing only. A load replaces the scene at the end of a frame,
// so the scene that is left can no longer be drawn after it: just before the load, that frame is drawn
// once more and kept in a texture, and after the load that picture fades out in place of the new scene,
// which then fades in. Frames with no load coming keep nothing. The game runs on
// underneath on real time, and no script, replay or transcript sees any of it. The first scene drawn
// shows at once: there is nothing to fade from.
class SceneFade {
public:
    SceneFade(GpuDevice& device, SceneFadeSettings settings) : device_(device), settings_(settings) {}
    ~SceneFade();
    SceneFade(const SceneFade&) = delete;
    SceneFade& operator=(const SceneFade&) = delete;

    // At the start of each draw: the run's scene load count, and the real seconds since the last draw.
    void Advance(uint64_t loadCount, float seconds);
    // This draw shows the kept picture of the scene that was left, not the scene.
    bool ShowsKeptFrame() const { return phase_ == Phase::Out; }
    // How much of the fade colour covers the picture this draw, 0 to 1.
    float Cover() const;
    Color CoverColor() const { return {settings_.color.r, settings_.color.g, settings_.color.b, Cover()}; }
    // The kept picture; none until a frame is kept.
    TextureId KeptTexture() const { return texture_; }
    // A picture kept now would be faded out from at the next load: not while the kept one is on show, nor
    // with no fade out.
    bool WantsFrame() const { return phase_ != Phase::Out && settings_.outSeconds > 0.0f; }
    // After the last frame before a load is drawn: keeps the game's area of the drawable (device pixels, from
    // the bottom left) for the next load to fade out from. Does nothing unless WantsFrame.
    void Keep(int32_t x, int32_t y, int32_t width, int32_t height);

private:
    enum class Phase { Idle, Out, In };

    GpuDevice& device_;
    SceneFadeSettings settings_;
    Phase phase_ = Phase::Idle;
    float elapsed_ = 0.0f;  // seconds into the phase
    bool seenLoad_ = false;
    bool keptForLoad_ = false;  // the texture holds the frame before the coming load, not an older one
    uint64_t loadCount_ = 0;
    TextureId texture_;
    int32_t width_ = 0;
    int32_t height_ = 0;
};

}  // namespace platform
