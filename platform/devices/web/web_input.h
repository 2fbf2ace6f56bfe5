// Browser input device: the page's touch, mouse and key events into the frame's InputState, fingers
// through the core's finger table. It keeps no finger state of its own and draws nothing.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "platform/input/finger_table.h"
#include "platform/input/input.h"
#include "platform/runtime/devices.h"

namespace platform {

class WebCanvas;

// Touches, mouse and keys from the page into the frame's InputState, in game-screen pixels through the
// canvas's letterbox. The browser calls back between frames; each event waits in a fixed queue until the
// frame's PollInput, so the game sees input only at its own frame step. Every handled touch and mouse event
// is kept from the page (no scrolling, zooming or text selection under a child's fingers). A touch the
// browser cancels (the system took the gesture) reads Canceled.
class WebInput final : public InputDevice {
public:
    explicit WebInput(WebCanvas& canvas) : canvas_(canvas) {}
    // Registers the callbacks on the canvas `selector` and on the window (keys).
    void Listen(const char* selector);

    void PollInput(InputState& input) override;

    enum class Kind : uint8_t {
        FingerDown,
        FingerMove,
        FingerUp,
        FingerCancel,
        MouseMove,
        MouseDown,
        MouseUp,
        KeyDown,
        KeyUp
    };
    struct Event {
        Kind kind = Kind::MouseMove;
        int32_t id = 0;  // the browser's touch identifier, the mouse button or the key
        Vector2 css;     // in the canvas's CSS pixels, from its top left
    };
    // Queues one event; what arrives past the queue's room in one frame is dropped.
    void Push(const Event& event);

private:
    static constexpr size_t kQueueRoom = 256;

    void Handle(const Event& event, InputState& input);
    Vector2 ToScreen(Vector2 css) const;

    WebCanvas& canvas_;
    std::array<Event, kQueueRoom> queue_{};
    size_t queued_ = 0;
    FingerTable fingers_;
};

}  // namespace platform
