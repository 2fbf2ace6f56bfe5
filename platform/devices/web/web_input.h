#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "platform/devices.h"
#include "platform/input.h"

namespace platform {

class WebCanvas;

// Touches, mouse and keys from the page into the frame's InputState, in game-screen pixels through the
// canvas's letterbox. The browser calls back between frames; each event waits in a fixed queue until the
// frame's PollInput, so the game sees input only at its own frame step. Every handled touch and mouse event
// is kept from the page (no scrolling, zooming or text selection under a child's fingers).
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

    struct Finger {
        int32_t browserId = 0;
        bool used = false;
        bool endPending = false;
        bool endedNow = false;
        Touch touch;
    };

    void Handle(const Event& event, InputState& input);
    Vector2 ToScreen(Vector2 css) const;
    Finger* FindFinger(int32_t id);
    Finger* NewFinger(int32_t id);
    void ReportTouches(InputState& input);

    WebCanvas& canvas_;
    std::array<Event, kQueueRoom> queue_{};
    size_t queued_ = 0;
    std::array<Finger, InputState::kMaxTouches> fingers_{};
    std::array<Touch, InputState::kMaxTouches> report_{};
    size_t reportedCount_ = 0;
};

}  // namespace platform
