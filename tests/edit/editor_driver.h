#pragma once

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "app/edit/edit_command.h"
#include "platform/objects/vector.h"
#include "tests/edit/edit_fixture.h"

namespace platform {
class GameObject;
class Runtime;
}  // namespace platform

namespace pimo {
class Editor;
}

namespace pimo::testing {

inline constexpr int kEditorWidth = 1280;
inline constexpr int kEditorHeight = 800;

// Window events pushed into SDL's queue, as a person's hands make them.
// A pointer event (motion, button, wheel) pushed into the queue, with the display's own pointer moved to
// where it happens: the panels read the pointer's place from the display, so a click pushed elsewhere
// than the pointer rests (after an earlier test left it anywhere) would land where the pointer is. Every
// pushed pointer event goes through here.
void PushPointerEvent(const SDL_Event& event);
void PushKey(SDL_Keycode key, Uint16 mod = KMOD_NONE);
void PushMouseButton(Uint32 type, platform::Vector2 window);
void PushMouseMotion(platform::Vector2 window);
// The pointer moved to a window point, or (with `click`) the left button pressed and let go there. A
// panel's button wants the move a frame or two before the click, as a hand gives it. The display's own
// pointer goes there too, so that the panels, which also ask the display, see it in the same place.
void PushPointerAt(Editor& editor, platform::Vector2 window, bool click);
// The display's own pointer, moved and pressed as a person's hand does (the panels read the pointer and
// its buttons from the display, so a drag across frames is made there, not by pushed events).
void MovePointer(Editor& editor, platform::Vector2 window);
void PressPointer(bool down);

// Runs the real editor for `frames` frames: `act` before a frame pushes its events, `look` after it is
// drawn. What the editor told goes to `problems` when given.
int DriveEditor(const std::filesystem::path& game, const std::string& scene, uint64_t frames,
                std::function<void(uint64_t, Editor&)> act, std::function<void(uint64_t, Editor&)> look,
                std::string* problems = nullptr);
// The same with more options given (the player's settings file), in a window of kEditorWidth x
// kEditorHeight.
int RunEditor(EditOptions options, uint64_t frames, const std::function<void(uint64_t, Editor&)>& act,
              const std::function<void(uint64_t, Editor&)>& look, std::string* told = nullptr);

// Every object in play, one line each: its path, active flag, transform, and each component's kind,
// switch and settings, for comparing a scene object by object.
std::vector<std::string> SceneState(platform::Runtime& runtime);

// The place on the object of its first component of that kind; ComponentCount() when it has none.
size_t KindIndex(const platform::GameObject& object, std::string_view kind);

// A one-scene game in a scratch folder, its scene file written from a text.
class OneSceneGame {
public:
    OneSceneGame(const std::string& name, const std::string& sceneText, const std::string& assets = R"({})");
    std::filesystem::path Game() const { return folder_.Path() / "game.json"; }
    std::filesystem::path Scene() const { return folder_.Path() / "scene.json"; }

private:
    ScratchFolder folder_;
};

}  // namespace pimo::testing
