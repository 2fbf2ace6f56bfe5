#pragma once

#include <array>
#include <bitset>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "platform/objects/vector.h"

namespace platform {

// Only the keys a phone or desktop game needs. Mouse0 and Mouse1 are the pointer's buttons 0 and 1:
// KeyDown(KeyCode::Mouse0) and PointerButtonDown(0) read the same state.
enum class KeyCode : int32_t {
    None = 0,
    Space,
    Return,
    Escape,
    Backspace,
    Tab,
    LeftArrow,
    RightArrow,
    UpArrow,
    DownArrow,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Alpha0,
    Alpha1,
    Alpha2,
    Alpha3,
    Alpha4,
    Alpha5,
    Alpha6,
    Alpha7,
    Alpha8,
    Alpha9,
    Mouse0,
    Mouse1,
};

inline constexpr size_t kKeyCodeCount = static_cast<size_t>(KeyCode::Mouse1) + 1;

// Names as scene files write them: "Space", "Return", "LeftArrow", "A", "Alpha1", "Mouse0", "None".
// Exact and case-sensitive; an unknown name gives nullopt, a value outside the enum an empty name.
std::optional<KeyCode> KeyCodeFromName(std::string_view name);
std::string_view KeyCodeName(KeyCode key);

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int32_t fingerId = -1;
    TouchPhase phase = TouchPhase::Canceled;
    Vector2 position;  // screen pixels, origin bottom-left
};

// Names as replays and transcripts write them: "Began", "Moved", "Stationary", "Ended", "Canceled".
// Exact and case-sensitive; an unknown name gives nullopt, a value outside the enum an empty name.
std::optional<TouchPhase> TouchPhaseFromName(std::string_view name);
std::string_view TouchPhaseName(TouchPhase phase);

// The input of one frame. A device (headless in tests, a window later) writes it once per frame,
// BeginFrame first, before any script runs; scripts only read it. Nothing here allocates.
class InputState {
public:
    // How fast the smoothed "Horizontal" and "Vertical" axes move toward their raw value, and back to
    // rest when it is 0, in axis units per second of unscaled time.
    static constexpr float kAxisSensitivity = 3.0f;
    // "Mouse X" and "Mouse Y" per pixel of pointer movement since the previous frame.
    static constexpr float kMouseAxisPerPixel = 0.1f;
    // Touches beyond this many in one frame are dropped.
    static constexpr size_t kMaxTouches = 10;

    // Pointer (mouse, or the first touch), in screen pixels, origin bottom-left.
    Vector2 PointerPosition() const { return pointerPosition_; }
    // Buttons 0 and 1; any other button reads as never pressed.
    bool PointerButtonDown(int button = 0) const;  // went down this frame
    bool PointerButtonHeld(int button = 0) const;
    bool PointerButtonUp(int button = 0) const;  // went up this frame
    // Button 0 went up this frame because the platform took its finger away (a canceled touch), not
    // because it was lifted: what it pressed is let go of, and nothing is clicked.
    bool PointerCanceled() const { return pointerCanceled_; }

    // With multiTouchEnabled off, at most the first touch is reported.
    int32_t TouchCount() const;
    // An index outside [0, TouchCount()) gives a "no touch" entry: finger -1, Canceled, at (0, 0).
    const Touch& GetTouch(int32_t index) const;

    bool KeyDown(KeyCode key) const;  // went down this frame
    bool KeyHeld(KeyCode key) const;
    bool KeyUp(KeyCode key) const;  // went up this frame
    // Whether any key or pointer button went down this frame or is held.
    bool AnyKeyDownOrHeld() const { return held_.any() || wentDown_.any(); }

    // Named buttons: "Submit" (Return or Space) and "Cancel" (Escape); other names are never down.
    bool ButtonDown(std::string_view buttonName) const;
    // Named axes: "Horizontal" (Left/Right arrows, A/D), "Vertical" (Down/Up arrows, S/W), and
    // "Mouse X"/"Mouse Y" (pointer movement since the previous frame, not smoothed). Other names read 0.
    float Axis(std::string_view axisName) const;     // smoothed
    float AxisRaw(std::string_view axisName) const;  // -1, 0 or 1 from keys; what the device set otherwise

