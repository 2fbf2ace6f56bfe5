#pragma once

#include <memory>
#include <string>

union SDL_Event;

namespace platform {
class SdlWindow;
}

namespace pimo {

// Dear ImGui in one window: its context and its SDL and OpenGL 3 backends, set up and torn down together.
// It keeps no settings file, so the editor writes nothing it was not asked to.
class ImGuiLayer {
public:
    // Null, with the reason in `error`, when the backends cannot start on this window.
    static std::unique_ptr<ImGuiLayer> Start(platform::SdlWindow& window, std::string& error);
    ~ImGuiLayer();
    ImGuiLayer(const ImGuiLayer&) = delete;
    ImGuiLayer& operator=(const ImGuiLayer&) = delete;

    void HandleEvent(const SDL_Event& event);
    // Frames counted at a fixed step (a test, a screenshot) give the panels that step as their time too,
    // so a double-click or a hover takes the same frames however fast the machine draws them.
    void SetFixedFrameTime(float seconds) { fixedFrameTime_ = seconds; }
    void BeginFrame();
    // Draws the panels over whatever the frame holds.
    void EndFrame();

private:
    ImGuiLayer() = default;
    // Where the window's last mouse event put the pointer, while it is in the window.
    bool pointerKnown_ = false;
    float pointerX_ = 0.0f;
    float pointerY_ = 0.0f;
    float fixedFrameTime_ = 0.0f;  // 0: the real time between frames
    bool sdlStarted_ = false;
    bool glStarted_ = false;
};

}  // namespace pimo
