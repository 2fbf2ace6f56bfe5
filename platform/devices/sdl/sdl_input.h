#pragma once

#include <SDL_events.h>

#include <array>
#include <cstdint>
#include <optional>

#include "platform/devices.h"
#include "platform/input.h"

namespace platform {

class SdlWindow;

// Mouse, touch and keys from SDL's event queue into the frame's InputState, in game-screen pixels through
// the window's letterbox. Fingers and the mouse are two streams (the window tells SDL not to turn one
// into the other), so a finger never also presses the mouse. Window events go to the window.
class SdlInput final : public InputDevice {
public:
    explicit SdlInput(SdlWindow& window) : window_(window) {}

    void PollInput(InputState& input) override;

    // One event, as PollInput handles each; public so that tests can feed events straight in too.
    void HandleEvent(const SDL_Event& event, InputState& input);

    static std::optional<KeyCode> KeyOf(SDL_Keycode key);

private:
    struct Finger {
        SDL_FingerID sdlId = 0;
        bool used = false;
        bool endPending = false;  // ended or canceled: reported so once, then freed
        bool endedNow = false;    // began and ended within one frame: ends in the next one
        Touch touch;
    };

    Vector2 ToScreen(Vector2 windowPoint) const;
    Finger* FindFinger(SDL_FingerID id);
    Finger* NewFinger(SDL_FingerID id);
    void ReportTouches(InputState& input);

    SdlWindow& window_;
    std::array<Finger, InputState::kMaxTouches> fingers_{};
    std::array<Touch, InputState::kMaxTouches> report_{};
    size_t reportedCount_ = 0;
};

}  // namespace platform
