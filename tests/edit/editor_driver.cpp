/*
 * Runs the real editor for a set number of frames while a test acts as its user. RunEditor hooks
 * two callbacks into the editor's loop: one runs before a frame and queues input through the Push
 * functions, the other runs after the drawing and inspects the result. Input goes through SDL's
 * event queue, with the pointer itself moved to match. SceneState turns the running scene into
 * text lines, so that two moments can be compared with a plain equality.
 */
#include "tests/edit/editor_driver.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <sstream>

#include "app/declared_values.h"
#include "app/edit/edit_command.h"
#include "app/edit/editor.h"
#include "platform/devices/sdl/sdl_window.h"
#include "platform/objects/component.h"
#include "platform/objects/game_object.h"
#include "platform/runtime/runtime.h"
#include "platform/scripts/declaration.h"

namespace pimo::testing {

void PushKey(SDL_Keycode key, Uint16 mod) {
    // Press and release are queued together, so the key is not held over several frames; a test
    // that needs that must push the two edges itself.
    for (const Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
        SDL_Event event{};
        event.type = type;
        event.key.keysym.sym = key;
        event.key.keysym.mod = mod;
        SDL_PushEvent(&event);
    }
}

void PushPointerEvent(const SDL_Event& event) {
    // The editor's window is the one whose GL context is current while it runs.
    SDL_Window* window = SDL_GL_GetCurrentWindow();
    // The real pointer is moved to the event's place as well, so that code asking SDL where the
    // mouse is agrees with the queued event. With no current window the event is still queued.
    if (window != nullptr) {
        switch (event.type) {
            case SDL_MOUSEMOTION:
                SDL_WarpMouseInWindow(window, event.motion.x, event.motion.y);
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                SDL_WarpMouseInWindow(window, event.button.x, event.button.y);
                break;
            case SDL_MOUSEWHEEL:
                SDL_WarpMouseInWindow(window, event.wheel.mouseX, event.wheel.mouseY);
                break;
            default:
                break;
        }
    }
    // SDL_PushEvent takes a pointer to a non-const event, hence the copy.
    SDL_Event pushed = event;
    SDL_PushEvent(&pushed);
}

void PushMouseButton(Uint32 type, platform::Vector2 window) {
    SDL_Event event{};
    event.type = type;
    event.button.button = SDL_BUTTON_LEFT;
    // SDL's mouse events hold whole numbers, so the place is rounded to the nearest one: 10.6
    // becomes 11, where a plain cast would give 10.
    event.button.x = static_cast<int>(std::lround(window.x));
    event.button.y = static_cast<int>(std::lround(window.y));
    PushPointerEvent(event);
}

void PushMouseMotion(platform::Vector2 window) {
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.x = static_cast<int>(std::lround(window.x));
    event.motion.y = static_cast<int>(std::lround(window.y));
    PushPointerEvent(event);
}

// A click queues both button events at the same place in one go. A drag needs PushMouseButton and
// PushMouseMotion spread over frames instead.
void PushPointerAt(Editor& editor, platform::Vector2 window, bool click) {
    MovePointer(editor, window);
    if (!click) {
        PushMouseMotion(window);
        return;
    }
    PushMouseButton(SDL_MOUSEBUTTONDOWN, window);
    PushMouseButton(SDL_MOUSEBUTTONUP, window);
}

void MovePointer(Editor& editor, platform::Vector2 window) {
    SDL_WarpMouseInWindow(editor.Window().Handle(), static_cast<int>(std::lround(window.x)),
                          static_cast<int>(std::lround(window.y)));
}

void PressPointer(bool down) {
    // Through the display's test extension, as a real button is.
    const int result = std::system(down ? "xdotool mousedown 1" : "xdotool mouseup 1");
    // A non-zero result also covers a missing xdotool. The failure is recorded and the test goes
    // on.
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
    return RunEditor(std::move(options), frames, act, look, problems);
}

// The window size, the frame count and both hooks are set here, over whatever the caller's options
// held. The hooks refer to locals of this function, which outlive the EditGame call that uses
// them.
int RunEditor(EditOptions options, uint64_t frames, const std::function<void(uint64_t, Editor&)>& act,
              const std::function<void(uint64_t, Editor&)>& look, std::string* told) {
    options.windowWidth = kEditorWidth;
    options.windowHeight = kEditorHeight;
    options.frames = frames;
    Editor* editor = nullptr;
    options.beforeFrame = [&](uint64_t frame) {
        // The editor is first known after a frame is drawn, so `act` is skipped for the first
        // frame while `look` already sees it. Tests therefore take their first measurements in
        // `look` and act from frame 2.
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
    std::ostringstream problems;
    // Picks SDL's dummy audio driver, so a run needs no sound device. The setting replaces an
    // earlier value and stays for the rest of the process.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    const int result = EditGame(options, out, problems);
    if (told != nullptr) {
        *told = problems.str();
    }
    return result;
}

namespace {

// Writes one line for the object and then its children's, parents first, with paths such as
// "/Girl/Mouth". Numbers go out with the stream's default six significant digits, so a smaller
// difference does not show.
void DescribeObject(const platform::GameObject& object, const std::string& parent,
                    std::vector<std::string>& out) {
    const std::string path = parent + "/" + object.Name();
    std::ostringstream line;
    const platform::Vector3 position = object.LocalPosition();
    line << path << (object.ActiveSelf() ? " active" : " inactive") << " at " << position.x << ","
         << position.y << "," << position.z << " scale " << object.LocalScale().x << ","
         << object.LocalScale().y << " turned " << object.LocalRotation();
    for (size_t index = 0; index < object.ComponentCount(); ++index) {
        const platform::Component& component = object.GetComponentAt(index);
        line << " | " << component.Type().TypeName() << (component.Enabled() ? "" : " (off)");
        for (const platform::FieldInfo& field : component.Type().Fields()) {
            // Fields with another access are left out, so a change in them does not make two
            // states differ.
            if (field.access == platform::FieldAccess::Setting) {
                line << " " << field.name << "=" << ValueText(field.get(component), &field.enumNames);
            }
        }
    }
    out.push_back(line.str());
    for (size_t index = 0; index < object.ChildCount(); ++index) {
        DescribeObject(*object.Child(index), path, out);
    }
}

}  // namespace

std::vector<std::string> SceneState(platform::Runtime& runtime) {
    std::vector<std::string> state;
    runtime.ForEachRootInPlay([&](const platform::GameObject& root) { DescribeObject(root, "", state); });
    return state;
}

// Gives the first component of that kind. With none it gives ComponentCount(), which is no valid
// index, so compare before using it where the kind may be absent.
size_t KindIndex(const platform::GameObject& object, std::string_view kind) {
    for (size_t index = 0; index < object.ComponentCount(); ++index) {
        if (object.GetComponentAt(index).Type().TypeName() == kind) {
            return index;
        }
    }
    return object.ComponentCount();
}

OneSceneGame::OneSceneGame(const std::string& name, const std::string& sceneText, const std::string& assets)
    : folder_(name) {
    // `assets` is pasted in as it stands and must be a whole JSON value: "{}" makes the file end
    // in "assets": {}}.
    WriteBytes(Game(), R"({"scenes": [{"name": "Scene", "index": 0, "file": "scene.json"}], "assets": )" +
                           assets + "}");
    WriteBytes(Scene(), sceneText);
}

}  // namespace pimo::testing
