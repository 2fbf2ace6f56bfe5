// Browser window device: the page's canvas with a WebGL 2 context, sized by its own pixel ratio. It does
// not draw (the renderer does) nor read input.
#pragma once

#include <string>

#include "platform/runtime/devices.h"
#include "platform/runtime/letterbox.h"

namespace platform {

// The page's canvas with a WebGL 2 context. Its drawing buffer is the canvas's CSS box at a pixel ratio
// of its own (PixelRatio), which the browser scales up to the screen: no more pixels than the design
// needs to be drawn at its own size, and never more than two per CSS pixel, since each one is filled
// every drawn frame and a phone's screen at three has more than the eye gets from it. To the core it is
// a screen of the game's design size: input and drawing go through the letterbox, so a turned phone
// never reaches a script.
class WebCanvas final : public WindowDevice {
public:
    // Makes the WebGL 2 context current on the canvas `selector` ("#canvas"); false with the reason.
    bool Open(const char* selector, Vector2 designSize, std::string& error);

    Vector2 ScreenSize() const override { return designSize_; }

    static constexpr double kMostPixelsPerCss = 2.0;

    // The drawing buffer's pixels per CSS pixel for a canvas of `cssSize` on a screen of `deviceRatio`:
    // as many as put one drawn pixel on each of the design's in the letterbox, within
    // [min(deviceRatio, 1), min(deviceRatio, kMostPixelsPerCss)].
    static double PixelRatio(Vector2 cssSize, Vector2 designSize, double deviceRatio);

    // Takes the canvas's size as it is now; called once a frame before drawing.
    void Measure();
    // The canvas in CSS pixels (what touch and mouse events use) and in drawing-buffer pixels.
    Vector2 CssSize() const { return cssSize_; }
    Vector2 PixelSize() const { return pixelSize_; }
    Letterbox CssLetterbox() const { return Letterbox::Fit(cssSize_, designSize_); }
    Letterbox PixelLetterbox() const { return Letterbox::Fit(pixelSize_, designSize_); }
    // The page is hidden (another tab, the phone locked): nothing is drawn.
    bool Hidden() const;

private:
    const char* selector_ = "#canvas";
    Vector2 designSize_;
    Vector2 cssSize_;
    Vector2 pixelSize_;
};

}  // namespace platform
