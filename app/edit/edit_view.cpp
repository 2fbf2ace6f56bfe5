/*
 * Maps design pixels, y up, to window points, y down, through one scale and one offset. Fit sets
 * both afresh and Zoom adjusts them; the conversions also need design_, whose height turns y over.
 */
#include "app/edit/edit_view.h"

#include <algorithm>

namespace pimo {

void EditView::Fit(platform::Vector2 areaOffset, platform::Vector2 areaSize, platform::Vector2 designSize) {
    design_ = designSize;
    // A margin around the screen leaves room to see its outline and what lies just outside it.
    constexpr float kMargin = 0.92f;
    platform::Letterbox fitted = platform::Letterbox::Fit(areaSize * kMargin, designSize);
    fitted.offset = areaOffset + (areaSize - designSize * fitted.scale) * 0.5f;
    box_ = fitted;
}

void EditView::Zoom(platform::Vector2 aroundPoint, float factor) {
    if (box_.scale <= 0.0f || !(factor > 0.0f)) {
        return;
    }
    const float scale = std::clamp(box_.scale * factor, kMinScale, kMaxScale);
    const float applied = scale / box_.scale;
    // Uses the factor left after clamping. With the pointer at 100, the offset at 40 and applied
    // 2, the offset becomes -20.
    box_.offset = aroundPoint - (aroundPoint - box_.offset) * applied;
    box_.scale = scale;
}

platform::Vector2 EditView::WindowToScreen(platform::Vector2 window) const {
    return box_.WindowToScreen(window, design_);
}

platform::Vector2 EditView::ScreenToWindow(platform::Vector2 screen) const {
    return {box_.offset.x + screen.x * box_.scale, box_.offset.y + (design_.y - screen.y) * box_.scale};
}

}  // namespace pimo
