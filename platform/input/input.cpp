/*
 * Keeps one frame's keys, pointer, touches and axes, and answers questions about them by name, key
 * or index. A frame starts with BeginFrame, which clears the edges; the device's press, release,
 * touch and axis calls follow, and FinishPolling comes last because it turns the mouse edges
 * gathered so far into a touch. Pointer buttons are stored as Mouse0 and Mouse1 in the key
 * bitsets, so a mouse, a first finger and a key press share one state. Smoothed axes are not
 * stored per frame but computed on reading, from the settled value, the raw value and the frame's
 * delta.
 */
#include "platform/input/input.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

// In enum order, so a KeyCode indexes its own name.
constexpr std::array<std::string_view, kKeyCodeCount> kKeyNames = {
    "None",    "Space",     "Return", "Escape", "Backspace", "Tab",    "LeftArrow", "RightArrow",
    "UpArrow", "DownArrow", "A",      "B",      "C",         "D",      "E",         "F",
    "G",       "H",         "I",      "J",      "K",         "L",      "M",         "N",
    "O",       "P",         "Q",      "R",      "S",         "T",      "U",         "V",
    "W",       "X",         "Y",      "Z",      "Alpha0",    "Alpha1", "Alpha2",    "Alpha3",
    "Alpha4",  "Alpha5",    "Alpha6", "Alpha7", "Alpha8",    "Alpha9", "Mouse0",    "Mouse1",
};

// In enum order, as the key names are.
constexpr std::array<std::string_view, 5> kTouchPhaseNames = {"Began", "Moved", "Stationary", "Ended",
                                                              "Canceled"};
// TouchPhaseFromName turns an index into a phase and TouchPhaseName does the reverse, so Canceled,
// at 4, must match the last of the five names.
static_assert(static_cast<size_t>(TouchPhase::Canceled) + 1 == kTouchPhaseNames.size());

enum class NamedButton { Unknown, Submit, Cancel };
enum class NamedAxis { Unknown, Horizontal, Vertical, MouseX, MouseY };

// A handful of names, compared once per read; string_view equality checks the length first, so an
// unknown name rarely gets past that.
NamedButton ButtonFromName(std::string_view name) {
    if (name == "Submit") {
        return NamedButton::Submit;
    }
    if (name == "Cancel") {
        return NamedButton::Cancel;
    }
    return NamedButton::Unknown;
}

NamedAxis AxisFromName(std::string_view name) {
    if (name == "Horizontal") {
        return NamedAxis::Horizontal;
    }
    if (name == "Vertical") {
        return NamedAxis::Vertical;
    }
    if (name == "Mouse X") {
        return NamedAxis::MouseX;
    }
    if (name == "Mouse Y") {
        return NamedAxis::MouseY;
    }
    return NamedAxis::Unknown;
}

size_t KeyIndex(KeyCode key) {
    return static_cast<size_t>(key);
}

// A KeyCode can carry any int32_t, so both ends are checked before the value indexes a name or a
// bit. None, being 0, passes here; PressKey turns it away itself.
bool IsValidKey(KeyCode key) {
    return static_cast<int32_t>(key) >= 0 && static_cast<size_t>(key) < kKeyCodeCount;
}

// Buttons other than 0 and 1, negative ones included, give nullopt, which the readers take as
// false and the writers skip.
std::optional<KeyCode> PointerKey(int button) {
    switch (button) {
        case 0:
            return KeyCode::Mouse0;
        case 1:
            return KeyCode::Mouse1;
        default:
            return std::nullopt;
    }
}

// Lands exactly on the target instead of overshooting: with a step of 0.06, 0.5 toward 1 gives
// 0.56, while 0.97 gives 1. A step of 0 leaves the value where it is.
float MoveToward(float current, float target, float maximumStep) {
    if (std::abs(target - current) <= maximumStep) {
        return target;
    }
    return current + (target > current ? maximumStep : -maximumStep);
}

// GetTouch returns a reference, so its answer for a bad index must outlive the call.
const Touch kNoTouch{};

}  // namespace

