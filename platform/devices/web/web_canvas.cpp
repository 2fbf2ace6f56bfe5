// Makes the WebGL 2 context and sizes the canvas's drawing buffer. No input, no drawing.
#include "platform/devices/web/web_canvas.h"

#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>

namespace platform {

bool WebCanvas::Open(const char* selector, Vector2 designSize, std::string& error) {
    // Only the pointer is kept, and Measure reads it on each call, so the string must outlive this
    // object.
    selector_ = selector;
    designSize_ = designSize;
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.majorVersion = 2;
    attributes.minorVersion = 0;
    attributes.alpha = false;
    attributes.depth = false;
    attributes.stencil = false;
    attributes.antialias = false;
    attributes.premultipliedAlpha = false;
    // Kept after presenting, so a test's screenshot of the page shows the frame that was drawn.
    attributes.preserveDrawingBuffer = true;
    const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = emscripten_webgl_create_context(selector, &attributes);
    if (context <= 0) {
        error = "this browser gives no WebGL 2 context, which the game draws with";
        return false;
    }
    emscripten_webgl_make_context_current(context);
    Measure();
    return true;
}

double WebCanvas::PixelRatio(Vector2 cssSize, Vector2 designSize, double deviceRatio) {
    // Written as a negated comparison so that NaN falls back to 1 as well as zero and negative
    // ratios.
    if (!(deviceRatio > 0.0)) {
        deviceRatio = 1.0;
    }
    // Both bounds come from the same ratio, so least never exceeds most, as std::clamp requires: a
    // ratio of 3 gives 1 to 2, and 0.5 gives 0.5 for both.
    const double most = std::min(deviceRatio, kMostPixelsPerCss);
    const double least = std::min(deviceRatio, 1.0);
    // The letterbox's design pixels per CSS pixel; the design drawn at its own size needs its inverse.
    const double fit = Letterbox::Fit(cssSize, designSize).scale;
    if (!(fit > 0.0)) {
        return least;
    }
    // On a screen of ratio 3, a fit of 0.5 gives 2, a fit of 0.25 asks for 4 and is held to 2, and
    // a fit of 2 asks for 0.5 and is raised to 1.
    return std::clamp(1.0 / fit, least, most);
}

void WebCanvas::Measure() {
    double cssWidth = 0.0;
    double cssHeight = 0.0;
    emscripten_get_element_css_size(selector_, &cssWidth, &cssHeight);
    const double ratio = PixelRatio({static_cast<float>(cssWidth), static_cast<float>(cssHeight)},
                                    designSize_, emscripten_get_device_pixel_ratio());
    const auto width = static_cast<int>(std::lround(cssWidth * ratio));
    const auto height = static_cast<int>(std::lround(cssHeight * ratio));
    int currentWidth = 0;
    int currentHeight = 0;
    emscripten_get_canvas_element_size(selector_, &currentWidth, &currentHeight);
    // Setting a canvas's size clears its drawing buffer even when the size is unchanged, so it is
    // done only on a real change. An empty box leaves the buffer alone, but its zero size is still
    // recorded below, and Hidden() relies on that.
    if (width > 0 && height > 0 && (width != currentWidth || height != currentHeight)) {
        emscripten_set_canvas_element_size(selector_, width, height);
    }
    cssSize_ = {static_cast<float>(cssWidth), static_cast<float>(cssHeight)};
    pixelSize_ = {static_cast<float>(width), static_cast<float>(height)};
}

bool WebCanvas::Hidden() const {
    EmscriptenVisibilityChangeEvent visibility;
    if (emscripten_get_visibility_status(&visibility) != EMSCRIPTEN_RESULT_SUCCESS) {
        return false;
    }
    // A canvas with no area counts as hidden too, judged by the size the last Measure() stored.
    return visibility.hidden != 0 || pixelSize_.x <= 0.0f || pixelSize_.y <= 0.0f;
}

}  // namespace platform