    // Scripts may switch this off so that only one finger at a time counts.
    bool multiTouchEnabled = true;
    // The game file's "mouseAsTouch": a press of the mouse's button 0, its drag and its release also read
    // as finger 0 (Began, Moved or Stationary, Ended) while no real finger is down, so that scripts that
    // read touches alone can be played with a mouse. A press made while a finger is down adds no touch,
    // and a finger that comes down takes the touches over at once (the mouse's touch is dropped, with no
    // end reported). The pointer reads as it always does.
    bool mouseAsTouch = false;

    // --- written by devices, once per frame ---

    // Starts a new frame: clears the went-down/went-up edges of the previous one, settles the smoothed
    // axes at the values the previous frame reported, and makes the pointer's current position the
    // reference for this frame's "Mouse X"/"Mouse Y". unscaledDeltaSeconds is this frame's real time.
    void BeginFrame(float unscaledDeltaSeconds);
    void SetPointerPosition(Vector2 position);
    // The mouse's buttons. A press and a release within one frame both count: the button reads down and
    // up, not held, so a tap shorter than a frame is not lost. Pressing a held button (or releasing a free
    // one) does nothing.
    void PressPointer(int button = 0);
    void ReleasePointer(int button = 0);
    void PressKey(KeyCode key);
    void ReleaseKey(KeyCode key);
    // The touches of this frame, replacing the previous ones. The first touch also drives the pointer:
    // its position, button 0 pressed when it began, released when it ended or was canceled.
    void SetTouches(std::span<const Touch> touches);
    // Sets the raw value (clamped to -1..1) of "Horizontal" or "Vertical" for this frame only, in place
    // of the keys, e.g. from a stick. The smoothed value moves toward it at kAxisSensitivity and snaps
    // to 0 first when the raw value points the other way. Other names are ignored.
    void SetAxisTarget(std::string_view axisName, float raw);
    // The device has reported the whole frame: with mouseAsTouch on, the mouse's touch is worked out from
    // what it did. The runtime calls this after the device's poll, before any script reads the frame.
    void FinishPolling();

private:
    enum class SmoothedAxis { Horizontal, Vertical };
    static constexpr size_t kSmoothedAxisCount = 2;

    float SmoothedAxisRaw(SmoothedAxis axis) const;
    float SmoothedAxisValue(SmoothedAxis axis) const;

    std::bitset<kKeyCodeCount> held_;
    std::bitset<kKeyCodeCount> wentDown_;
    std::bitset<kKeyCodeCount> wentUp_;

    Vector2 pointerPosition_;
    Vector2 previousPointerPosition_;
    bool pointerPlaced_ = false;
    bool pointerCanceled_ = false;

    std::array<Touch, kMaxTouches> touches_{};
    size_t touchCount_ = 0;
    size_t fingerCount_ = 0;  // of touchCount_, the real fingers the device reported

    // The mouse's button 0 on its own, apart from the first finger that also drives it.
    bool mouseHeld_ = false;
    bool mouseWentDown_ = false;
    bool mouseWentUp_ = false;
    // Where the mouse's touch is: none; down (began or moving); began and released in one frame, so its
    // end is reported in the next; ended, so it is gone in the next frame.
    enum class MouseTouch : uint8_t { None, Down, EndsNext, Ended };
    MouseTouch mouseTouch_ = MouseTouch::None;

    float deltaSeconds_ = 0;
    // Smoothed value each axis had at the end of the previous frame; this frame's value is computed
    // from it when read, so a target set after BeginFrame counts in the same frame.
    std::array<float, kSmoothedAxisCount> axisSettled_{};
    std::array<float, kSmoothedAxisCount> axisTarget_{};
    std::bitset<kSmoothedAxisCount> axisTargetSet_;
};

}  // namespace platform