// The position in the table is the enum value: "Return" is found at index 2, which is
// KeyCode::Return.
std::optional<KeyCode> KeyCodeFromName(std::string_view name) {
    const auto found = std::find(kKeyNames.begin(), kKeyNames.end(), name);
    if (found == kKeyNames.end()) {
        return std::nullopt;
    }
    return static_cast<KeyCode>(found - kKeyNames.begin());
}

std::string_view KeyCodeName(KeyCode key) {
    return IsValidKey(key) ? kKeyNames[KeyIndex(key)] : "";
}

std::optional<TouchPhase> TouchPhaseFromName(std::string_view name) {
    const auto found = std::find(kTouchPhaseNames.begin(), kTouchPhaseNames.end(), name);
    if (found == kTouchPhaseNames.end()) {
        return std::nullopt;
    }
    return static_cast<TouchPhase>(found - kTouchPhaseNames.begin());
}

std::string_view TouchPhaseName(TouchPhase phase) {
    const auto index = static_cast<size_t>(phase);
    return index < kTouchPhaseNames.size() ? kTouchPhaseNames[index] : "";
}

bool InputState::PointerButtonDown(int button) const {
    const std::optional<KeyCode> key = PointerKey(button);
    return key && KeyDown(*key);
}

bool InputState::PointerButtonHeld(int button) const {
    const std::optional<KeyCode> key = PointerKey(button);
    return key && KeyHeld(*key);
}

bool InputState::PointerButtonUp(int button) const {
    const std::optional<KeyCode> key = PointerKey(button);
    return key && KeyUp(*key);
}

// The touches beyond the first stay stored when multiTouchEnabled is off; GetTouch checks against
// this count, so they are hidden there too.
int32_t InputState::TouchCount() const {
    const size_t count = multiTouchEnabled ? touchCount_ : std::min<size_t>(touchCount_, 1);
    return static_cast<int32_t>(count);
}

const Touch& InputState::GetTouch(int32_t index) const {
    if (index < 0 || index >= TouchCount()) {
        return kNoTouch;
    }
    return touches_[static_cast<size_t>(index)];
}

bool InputState::KeyDown(KeyCode key) const {
    return IsValidKey(key) && wentDown_.test(KeyIndex(key));
}

bool InputState::KeyHeld(KeyCode key) const {
    return IsValidKey(key) && held_.test(KeyIndex(key));
}

bool InputState::KeyUp(KeyCode key) const {
    return IsValidKey(key) && wentUp_.test(KeyIndex(key));
}

// Reads the press edge, so holding Return gives true in one frame only, though pressing Space
// while Return is held gives true again.
bool InputState::ButtonDown(std::string_view buttonName) const {
    switch (ButtonFromName(buttonName)) {
        case NamedButton::Submit:
            return KeyDown(KeyCode::Return) || KeyDown(KeyCode::Space);
        case NamedButton::Cancel:
            return KeyDown(KeyCode::Escape);
        case NamedButton::Unknown:
            break;
    }
    return false;
}

float InputState::Axis(std::string_view axisName) const {
    switch (AxisFromName(axisName)) {
        case NamedAxis::Horizontal:
            return SmoothedAxisValue(SmoothedAxis::Horizontal);
        case NamedAxis::Vertical:
            return SmoothedAxisValue(SmoothedAxis::Vertical);
        case NamedAxis::MouseX:
        case NamedAxis::MouseY:
            return AxisRaw(axisName);
        case NamedAxis::Unknown:
            break;
    }
    return 0;
}

float InputState::AxisRaw(std::string_view axisName) const {
    switch (AxisFromName(axisName)) {
        case NamedAxis::Horizontal:
            return SmoothedAxisRaw(SmoothedAxis::Horizontal);
        case NamedAxis::Vertical:
            return SmoothedAxisRaw(SmoothedAxis::Vertical);
        case NamedAxis::MouseX:
            // A move from x 100 to x 130 reads 3. Unlike the other axes, this is not limited to
            // -1..1.
            return (pointerPosition_.x - previousPointerPosition_.x) * kMouseAxisPerPixel;
        case NamedAxis::MouseY:
            return (pointerPosition_.y - previousPointerPosition_.y) * kMouseAxisPerPixel;
        case NamedAxis::Unknown:
            break;
    }
    return 0;
}

