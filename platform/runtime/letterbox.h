// The letterbox: where the design area sits in a window or canvas, and the mapping of points between the
// two. Pure geometry: it draws no bars and reads no window.
#pragma once

#include "platform/objects/vector.h"

namespace platform {

// Where the game's design area sits inside a window of another size: scaled as large as it fits while
// keeping its aspect, centred, with bars on the two sides that are left over. Window points have their
// origin at the top left, y down (as windowing systems report them); game-screen points have theirs at the
// bottom left, y up, in design pixels.
struct Letterbox {
    Vector2 offset;      // top-left corner of the design area, in window points
    float scale = 0.0f;  // window points per design pixel; 0 when either size is empty

    static Letterbox Fit(Vector2 windowSize, Vector2 designSize);

    Vector2 Size(Vector2 designSize) const { return designSize * scale; }
    // A window point as a game-screen point; points on the bars map outside the design area.
    Vector2 WindowToScreen(Vector2 window, Vector2 designSize) const;
};

}  // namespace platform
