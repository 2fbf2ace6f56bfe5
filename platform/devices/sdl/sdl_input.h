// Desktop input device: drains SDL's event queue each frame into the frame's InputState (mouse, fingers,
// keys) and hands window events to the window. It numbers and carries no fingers itself: the core's
// finger table does.
#pragma once

#include <SDL_events.h>

#include <optional>

#include "platform/input/finger_table.h"
#include "platform/input/input.h"
#include "platform/runtime/devices.h"

namespace platform {

class SdlWindow;

// Mouse, touch and keys from SDL's event queue into the frame's InputState, in game-screen pixels through
// the window's letterbox. Fingers and the mouse are two streams (the window tells SDL not to turn one
// into the other), so a finger never also presses the mouse. SDL has no cancel for a finger: a window that
// loses the focus or is minimised cancels the fingers down, as it will not hear them lift. Window events go
// to the window.
class SdlInput final : public InputDevice {
public:
    explicit SdlInput(SdlWindow& window) : window_(window) {}

    void PollInput(InputState& input) override;

    // One event, as PollInput handles each; public so that tests can feed events straight in too.
    void HandleEvent(const SDL_Event& event, InputState& input);

    static std::optional<KeyCode> KeyOf(SDL_Keycode key);

private:
    Vector2 ToScreen(Vector2 windowPoint) const;

    SdlWindow& window_;
    FingerTable fingers_;
};

}  // namespace platform