void InputState::BeginFrame(float unscaledDeltaSeconds) {
    // Settle first: the values the previous frame reported were computed with its own delta and the
    // targets it saw.
    for (size_t axis = 0; axis < kSmoothedAxisCount; ++axis) {
        // This must run before the lines below, since it reads the old delta, the old targets and
        // the keys held before this frame's events.
        axisSettled_[axis] = SmoothedAxisValue(static_cast<SmoothedAxis>(axis));
    }
    axisTargetSet_.reset();
    // A NaN delta would make the settled axis values NaN and keep them so; a negative or
    // non-finite one counts as 0, and the axes stand still for the frame.
    deltaSeconds_ = std::isfinite(unscaledDeltaSeconds) ? std::max(unscaledDeltaSeconds, 0.0f) : 0.0f;
    wentDown_.reset();
    wentUp_.reset();
    mouseWentDown_ = false;
    mouseWentUp_ = false;
    pointerCanceled_ = false;
    previousPointerPosition_ = pointerPosition_;
}

void InputState::SetPointerPosition(Vector2 position) {
    if (!pointerPlaced_) {
        // The pointer's first appearance is not a movement: without this, "Mouse X" would report the
        // whole distance from the origin in the first frame.
        previousPointerPosition_ = position;
        pointerPlaced_ = true;
    }
    pointerPosition_ = position;
}

// The mouse flags are kept beside the key because a finger may already hold Mouse0: PressKey then
// does nothing, yet the mouse's own press is still recorded.
void InputState::PressPointer(int button) {
    if (button == 0 && !mouseHeld_) {
        mouseHeld_ = true;
        mouseWentDown_ = true;
    }
    if (const std::optional<KeyCode> key = PointerKey(button)) {
        PressKey(*key);
    }
}

void InputState::ReleasePointer(int button) {
    if (button == 0 && mouseHeld_) {
        mouseHeld_ = false;
        mouseWentUp_ = true;
    }
    if (const std::optional<KeyCode> key = PointerKey(button)) {
        ReleaseKey(*key);
    }
}

// The edge is set only when the key was free, so key repeat gives no second wentDown_. None is
// refused, or AnyKeyDownOrHeld would count it as a key.
void InputState::PressKey(KeyCode key) {
    if (!IsValidKey(key) || key == KeyCode::None || held_.test(KeyIndex(key))) {
        return;
    }
    held_.set(KeyIndex(key));
    wentDown_.set(KeyIndex(key));
}

// Leaves wentDown_ alone, so a press and release in one frame show both edges with the key no
// longer held.
void InputState::ReleaseKey(KeyCode key) {
    if (!IsValidKey(key) || !held_.test(KeyIndex(key))) {
        return;
    }
    held_.reset(KeyIndex(key));
    wentUp_.set(KeyIndex(key));
}

// Copies the touches in order and counts them as real fingers, which makes FinishPolling leave
// them alone. An empty span clears the touches but moves no pointer and releases no key: Mouse0 is
// let go by a first touch that reads Ended or Canceled.
void InputState::SetTouches(std::span<const Touch> touches) {
    touchCount_ = std::min(touches.size(), kMaxTouches);
    fingerCount_ = touchCount_;
    std::copy_n(touches.begin(), touchCount_, touches_.begin());
    if (touchCount_ == 0) {
        return;
    }
    const Touch& first = touches_[0];
    SetPointerPosition(first.position);
    // Through the key, not PressPointer: the finger is no mouse, so it never makes a mouse touch too.
    switch (first.phase) {
        case TouchPhase::Began:
            PressKey(KeyCode::Mouse0);
            break;
        case TouchPhase::Ended:
            ReleaseKey(KeyCode::Mouse0);
            break;
        case TouchPhase::Canceled:
            // Read before ReleaseKey clears the held bit; a cancel while Mouse0 is not held is not
            // reported as one.
            pointerCanceled_ = KeyHeld(KeyCode::Mouse0);
            ReleaseKey(KeyCode::Mouse0);
            break;
        case TouchPhase::Moved:
        case TouchPhase::Stationary:
            break;
    }
}

