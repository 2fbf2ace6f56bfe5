#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/input/input.h"
#include "platform/objects/vector.h"

namespace platform {

// The fingers on a touch screen, from a device's events to the touches of each frame. Every device with
// fingers feeds one: it only spells its own events as the calls below, in the order they happened, and
// says when the frame's events are all in. Nothing here allocates.
//
// Fingers are numbered as phones number them: the lowest number no finger on the screen has, so a number
// comes back once its finger is gone. A finger that comes down and lifts within one frame is not lost: it
// reads Began in that frame and Ended (or Canceled) in the next. Beyond InputState::kMaxTouches fingers
// at once, a new one is dropped.
class FingerTable {
public:
    // `deviceFinger` is the device's own name for the finger, any number that stays the same while the
    // finger is down. Positions are in screen pixels. A move, lift or cancel of a finger the table does not
    // hold (dropped, or down before the device was listening) is ignored; a second down of a finger down
    // only tells where it is now.
    void AddFingerDown(int64_t deviceFinger, Vector2 position);
    void AddFingerMove(int64_t deviceFinger, Vector2 position);
    void AddFingerUp(int64_t deviceFinger, Vector2 position);
    // The platform took the finger away (a call came in, the system claimed the gesture): it reads
    // Canceled, not Ended.
    void AddFingerCancel(int64_t deviceFinger, Vector2 position);
    // Cancels every finger down, where they are: the device will not hear them lift.
    void CancelAll();

    // The screen's touches are exactly these from now on, with their own numbers and phases, as a
    // recording gives them; written into `input` at once. In the frames after, they go on as any finger
    // does (resting, or gone once ended); a device event names one by its number.
    void Place(std::span<const Touch> touches, InputState& input);

    // The frame's events are all in: writes its touches into `input` and makes ready for the next frame,
    // where a finger that began or moved rests and one that was reported lifted is gone. Nothing is written
    // while no finger is down and none was last frame, so a mouse alone keeps its pointer.
    void FinishFrame(InputState& input);

private:
    struct Finger {
        int64_t deviceFinger = 0;
        bool used = false;
        // Lifted, so reported so once and then freed; `lift` says how (Ended or Canceled).
        bool lifted = false;
        TouchPhase lift = TouchPhase::Ended;
        bool liftsNextFrame = false;  // began and lifted in one frame: reads Began now, its lift next
        Touch touch;
    };

    Finger* FindDown(int64_t deviceFinger);
    Finger* NewFinger(int64_t deviceFinger);
    void Lift(Finger& finger, TouchPhase phase);

    std::array<Finger, InputState::kMaxTouches> fingers_{};
    std::array<Touch, InputState::kMaxTouches> report_{};
    size_t reportedCount_ = 0;
    bool touched_ = false;  // a finger event came this frame
    bool written_ = false;  // `input` holds the table as it is now, from Place
};

}  // namespace platform
