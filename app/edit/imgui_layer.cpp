#include "app/edit/imgui_layer.h"

#include <SDL.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

#include "platform/devices/sdl/sdl_window.h"

namespace pimo {

std::unique_ptr<ImGuiLayer> ImGuiLayer::Start(platform::SdlWindow& window, std::string& error) {
    std::unique_ptr<ImGuiLayer> layer(new ImGuiLayer());
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    ImGui::StyleColorsDark();
    ImGuiStyle& style = ImGui::GetStyle();
    style.WindowRounding = 0.0f;
    style.WindowBorderSize = 0.0f;
    layer->sdlStarted_ = ImGui_ImplSDL2_InitForOpenGL(window.Handle(), window.GlContext());
    layer->glStarted_ = layer->sdlStarted_ && ImGui_ImplOpenGL3_Init("#version 330");
    if (!layer->glStarted_) {
        error = "the editor's panels cannot draw in this window";
        return nullptr;  // the destructor shuts down what did start
    }
    return layer;
}

ImGuiLayer::~ImGuiLayer() {
    if (glStarted_) {
        ImGui_ImplOpenGL3_Shutdown();
    }
    if (sdlStarted_) {
        ImGui_ImplSDL2_Shutdown();
    }
    ImGui::DestroyContext();
}

void ImGuiLayer::HandleEvent(const SDL_Event& event) {
    ImGui_ImplSDL2_ProcessEvent(&event);
    if (event.type == SDL_MOUSEMOTION) {
        pointerKnown_ = true;
        pointerX_ = static_cast<float>(event.motion.x);
        pointerY_ = static_cast<float>(event.motion.y);
    } else if (event.type == SDL_MOUSEBUTTONDOWN || event.type == SDL_MOUSEBUTTONUP) {
        pointerKnown_ = true;
        pointerX_ = static_cast<float>(event.button.x);
        pointerY_ = static_cast<float>(event.button.y);
    } else if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_LEAVE) {
        pointerKnown_ = false;
    }
}

void ImGuiLayer::BeginFrame() {
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    // The backend asks the display where the pointer is now; the panels take it from the events instead,
    // so that a click lands where its event says, the same as it does in the scene view.
    if (pointerKnown_) {
        ImGui::GetIO().MousePos = {pointerX_, pointerY_};
    }
    if (fixedFrameTime_ > 0.0f) {
        ImGui::GetIO().DeltaTime = fixedFrameTime_;
    }
    ImGui::NewFrame();
}

void ImGuiLayer::EndFrame() {
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

}  // namespace pimo