void InputState::SetAxisTarget(std::string_view axisName, float raw) {
    const NamedAxis named = AxisFromName(axisName);
    if (named != NamedAxis::Horizontal && named != NamedAxis::Vertical) {
        return;
    }
    const auto axis = static_cast<size_t>(named == NamedAxis::Horizontal ? SmoothedAxis::Horizontal
                                                                         : SmoothedAxis::Vertical);
    // A raw value of 2.5 becomes 1; NaN or infinity becomes 0.
    axisTarget_[axis] = std::isfinite(raw) ? std::clamp(raw, -1.0f, 1.0f) : 0.0f;
    // The bit, not the value, marks the override, so a target of 0 still beats a held arrow key.
    axisTargetSet_.set(axis);
}

// Moves the mouse's touch one step per frame. A drag reads Began, then Moved or Stationary, then
// Ended, and is gone in the frame after; a tap within one frame reads Began, Ended in the next,
// then gone. Calling it twice in a frame would take a step too many.
void InputState::FinishPolling() {
    if (!mouseAsTouch || fingerCount_ > 0) {
        // Real fingers own the touches; a mouse touch under way is dropped for them.
        if (mouseTouch_ != MouseTouch::None && fingerCount_ == 0) {
            touchCount_ = 0;
        }
        mouseTouch_ = MouseTouch::None;
        return;
    }
    Touch& touch = touches_[0];
    if (mouseWentDown_) {
        // Every press begins a touch, even one that replaces a touch still to be reported ended: a press
        // lost would be a tap that does nothing.
        touch = {0, TouchPhase::Began, pointerPosition_};
        // Pressed but no longer held means the release came in this same frame, so the end has to
        // wait for the next.
        mouseTouch_ = mouseHeld_ ? MouseTouch::Down : MouseTouch::EndsNext;
    } else {
        switch (mouseTouch_) {
            case MouseTouch::None:
                return;
            case MouseTouch::Ended:
                mouseTouch_ = MouseTouch::None;
                touchCount_ = 0;
                return;
            case MouseTouch::EndsNext:
                // The position stays the one reported with Began, even if the pointer has moved
                // since.
                touch.phase = TouchPhase::Ended;
                mouseTouch_ = MouseTouch::Ended;
                break;
            case MouseTouch::Down:
                // A release wins over movement. The comparison needs the position last reported,
                // so it comes before the assignment below.
                touch.phase = mouseWentUp_                         ? TouchPhase::Ended
                              : touch.position != pointerPosition_ ? TouchPhase::Moved
                                                                   : TouchPhase::Stationary;
                touch.position = pointerPosition_;
                mouseTouch_ = mouseWentUp_ ? MouseTouch::Ended : MouseTouch::Down;
                break;
        }
    }
    touchCount_ = 1;
}

float InputState::SmoothedAxisRaw(SmoothedAxis axis) const {
    const auto index = static_cast<size_t>(axis);
    if (axisTargetSet_.test(index)) {
        return axisTarget_[index];
    }
    // Both directions held cancel out.
    const bool positive = axis == SmoothedAxis::Horizontal
                              ? KeyHeld(KeyCode::RightArrow) || KeyHeld(KeyCode::D)
                              : KeyHeld(KeyCode::UpArrow) || KeyHeld(KeyCode::W);
    const bool negative = axis == SmoothedAxis::Horizontal
                              ? KeyHeld(KeyCode::LeftArrow) || KeyHeld(KeyCode::A)
                              : KeyHeld(KeyCode::DownArrow) || KeyHeld(KeyCode::S);
    return static_cast<float>(positive) - static_cast<float>(negative);
}

// Changes nothing, so repeated reads in a frame agree. With a delta of 0.02 the step is 0.06: a
// settled 0.8 reads 0.74 when the raw value is 0, and -0.06 when it is -1.
float InputState::SmoothedAxisValue(SmoothedAxis axis) const {
    const float raw = SmoothedAxisRaw(axis);
    float value = axisSettled_[static_cast<size_t>(axis)];
    if ((raw > 0 && value < 0) || (raw < 0 && value > 0)) {
        value = 0;  // a reversal starts from rest rather than gliding back through 0
    }
    return MoveToward(value, raw, kAxisSensitivity * deltaSeconds_);
}

}  // namespace platform
