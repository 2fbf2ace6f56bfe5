// Opens and closes the window and its context, follows close, minimise and expose events. Never calls
// SDL_Quit: other devices may still hold their parts of SDL.
#include "platform/devices/sdl/sdl_window.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>

namespace platform {

namespace {
// Of the screen's usable height, what a window opened at its natural size takes, leaving room for a
// desktop's panels.
constexpr float kScreenShare = 0.9f;

bool ValidDesign(Vector2 size) {
    return size.x >= 1.0f && size.y >= 1.0f && std::isfinite(size.x) && std::isfinite(size.y);
}
}  // namespace

std::unique_ptr<SdlWindow> SdlWindow::Open(const WindowOptions& options, std::string& error) {
    if (!ValidDesign(options.designSize)) {
        error = "the design size must be at least 1 x 1 pixels";
        return nullptr;
    }
    // Without a display server to ask, SDL's probing only prints its own complaints; say it once instead.
    if (SDL_getenv("DISPLAY") == nullptr && SDL_getenv("WAYLAND_DISPLAY") == nullptr &&
        SDL_getenv("SDL_VIDEODRIVER") == nullptr) {
        error = "no display to open a window on (set DISPLAY, or run under xvfb-run)";
        return nullptr;
    }
    // Touches and mouse are handled as two streams: SDL must not make one out of the other, or a finger
    // would press the mouse as well.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = std::string("no display to open a window on (") + SDL_GetError() + ")";
        return nullptr;
    }
    // SDL falls back to drawing off screen when no display answers; a player would see nothing, so that
    // counts as no display unless it was asked for by name (SDL_VIDEODRIVER).
    const std::string driver = SDL_GetCurrentVideoDriver() != nullptr ? SDL_GetCurrentVideoDriver() : "";
    if ((driver == "offscreen" || driver == "dummy" || driver == "evdev") &&
        SDL_getenv("SDL_VIDEODRIVER") == nullptr) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        error = "no display to open a window on (set DISPLAY, or run under xvfb-run)";
        return nullptr;
    }
    std::unique_ptr<SdlWindow> window(new SdlWindow());
    window->designSize_ = options.designSize;

    int width = options.width;
    int height = options.height;
    if (width <= 0 || height <= 0) {
        SDL_Rect usable{0, 0, 0, 0};
        if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 || usable.h <= 0) {
            usable = {0, 0, 1280, 1024};
        }
        const float scale =
            std::min(usable.w / options.designSize.x, usable.h / options.designSize.y) * kScreenShare;
        width = std::max(1, static_cast<int>(options.designSize.x * scale));
        height = std::max(1, static_cast<int>(options.designSize.y * scale));
    }

    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullscreen) {
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    }
    window->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                       width, height, flags);
    if (window->window_ == nullptr) {
        error = std::string("the window could not be opened (") + SDL_GetError() + ")";
        return nullptr;
    }
    window->context_ = SDL_GL_CreateContext(window->window_);
    if (window->context_ == nullptr) {
        error = std::string("no OpenGL 3.3 core context could be made (") + SDL_GetError() + ")";
        return nullptr;
    }
    if (epoxy_gl_version() < 33) {
        error = "the OpenGL device gives version " + std::to_string(epoxy_gl_version() / 10) + "." +
                std::to_string(epoxy_gl_version() % 10) + "; 3.3 is needed";
        return nullptr;
    }
    // Vsync where the device offers it; the clock paces a run without it, and one where it has no effect.
    SDL_GL_SetSwapInterval(options.vsync ? 1 : 0);
    return window;
}

SdlWindow::~SdlWindow() {
    if (context_ != nullptr) {
        SDL_GL_DeleteContext(context_);
    }
    if (window_ != nullptr) {
        SDL_DestroyWindow(window_);
    }
    // Only what Open started: the sound output, if any, goes on until its own device goes.
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

void SdlWindow::HandleEvent(const SDL_Event& event) {
    if (event.type == SDL_QUIT) {
        closeRequested_ = true;
        return;
    }
    if (event.type != SDL_WINDOWEVENT || event.window.windowID != SDL_GetWindowID(window_)) {
        return;
    }
    switch (event.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
            closeRequested_ = true;
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
            minimised_ = true;
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_SHOWN:
            minimised_ = false;
            exposed_ = true;
            break;
        case SDL_WINDOWEVENT_EXPOSED:
            exposed_ = true;
            break;
        default:
            break;
    }
}

bool SdlWindow::Hidden() const {
    const Vector2 size = PixelSize();
    return minimised_ || size.x < 1.0f || size.y < 1.0f;
}

Vector2 SdlWindow::PointSize() const {
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(window_, &width, &height);
    return {static_cast<float>(width), static_cast<float>(height)};
}

Vector2 SdlWindow::PixelSize() const {
    int width = 0;
    int height = 0;
    SDL_GL_GetDrawableSize(window_, &width, &height);
    return {static_cast<float>(width), static_cast<float>(height)};
}

void SdlWindow::Present() {
    SDL_GL_SwapWindow(window_);
}

int SdlWindow::RefreshRate() const {
    SDL_DisplayMode mode{};
    const int display = SDL_GetWindowDisplayIndex(window_);
    if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0) {
        return 0;
    }
    return mode.refresh_rate > 0 ? mode.refresh_rate : 0;
}

void SdlWindow::SetTitle(const std::string& title) {
    SDL_SetWindowTitle(window_, title.c_str());
}

std::string SdlWindow::Title() const {
    return SDL_GetWindowTitle(window_);
}

}  // namespace platform
