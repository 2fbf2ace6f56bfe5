/*
 * Gathers finger events that arrive between frames into one list of touches per frame. The Add
 * methods and CancelAll change the slots, then FinishFrame reports them and ages each phase for
 * the next frame. Place fills the slots and reports at once, so FinishFrame stays quiet that frame
 * unless an event came after it.
 */
#include "platform/input/finger_table.h"

#include <algorithm>

namespace platform {

// Skips lifted fingers, so a device that reuses an id straight away gets a new slot while the old
// touch still reports its end.
FingerTable::Finger* FingerTable::FindDown(int64_t deviceFinger) {
    for (Finger& finger : fingers_) {
        if (finger.used && !finger.lifted && finger.deviceFinger == deviceFinger) {
            return &finger;
        }
    }
    return nullptr;
}

// Null when every slot is taken; that finger's later moves and lift then find nothing and are
// ignored.
FingerTable::Finger* FingerTable::NewFinger(int64_t deviceFinger) {
    Finger* free = nullptr;
    for (Finger& finger : fingers_) {
        if (!finger.used) {
            free = &finger;
            break;
        }
    }
    if (free == nullptr) {
        return nullptr;
    }
    // The lowest number no finger has, a lifted one still being reported included. Placed touches carry
    // numbers of their own, so the number is looked for rather than taken from the slot.
    int32_t number = 0;
    // With 0 and 2 in use the new finger gets 1. The search ends because at least one slot is
    // free, so the numbers in use are finite and few.
    while (std::any_of(fingers_.begin(), fingers_.end(), [&](const Finger& finger) {
        return finger.used && finger.touch.fingerId == number;
    })) {
        ++number;
    }
    *free = Finger{.deviceFinger = deviceFinger, .used = true, .touch = {number, TouchPhase::Began, {}}};
    return free;
}

void FingerTable::AddFingerDown(int64_t deviceFinger, Vector2 position) {
    touched_ = true;
    written_ = false;
    // A second down for a finger already held only updates its position, keeping number and phase.
    Finger* finger = FindDown(deviceFinger);
    if (finger == nullptr) {
        finger = NewFinger(deviceFinger);
    }
    if (finger != nullptr) {
        finger->touch.position = position;
    }
}

void FingerTable::AddFingerMove(int64_t deviceFinger, Vector2 position) {
    touched_ = true;
    written_ = false;
    Finger* finger = FindDown(deviceFinger);
    if (finger == nullptr) {
        return;
    }
    finger->touch.position = position;
    if (finger->touch.phase != TouchPhase::Began) {
        finger->touch.phase = TouchPhase::Moved;  // a finger that began this frame reads Began still
    }
}

void FingerTable::AddFingerUp(int64_t deviceFinger, Vector2 position) {
    touched_ = true;
    written_ = false;
    if (Finger* finger = FindDown(deviceFinger)) {
        finger->touch.position = position;
        Lift(*finger, TouchPhase::Ended);
    }
}

void FingerTable::AddFingerCancel(int64_t deviceFinger, Vector2 position) {
    touched_ = true;
    written_ = false;
    if (Finger* finger = FindDown(deviceFinger)) {
        finger->touch.position = position;
        Lift(*finger, TouchPhase::Canceled);
    }
}

void FingerTable::CancelAll() {
    for (Finger& finger : fingers_) {
        // The flags change only when a finger is really held, so an idle table causes no report.
        if (finger.used && !finger.lifted) {
            touched_ = true;
            written_ = false;
            Lift(finger, TouchPhase::Canceled);
        }
    }
}

void FingerTable::Lift(Finger& finger, TouchPhase phase) {
    finger.lifted = true;
    finger.lift = phase;
    if (finger.touch.phase == TouchPhase::Began) {
        finger.liftsNextFrame = true;  // a tap shorter than a frame: it begins now and lifts next frame
    } else {
        finger.touch.phase = phase;
    }
}

void FingerTable::Place(std::span<const Touch> touches, InputState& input) {
    // Drops whatever the table held, lifts not yet reported included.
    fingers_ = {};
    const size_t count = std::min(touches.size(), fingers_.size());
    for (size_t index = 0; index < count; ++index) {
        const Touch& touch = touches[index];
        const bool lifted = touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled;
        // The touch's own number doubles as the device id, so later events with that id carry on
        // the placed finger.
        fingers_[index] = Finger{.deviceFinger = touch.fingerId,
                                 .used = true,
                                 .lifted = lifted,
                                 .lift = lifted ? touch.phase : TouchPhase::Ended,
                                 .touch = touch};
    }
    input.SetTouches(touches.first(count));
    reportedCount_ = count;
    touched_ = false;
    written_ = true;
}

void FingerTable::FinishFrame(InputState& input) {
    const bool anyFinger =
        std::any_of(fingers_.begin(), fingers_.end(), [](const Finger& finger) { return finger.used; });
    // The last count matters after the final finger has gone: one empty list is still sent to
    // clear the input, then the count is 0 and reports stop.
    if (!written_ && (touched_ || anyFinger || reportedCount_ > 0)) {
        size_t count = 0;
        for (const Finger& finger : fingers_) {
            if (finger.used) {
                report_[count++] = finger.touch;
            }
        }
        reportedCount_ = count;
        input.SetTouches(std::span<const Touch>(report_.data(), count));
    }
    touched_ = false;
    written_ = false;
    // Ageing follows the report, so each phase is seen once. A quick tap reports Began in the
    // first frame, its lift in the second, and is gone from the third.
    for (Finger& finger : fingers_) {
        if (!finger.used) {
            continue;
        }
        if (finger.liftsNextFrame) {
            finger.liftsNextFrame = false;
            finger.touch.phase = finger.lift;
        } else if (finger.lifted) {
            // Freed only now that the lift has been reported, which also releases its number.
            finger.used = false;
        } else {
            // Holds until a move or lift arrives before the next report.
            finger.touch.phase = TouchPhase::Stationary;
        }
    }
}

}  // namespace platform
