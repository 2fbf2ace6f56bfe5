// Registers the page's event callbacks and queues each event until the frame's poll. No allocation per
// event.
#include "platform/devices/web/web_input.h"

#include <emscripten/html5.h>

#include <optional>
#include <string_view>

#include "platform/devices/web/web_canvas.h"

namespace platform {

namespace {

// Turns the browser's name for a key into a KeyCode, or nothing for a key the game does not use.
// One byte means an ASCII character; a letter such as "é" takes two bytes in UTF-8, matches none
// of the names below and gives nothing.
std::optional<KeyCode> KeyOf(std::string_view key) {
    if (key.size() == 1) {
        const char c = key[0];
        // The offset needs KeyCode's letters to run in order without gaps: 'd' gives A + 3.
        // Capitals below give the same codes, so Shift or Caps Lock does not change which key is
        // read.
        if (c >= 'a' && c <= 'z') {
            return static_cast<KeyCode>(static_cast<int32_t>(KeyCode::A) + (c - 'a'));
        }
        if (c >= 'A' && c <= 'Z') {
            return static_cast<KeyCode>(static_cast<int32_t>(KeyCode::A) + (c - 'A'));
        }
        if (c >= '0' && c <= '9') {
            return static_cast<KeyCode>(static_cast<int32_t>(KeyCode::Alpha0) + (c - '0'));
        }
        if (c == ' ') {
            return KeyCode::Space;
        }
        return std::nullopt;
    }
    if (key == "Enter")
        return KeyCode::Return;
    // A device's or browser's back key acts as Escape.
    if (key == "Escape" || key == "GoBack" || key == "BrowserBack")
        return KeyCode::Escape;
    if (key == "Backspace")
        return KeyCode::Backspace;
    if (key == "Tab")
        return KeyCode::Tab;
    if (key == "ArrowLeft")
        return KeyCode::LeftArrow;
    if (key == "ArrowRight")
        return KeyCode::RightArrow;
    if (key == "ArrowUp")
        return KeyCode::UpArrow;
    if (key == "ArrowDown")
        return KeyCode::DownArrow;
    return std::nullopt;
}

EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* event, void* user) {
    auto& input = *static_cast<WebInput*>(user);
    // Listen registers this callback for four touch events, so what is not a start, move or end is
    // a cancel.
    const WebInput::Kind kind = type == EMSCRIPTEN_EVENT_TOUCHSTART  ? WebInput::Kind::FingerDown
                                : type == EMSCRIPTEN_EVENT_TOUCHMOVE ? WebInput::Kind::FingerMove
                                : type == EMSCRIPTEN_EVENT_TOUCHEND  ? WebInput::Kind::FingerUp
                                                                     : WebInput::Kind::FingerCancel;
    for (int i = 0; i < event->numTouches; ++i) {
        const EmscriptenTouchPoint& point = event->touches[i];
        // The event also lists fingers that are down but did nothing. With two fingers down and
        // one moving, numTouches is 2 and one event is queued.
        if (point.isChanged == 0) {
            continue;
        }
        input.Push({kind,
                    static_cast<int32_t>(point.identifier),
                    {static_cast<float>(point.targetX), static_cast<float>(point.targetY)}});
    }
    return EM_TRUE;  // no scrolling, zooming or mouse events made up from the touch
}

EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* event, void* user) {
    auto& input = *static_cast<WebInput*>(user);
    const WebInput::Kind kind = type == EMSCRIPTEN_EVENT_MOUSEDOWN ? WebInput::Kind::MouseDown
                                : type == EMSCRIPTEN_EVENT_MOUSEUP ? WebInput::Kind::MouseUp
                                                                   : WebInput::Kind::MouseMove;
    // The browser numbers left 0, middle 1 and right 2; the game's right button is 1. Others
    // become -1 and are left to the browser below, while a move passes whatever its button, since
    // Handle does not read it.
    const int32_t button = event->button == 0 ? 0 : event->button == 2 ? 1 : -1;
    if (kind != WebInput::Kind::MouseMove && button < 0) {
        return EM_FALSE;
    }
    input.Push({kind, button, {static_cast<float>(event->targetX), static_cast<float>(event->targetY)}});
    return EM_TRUE;
}

