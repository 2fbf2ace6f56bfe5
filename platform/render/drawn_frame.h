#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/objects/color.h"
#include "platform/objects/vector.h"

namespace platform {

// A rectangle on the drawable, in its pixels from the top-left corner, y down: where a press of the
// mouse or a finger lands on what was drawn there (window points are these pixels unless the screen is
// a high-density one, see DrawnFrame::pixelSize).
struct DrawnRect {
    float left = 0.0f;
    float top = 0.0f;
    float right = 0.0f;
    float bottom = 0.0f;

    Vector2 Centre() const { return {(left + right) * 0.5f, (top + bottom) * 0.5f}; }
    Vector2 Size() const { return {right - left, bottom - top}; }
    bool Contains(Vector2 point) const {
        return point.x >= left && point.x <= right && point.y >= top && point.y <= bottom;
    }
};

// One picture of the frame: a sprite in the world or on the UI, a button's plain plate or a slider's
// handle. A turned one is given by the rectangle around its corners.
struct DrawnPicture {
    enum class Shape { Sprite, UiImage, Plate, SliderHandle };
    Shape shape = Shape::Sprite;
    uint32_t order = 0;       // draw order among the frame's pictures and texts, bottom first
    std::string_view sprite;  // the sprite's id; empty when it has none (a plate, a handle, a plain image)
    DrawnRect rect;
    Color color;  // as it was multiplied into the picture: a dimmed button's tint, a fading element's alpha
};

// One text of the frame, around its laid-out letters.
struct DrawnText {
    uint32_t order = 0;  // draw order among the frame's pictures and texts, bottom first
    std::string_view text;
    DrawnRect rect;
    Color color;
};

// What one drawn frame showed and where, bottom first, as the renderer laid it out: what a player who
// only sees the screen knows. A renderer fills it only while one is given to it
// (SceneRenderer::RecordInto), reusing the lists' memory; the views stay valid until the next frame is
// drawn. Particles and the overlay are not listed.
struct DrawnFrame {
    std::vector<DrawnPicture> pictures;
    std::vector<DrawnText> texts;
    Vector2 pixelSize;  // the whole drawable
    // A scene change is under way and the screen shows the last frame of the scene that was left:
    // nothing on it can be pressed, so nothing is listed.
    bool showsSceneLeft = false;
    float coverAlpha = 0.0f;  // how much the scene fade's cover hides the whole frame, 0 to 1

    void Clear() {
        pictures.clear();
        texts.clear();
        showsSceneLeft = false;
        coverAlpha = 0.0f;
    }
};

}  // namespace platform
