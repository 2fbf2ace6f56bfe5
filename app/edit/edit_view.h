#pragma once

#include "platform/objects/vector.h"
#include "platform/runtime/letterbox.h"

namespace pimo {

// Where the editor shows the game's screen inside its window: panned and zoomed by the designer, which
// moves only this view, never anything in the scene. Window points have their origin at the top left, y
// down; game-screen points at the bottom left, y up, in design pixels.
class EditView {
public:
    static constexpr float kMinScale = 0.02f;
    static constexpr float kMaxScale = 50.0f;

    // Shows the whole game screen, as large as fits and centred, in the window's area from `areaOffset`
    // of `areaSize` points.
    void Fit(platform::Vector2 areaOffset, platform::Vector2 areaSize, platform::Vector2 designSize);
    void Pan(platform::Vector2 deltaPoints) { box_.offset = box_.offset + deltaPoints; }
    // Zooms by `factor` keeping the game point under `aroundPoint` where it is.
    void Zoom(platform::Vector2 aroundPoint, float factor);

    // The game screen's place in window points, and in drawable pixels for a window of that many pixels
    // per point.
    const platform::Letterbox& Points() const { return box_; }
    platform::Letterbox Pixels(float pixelsPerPoint) const {
        return {box_.offset * pixelsPerPoint, box_.scale * pixelsPerPoint};
    }
    platform::Vector2 WindowToScreen(platform::Vector2 window) const;
    platform::Vector2 ScreenToWindow(platform::Vector2 screen) const;

    void SetDesignSize(platform::Vector2 designSize) { design_ = designSize; }

private:
    platform::Letterbox box_;
    platform::Vector2 design_;
};

}  // namespace pimo