EM_BOOL OnKey(int type, const EmscriptenKeyboardEvent* event, void* user) {
    const std::optional<KeyCode> key = KeyOf(event->key);
    if (!key) {
        return EM_FALSE;  // the browser's own keys (reload, zoom) keep working
    }
    // A held key's repeats are not queued, but they still return EM_TRUE, so that the browser does
    // not scroll on a held arrow or space.
    if (event->repeat == 0) {
        static_cast<WebInput*>(user)->Push(
            {type == EMSCRIPTEN_EVENT_KEYDOWN ? WebInput::Kind::KeyDown : WebInput::Kind::KeyUp,
             static_cast<int32_t>(*key),
             {}});
    }
    return EM_TRUE;
}

}  // namespace

void WebInput::Listen(const char* selector) {
    // The page keeps `this` as the callbacks' user data, so the object must stay alive at the same
    // address while they are registered.
    emscripten_set_touchstart_callback(selector, this, EM_TRUE, OnTouch);
    emscripten_set_touchmove_callback(selector, this, EM_TRUE, OnTouch);
    emscripten_set_touchend_callback(selector, this, EM_TRUE, OnTouch);
    emscripten_set_touchcancel_callback(selector, this, EM_TRUE, OnTouch);
    emscripten_set_mousedown_callback(selector, this, EM_TRUE, OnMouse);
    // On the window, so that a button pressed on the canvas and let go outside it is still
    // released.
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, OnMouse);
    emscripten_set_mousemove_callback(selector, this, EM_TRUE, OnMouse);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, OnKey);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, OnKey);
}

void WebInput::Push(const Event& event) {
    // With 256 events waiting, the earlier ones stay in order and the index never passes the
    // array's end.
    if (queued_ < queue_.size()) {
        queue_[queued_++] = event;
    }
}

Vector2 WebInput::ToScreen(Vector2 css) const {
    // Events wait in CSS pixels and are converted here during the poll, so they follow the
    // canvas's layout at that moment, not the one when they arrived.
    return canvas_.CssLetterbox().WindowToScreen(css, canvas_.ScreenSize());
}

void WebInput::PollInput(InputState& input) {
    for (size_t i = 0; i < queued_; ++i) {
        Handle(queue_[i], input);
    }
    queued_ = 0;
    // Runs once after the whole queue, even an empty one: Handle gives finger events only to the
    // table, and this call is where the table gets the frame's InputState.
    fingers_.FinishFrame(input);
}

void WebInput::Handle(const Event& event, InputState& input) {
    switch (event.kind) {
        case Kind::MouseMove:
            input.SetPointerPosition(ToScreen(event.css));
            return;
        case Kind::MouseDown:
        case Kind::MouseUp:
            // The position goes first, so that the press or release happens where the button was
            // used, not where the last move ended.
            input.SetPointerPosition(ToScreen(event.css));
            if (event.kind == Kind::MouseDown) {
                input.PressPointer(event.id);
            } else {
                input.ReleasePointer(event.id);
            }
            return;
        case Kind::KeyDown:
            // The id is the KeyCode that OnKey stored as a number.
            input.PressKey(static_cast<KeyCode>(event.id));
            return;
        case Kind::KeyUp:
            input.ReleaseKey(static_cast<KeyCode>(event.id));
            return;
        case Kind::FingerDown:
            fingers_.AddFingerDown(event.id, ToScreen(event.css));
            return;
        case Kind::FingerMove:
            fingers_.AddFingerMove(event.id, ToScreen(event.css));
            return;
        case Kind::FingerUp:
            fingers_.AddFingerUp(event.id, ToScreen(event.css));
            return;
        case Kind::FingerCancel:
            fingers_.AddFingerCancel(event.id, ToScreen(event.css));
            return;
    }
}

}  // namespace platform
