#pragma once

#include <SDL.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

#include "platform/vector.h"
#include "tests/edit/edit_fixture.h"

namespace pimo {
class Editor;
}

namespace pimo::testing {

// Window events pushed into SDL's queue, as a person's hands make them.
void PushKey(SDL_Keycode key, Uint16 mod = KMOD_NONE);
void PushMouseButton(Uint32 type, platform::Vector2 window);
void PushMouseMotion(platform::Vector2 window);
// The display's own pointer, moved and pressed as a person's hand does (the panels read the pointer and
// its buttons from the display, so a drag across frames is made there, not by pushed events).
void MovePointer(Editor& editor, platform::Vector2 window);
void PressPointer(bool down);

// Runs the real editor for `frames` frames: `act` before a frame pushes its events, `look` after it is
// drawn. What the editor told goes to `problems` when given.
int DriveEditor(const std::filesystem::path& game, const std::string& scene, uint64_t frames,
                std::function<void(uint64_t, Editor&)> act, std::function<void(uint64_t, Editor&)> look,
                std::string* problems = nullptr);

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
