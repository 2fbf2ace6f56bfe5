#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/objects/color.h"
#include "platform/objects/vector.h"
#include "platform/runtime/overlay_texture.h"

namespace platform {

class Time;
class WindowDevice;

// A rectangle in screen pixels, from its top-left corner.
struct ScreenRect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
    friend bool operator==(const ScreenRect&, const ScreenRect&) = default;
};

// One draw of the overlay pass as the device receives it.
struct OverlayDraw {
    ScreenRect rect;
    Color tint;
    // The texture's uploaded top-left pixel when it was drawn: what a one-pixel texture shows.
    Color texel;

    // The colour the device puts on screen: texel times tint, component by component.
    Color Shown() const { return {texel.r * tint.r, texel.g * tint.g, texel.b * tint.b, texel.a * tint.a}; }
};

// The immediate-mode overlay pass: drawing over everything the cameras render, from OnOverlayDraw. It
// keeps the draws of the current frame (the device reads them; so do tests), and a tint that multiplies
// into every draw. Each frame starts with no draws and an opaque white tint, so a tint left behind by one
// frame never colours the next.
class Overlay {
public:
    Overlay(const Time& time, const WindowDevice* window) : time_(time), window_(window) {}
    Overlay(const Overlay&) = delete;
    Overlay& operator=(const Overlay&) = delete;

    Color Tint() const;
    void SetTint(Color tint);
    // Stretches the texture over `rect`, tinted.
    void DrawTexture(ScreenRect rect, const OverlayTexture& texture);
    // Pixels; zero without a window.
    Vector2 GetScreenSize() const;

    // The draws made so far in the current frame, oldest first.
    std::span<const OverlayDraw> DrawsThisFrame() const;

private:
    bool IsCurrentFrame() const;
    // Starts the current frame's record when the last draw or tint belonged to an earlier frame.
    void CatchUp();

    const Time& time_;
    const WindowDevice* window_;
    uint64_t frame_ = 0;
    Color tint_ = Color::White();
    std::vector<OverlayDraw> draws_;  // reused frame after frame
};

}  // namespace platform
