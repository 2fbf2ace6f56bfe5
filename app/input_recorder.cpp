/*
 * Compares each frame's input with what the frame before left and appends replay entries for the
 * difference. Record takes the keys first, then either the touches or the pointer, and last stores
 * the held flags, pointer position and touch count for the next call. Keys and pointer buttons
 * share EdgesOf, which works out an order of presses and releases from four flags, and a press
 * followed by its release can be folded into one tap. The stored state has to be read before it is
 * overwritten, and a skipped frame would lose its edges.
 */
#include "app/input_recorder.h"

namespace pimo {

namespace {

using platform::KeyCode;

// The presses and releases that take a key from how it was to how it is, with this frame's edges: a key
// held before that went up and down again is released, then pressed.
struct Edges {
    // Three steps are enough: the edge tests in EdgesOf add at most two, and its closing
    // correction one more. Add itself checks no bound.
    std::array<bool, 3> presses{};  // each step: true a press, false a release
    size_t count = 0;
    void Add(bool press) { presses[count++] = press; }
};

// The flags tell that a key went down or up in the frame but not in which order, so the order is
// taken from how the key stood before. Not held, down and up, not held at the end gives press,
// release; held, up and down, still held gives release, press.
Edges EdgesOf(bool wasHeld, bool wentDown, bool wentUp, bool held) {
    Edges edges;
    bool now = wasHeld;
    bool released = false;
    if (now && wentUp) {
        edges.Add(false);
        now = false;
        released = true;
    }
    if (wentDown) {
        edges.Add(true);
        now = true;
    }
    // Reached with a release still to tell only when the key began the frame up, so the press
    // above must come first.
    if (wentUp && !released && now) {
        edges.Add(false);
        now = false;
    }
    // Makes the steps end where the key really is. A key that was up, went down and up, and is
    // held at the end gives press, release, press; a key found held with no edge at all gives one
    // press.
    if (held != now && edges.count < edges.presses.size()) {
        edges.Add(held);
    }
    return edges;
}

ReplayInput Entry(ReplayInput::Kind kind, uint64_t frame) {
    ReplayInput entry;
    entry.kind = kind;
    entry.frame = frame;
    return entry;
}

}  // namespace

void InputRecorder::Record(uint64_t frame, const platform::InputState& input,
                           std::vector<ReplayInput>& into) {
    RecordKeys(frame, input, into);
    // The previous frame's count matters too: in the frame after the last touch is gone,
    // RecordTouches finds nothing to write, and a pointer change left over from the touch is not
    // recorded as a mouse move.
    const bool touched = input.TouchCount() > 0 || touchCount_ > 0;
    if (touched) {
        RecordTouches(frame, input, into);
    } else {
        RecordPointer(frame, input, into);
    }
    // Runs in touch frames as well, mouse buttons included, so the first pointer frame afterwards
    // is compared with the frame just before it and not with one from before the touches.
    for (size_t index = 0; index < platform::kKeyCodeCount; ++index) {
        held_[index] = input.KeyHeld(static_cast<KeyCode>(index));
    }
    pointer_ = input.PointerPosition();
    touchCount_ = static_cast<size_t>(input.TouchCount());
}

void InputRecorder::RecordKeys(uint64_t frame, const platform::InputState& input,
                               std::vector<ReplayInput>& into) {
    for (size_t index = 1; index < platform::kKeyCodeCount; ++index) {
        const auto key = static_cast<KeyCode>(index);
        if (key == KeyCode::Mouse0 || key == KeyCode::Mouse1) {
            continue;  // the pointer's buttons, recorded with the pointer
        }
        const Edges edges = EdgesOf(held_[index], input.KeyDown(key), input.KeyUp(key), input.KeyHeld(key));
        for (size_t step = 0; step < edges.count; ++step) {
            // A press with a release right after it becomes one KeyTap. Press, release, press
            // therefore gives KeyTap, then KeyDown.
            const bool tap = edges.presses[step] && step + 1 < edges.count && !edges.presses[step + 1];
            ReplayInput entry = Entry(tap                   ? ReplayInput::Kind::KeyTap
                                      : edges.presses[step] ? ReplayInput::Kind::KeyDown
                                                            : ReplayInput::Kind::KeyUp,
                                      frame);
            entry.key = key;
            entry.name = std::string(platform::KeyCodeName(key));
            into.push_back(std::move(entry));
            // Steps over the release that the tap already stands for; without this it would be
            // written a second time as a KeyUp.
            step += tap ? 1 : 0;
        }
    }
}

void InputRecorder::RecordPointer(uint64_t frame, const platform::InputState& input,
                                  std::vector<ReplayInput>& into) {
    const platform::Vector2 position = input.PointerPosition();
    bool any = false;
    for (int button = 0; button < 2; ++button) {
        const size_t index = static_cast<size_t>(button == 0 ? KeyCode::Mouse0 : KeyCode::Mouse1);
        const Edges edges = EdgesOf(held_[index], input.PointerButtonDown(button),
                                    input.PointerButtonUp(button), input.PointerButtonHeld(button));
        for (size_t step = 0; step < edges.count; ++step) {
            // Only button 0 has a tap; a quick click of button 1 is written as a Press and a
            // Release in the same frame.
            const bool tap =
                button == 0 && edges.presses[step] && step + 1 < edges.count && !edges.presses[step + 1];
            ReplayInput entry = Entry(tap                   ? ReplayInput::Kind::Tap
                                      : edges.presses[step] ? ReplayInput::Kind::Press
                                                            : ReplayInput::Kind::Release,
                                      frame);
            entry.position = position;  // a press or a release moves the pointer there first
            entry.button = button;
            into.push_back(std::move(entry));
            step += tap ? 1 : 0;
            any = true;
        }
    }
    // A move is written only when no button entry carries the position already. The comparison is
    // exact, so the smallest change counts.
    if (!any && (position.x != pointer_.x || position.y != pointer_.y)) {
        ReplayInput entry = Entry(ReplayInput::Kind::Move, frame);
        entry.position = position;
        into.push_back(std::move(entry));
    }
}

void InputRecorder::RecordTouches(uint64_t frame, const platform::InputState& input,
                                  std::vector<ReplayInput>& into) {
    // A finger that rests where it was needs no entry: the replay carries it on, as the screen does.
    for (int32_t index = 0; index < input.TouchCount(); ++index) {
        const platform::Touch& touch = input.GetTouch(index);
        if (touch.phase == platform::TouchPhase::Stationary) {
            continue;
        }
        ReplayInput entry = Entry(ReplayInput::Kind::Touch, frame);
        entry.touch = touch;
        into.push_back(std::move(entry));
    }
}

}  // namespace pimo
