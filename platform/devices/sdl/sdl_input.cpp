// Translates SDL events into InputState calls and the finger table's Add calls, through the letterbox.
// It keeps no finger state of its own and draws nothing.
#include "platform/devices/sdl/sdl_input.h"

#include <SDL.h>

#include "platform/devices/sdl/sdl_window.h"

namespace platform {

// Each poll drains SDL's event queue, and HandleEvent routes every event by type: mouse and key
// events change InputState at once, finger events collect in the finger table until the poll ends,
// and the rest go to the window. Positions pass through ToScreen on the way, so the game sees
// screen coordinates, not window points. KeyOf gives nothing for a key the game has no code for,
// and such a key is dropped.
std::optional<KeyCode> SdlInput::KeyOf(SDL_Keycode key) {
    if (key >= SDLK_a && key <= SDLK_z) {
        // Works by distance from the first letter: SDLK_c is 2 past SDLK_a and becomes KeyCode::A
        // + 2. This needs the letters in KeyCode to stay consecutive and in order, as do the
        // digits below.
        return static_cast<KeyCode>(static_cast<int32_t>(KeyCode::A) + (key - SDLK_a));
    }
    if (key >= SDLK_0 && key <= SDLK_9) {
        return static_cast<KeyCode>(static_cast<int32_t>(KeyCode::Alpha0) + (key - SDLK_0));
    }
    switch (key) {
        case SDLK_SPACE:
            return KeyCode::Space;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return KeyCode::Return;
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:  // a phone's back button cancels
            return KeyCode::Escape;
        case SDLK_BACKSPACE:
            return KeyCode::Backspace;
        case SDLK_TAB:
            return KeyCode::Tab;
        case SDLK_LEFT:
            return KeyCode::LeftArrow;
        case SDLK_RIGHT:
            return KeyCode::RightArrow;
        case SDLK_UP:
            return KeyCode::UpArrow;
        case SDLK_DOWN:
            return KeyCode::DownArrow;
        default:
            return std::nullopt;
    }
}

Vector2 SdlInput::ToScreen(Vector2 windowPoint) const {
    return window_.PointLetterbox().WindowToScreen(windowPoint, window_.ScreenSize());
}

void SdlInput::PollInput(InputState& input) {
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        HandleEvent(event, input);
    }
    // Runs once the queue is empty, so that all of the frame's finger events are in the table, and
    // runs even when no event came.
    fingers_.FinishFrame(input);
}

void SdlInput::HandleEvent(const SDL_Event& event, InputState& input) {
    // Read anew for each event, since a window event handled earlier in the same poll may have
    // changed the size.
    const Vector2 pointSize = window_.PointSize();
    switch (event.type) {
        case SDL_MOUSEMOTION:
            // Motion that SDL makes up from a finger is skipped, or one touch would count as both
            // a finger and a mouse.
            if (event.motion.which != SDL_TOUCH_MOUSEID) {
                input.SetPointerPosition(
                    ToScreen({static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)}));
            }
            return;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (event.button.which == SDL_TOUCH_MOUSEID) {
                return;  // a finger SDL turned into a mouse press despite the hint: the finger counts
            }
            const int button = event.button.button == SDL_BUTTON_LEFT    ? 0
                               : event.button.button == SDL_BUTTON_RIGHT ? 1
                                                                         : -1;
            // Leaving before the position is set means a middle or side button changes nothing at
            // all.
            if (button < 0) {
                return;
            }
            // The position goes in before the button, so the press or release happens where this
            // event says, even if no motion event came first.
            input.SetPointerPosition(
                ToScreen({static_cast<float>(event.button.x), static_cast<float>(event.button.y)}));
            if (event.type == SDL_MOUSEBUTTONDOWN) {
                input.PressPointer(button);
            } else {
                input.ReleasePointer(button);
            }
            return;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            if (event.key.repeat != 0) {
                return;  // a held key went down once
            }
            if (std::optional<KeyCode> key = KeyOf(event.key.keysym.sym)) {
                if (event.type == SDL_KEYDOWN) {
                    input.PressKey(*key);
                } else {
                    input.ReleaseKey(*key);
                }
            }
            return;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // SDL gives finger positions as fractions of the window, while ToScreen takes points:
            // 0.5 across a window 800 points wide is 400. Mouse events are in points already.
            const Vector2 position = ToScreen({event.tfinger.x * pointSize.x, event.tfinger.y * pointSize.y});
            const SDL_FingerID finger = event.tfinger.fingerId;
            if (event.type == SDL_FINGERDOWN) {
                fingers_.AddFingerDown(finger, position);
            } else if (event.type == SDL_FINGERMOTION) {
                fingers_.AddFingerMove(finger, position);
            } else {
                fingers_.AddFingerUp(finger, position);
            }
            return;
        }
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST ||
                event.window.event == SDL_WINDOWEVENT_MINIMIZED) {
                // Once the window is out of focus or minimized, the finger-up events may never
                // arrive, and a finger left in the table would stay down. The window still gets
                // the event afterwards.
                fingers_.CancelAll();
            }
            window_.HandleEvent(event);
            return;
        default:
            window_.HandleEvent(event);
            return;
    }
}

}  // namespace platform
