#include "tests/edit/editor_driver.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <sstream>

#include "app/edit/edit_command.h"
#include "app/edit/editor.h"
#include "platform/devices/sdl/sdl_window.h"

namespace pimo::testing {

void PushKey(SDL_Keycode key, Uint16 mod) {
    for (const Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
        SDL_Event event{};
        event.type = type;
        event.key.keysym.sym = key;
        event.key.keysym.mod = mod;
        SDL_PushEvent(&event);
    }
}

void PushMouseButton(Uint32 type, platform::Vector2 window) {
    SDL_Event event{};
    event.type = type;
    event.button.button = SDL_BUTTON_LEFT;
    event.button.x = static_cast<int>(std::lround(window.x));
    event.button.y = static_cast<int>(std::lround(window.y));
    SDL_PushEvent(&event);
}

void PushMouseMotion(platform::Vector2 window) {
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.x = static_cast<int>(std::lround(window.x));
    event.motion.y = static_cast<int>(std::lround(window.y));
    SDL_PushEvent(&event);
}

void MovePointer(Editor& editor, platform::Vector2 window) {
    SDL_WarpMouseInWindow(editor.Window().Handle(), static_cast<int>(std::lround(window.x)),
                          static_cast<int>(std::lround(window.y)));
}

void PressPointer(bool down) {
    // Through the display's test extension, as a real button is.
    const int result = std::system(down ? "xdotool mousedown 1" : "xdotool mouseup 1");
    if (result != 0) {
        ADD_FAILURE() << "xdotool did not press the pointer";
    }
}

int DriveEditor(const std::filesystem::path& game, const std::string& scene, uint64_t frames,
                std::function<void(uint64_t, Editor&)> act, std::function<void(uint64_t, Editor&)> look,
                std::string* problems) {
    EditOptions options;
    options.gameFile = game;
    options.scene = scene;
    options.windowWidth = 1280;
    options.windowHeight = 800;
    options.frames = frames;
    Editor* editor = nullptr;
    options.beforeFrame = [&](uint64_t frame) {
        if (editor != nullptr) {
            act(frame, *editor);
        }
    };
    options.afterDraw = [&](uint64_t frame, Editor& drawn) {
        editor = &drawn;
        look(frame, drawn);
        return true;
    };
    std::ostringstream out;
    std::ostringstream told;
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    const int result = EditGame(options, out, told);
    if (problems != nullptr) {
        *problems = told.str();
    }
    return result;
}

OneSceneGame::OneSceneGame(const std::string& name, const std::string& sceneText, const std::string& assets)
    : folder_(name) {
    WriteBytes(Game(), R"({"scenes": [{"name": "Scene", "index": 0, "file": "scene.json"}], "assets": )" +
                           assets + "}");
    WriteBytes(Scene(), sceneText);
}

}  // namespace pimo::testing
