// Desktop window device: an SDL window with a GL 3.3 core context, starting and quitting only SDL's
// video and events. It does not draw (the renderer does), read input or end SDL as a whole.
#pragma once

#include <memory>
#include <string>
#include <utility>

#include "platform/runtime/devices.h"
#include "platform/runtime/letterbox.h"

union SDL_Event;
struct SDL_Window;

namespace platform {

struct WindowOptions {
    std::string title = "Pimo";
    // The game's own screen in pixels, what scripts and the overlay see whatever the window's size.
    Vector2 designSize{1080.0f, 1920.0f};
    // Window size in points; 0 opens it at the largest size of the design's aspect that fits the screen.
    int width = 0;
    int height = 0;
    bool fullscreen = false;
    bool vsync = true;
};

// A resizable desktop window with an OpenGL 3.3 core context, through SDL2. To the core it is a window of
// the design size: input and drawing are mapped through the letterbox, so a resize never reaches a script.
class SdlWindow final : public WindowDevice {
public:
    // Opens the window, or gives null with the reason in `error` (no display, no GL 3.3 context...).
    static std::unique_ptr<SdlWindow> Open(const WindowOptions& options, std::string& error);
    ~SdlWindow() override;
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    Vector2 ScreenSize() const override { return designSize_; }

    // Closing, resizing and minimising; every other event is the input device's.
    void HandleEvent(const SDL_Event& event);
    bool CloseRequested() const { return closeRequested_; }
    // Minimised or shrunk to nothing: there is nothing to draw into.
    bool Hidden() const;
    // The window was uncovered or brought back since the last call: what it showed must be drawn again.
    bool TakeExposed() { return std::exchange(exposed_, false); }

    // The window's size in points (what mouse events use) and in drawable pixels (what GL draws into).
    Vector2 PointSize() const;
    Vector2 PixelSize() const;
    Letterbox PointLetterbox() const { return Letterbox::Fit(PointSize(), designSize_); }
    Letterbox PixelLetterbox() const { return Letterbox::Fit(PixelSize(), designSize_); }

    void Present();
    // The refresh rate of the display the window is on, in hertz; 0 when the display does not tell.
    int RefreshRate() const;

    void SetTitle(const std::string& title);
    std::string Title() const;
    // For tools that draw their own panels into this window with its GL context.
    SDL_Window* Handle() const { return window_; }
    void* GlContext() const { return context_; }

private:
    SdlWindow() = default;

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;  // SDL_GLContext
    Vector2 designSize_;
    bool closeRequested_ = false;
    bool minimised_ = false;
    bool exposed_ = false;
};

}  // namespace platform
