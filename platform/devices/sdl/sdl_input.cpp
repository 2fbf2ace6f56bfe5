#include "platform/devices/sdl/sdl_input.h"

#include <SDL.h>

#include "platform/devices/sdl/sdl_window.h"

namespace platform {

std::optional<KeyCode> SdlInput::KeyOf(SDL_Keycode key) {
    if (key >= SDLK_a && key <= SDLK_z) {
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

SdlInput::Finger* SdlInput::FindFinger(SDL_FingerID id) {
    for (Finger& finger : fingers_) {
        if (finger.used && finger.sdlId == id) {
            return &finger;
        }
    }
    return nullptr;
}

SdlInput::Finger* SdlInput::NewFinger(SDL_FingerID id) {
    // Fingers are numbered as phones number them: the lowest number no finger on the screen has.
    for (size_t number = 0; number < fingers_.size(); ++number) {
        Finger& finger = fingers_[number];
        if (!finger.used) {
            finger =
                Finger{id, true, false, false, Touch{static_cast<int32_t>(number), TouchPhase::Began, {}}};
            return &finger;
        }
    }
    return nullptr;  // more fingers than a frame reports: this one is dropped
}

void SdlInput::PollInput(InputState& input) {
    // Fingers carried from the previous frame: one that was reported began or moved rests now, and one
    // that was reported ended is gone.
    for (Finger& finger : fingers_) {
        if (!finger.used) {
            continue;
        }
        if (finger.endPending && !finger.endedNow) {
            finger.used = false;
            continue;
        }
        if (finger.endedNow) {
            finger.endedNow = false;  // reported began last frame; reports its end now
            continue;
        }
        finger.touch.phase = TouchPhase::Stationary;
    }
    bool touched = false;
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        touched = touched || event.type == SDL_FINGERDOWN || event.type == SDL_FINGERUP ||
                  event.type == SDL_FINGERMOTION;
        HandleEvent(event, input);
    }
    bool anyFinger = false;
    for (const Finger& finger : fingers_) {
        anyFinger = anyFinger || finger.used;
    }
    // Touches replace the previous frame's only when there are fingers to report, or some were reported
    // last frame and are gone now: a mouse alone must not have its pointer reset by an empty touch list.
    if (touched || anyFinger || reportedCount_ > 0) {
        ReportTouches(input);
    }
}

void SdlInput::HandleEvent(const SDL_Event& event, InputState& input) {
    const Vector2 pointSize = window_.PointSize();
    switch (event.type) {
        case SDL_MOUSEMOTION:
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
            if (button < 0) {
                return;
            }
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
            const Vector2 position = ToScreen({event.tfinger.x * pointSize.x, event.tfinger.y * pointSize.y});
            Finger* finger = FindFinger(event.tfinger.fingerId);
            if (event.type == SDL_FINGERDOWN) {
                if (finger == nullptr) {
                    finger = NewFinger(event.tfinger.fingerId);
                }
                if (finger != nullptr) {
                    finger->touch.position = position;
                }
                return;
            }
            if (finger == nullptr) {
                return;  // a finger that was dropped, or went down before the window saw it
            }
            finger->touch.position = position;
            if (event.type == SDL_FINGERMOTION) {
                if (finger->touch.phase != TouchPhase::Began) {
                    finger->touch.phase = TouchPhase::Moved;
                }
                return;
            }
            finger->endPending = true;
            if (finger->touch.phase == TouchPhase::Began) {
                finger->endedNow = true;  // a tap shorter than a frame: it begins now and ends next frame
            } else {
                finger->touch.phase = TouchPhase::Ended;
            }
            return;
        }
        default:
            window_.HandleEvent(event);
            return;
    }
}

void SdlInput::ReportTouches(InputState& input) {
    size_t count = 0;
    for (Finger& finger : fingers_) {
        if (!finger.used) {
            continue;
        }
        if (finger.endPending && !finger.endedNow) {
            finger.touch.phase = TouchPhase::Ended;
        }
        report_[count++] = finger.touch;
    }
    reportedCount_ = count;
    input.SetTouches(std::span<const Touch>(report_.data(), count));
}

}  // namespace platform
