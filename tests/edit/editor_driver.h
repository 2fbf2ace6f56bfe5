#pragma once

#include <SDL.h>

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "app/edit/edit_command.h"
#include "platform/vector.h"

namespace platform {
class GameObject;
}

namespace pimo {
class Editor;
}

namespace pimo::testing {

inline constexpr int kEditorWidth = 1280;
inline constexpr int kEditorHeight = 800;

// A key pressed and let go.
void PushKey(SDL_Keycode key, Uint16 mod = KMOD_NONE);
// The pointer moved to a window point, or (with `click`) the left button pressed and let go there. A
// panel's button wants the move a frame or two before the click, as a hand gives it.
void PushPointerAt(platform::Vector2 window, bool click);

// The editor on a scene for `frames` counted frames in a window of kEditorWidth x kEditorHeight:
// `act` before a frame pushes its events, `look` after it is drawn. `options` gives the rest (the
// player's settings file); what the editor told goes to `told`.
int RunEditor(EditOptions options, uint64_t frames, const std::function<void(uint64_t, Editor&)>& act,
              const std::function<void(uint64_t, Editor&)>& look, std::string* told = nullptr);

// The place on the object of its first component of that kind; ComponentCount() when it has none.
size_t KindIndex(const platform::GameObject& object, std::string_view kind);

}  // namespace pimo::testing
