/*
 * These tests drive InputState the way a device layer would: BeginFrame opens a frame, then key,
 * pointer, axis or touch calls report what happened, and the queries are read within that same
 * frame. Presses and releases show for one frame, held state carries over, and smoothed axes
 * advance by the seconds given to BeginFrame. The first touch also feeds the pointer, so pointer
 * buttons, position and mouse axes follow it. The last test checks the mapping between key codes
 * and their names.
 */
#include "platform/input/input.h"

#include <gtest/gtest.h>

#include <array>
#include <string_view>

namespace platform {
namespace {

constexpr float kFrameSeconds = 0.1f;

// Space goes through press, repeat, release and repeated release in four frames. Each step needs
// its own BeginFrame, because the down and up edges are cleared there.
TEST(InputStateTest, EdgesLastOneFrameAndHeldLastsUntilRelease) {
    InputState input;
    input.BeginFrame(kFrameSeconds);
    input.PressKey(KeyCode::Space);
    input.PressPointer(0);
    EXPECT_TRUE(input.KeyDown(KeyCode::Space));
    EXPECT_TRUE(input.KeyHeld(KeyCode::Space));
    EXPECT_TRUE(input.PointerButtonDown());
    EXPECT_TRUE(input.KeyDown(KeyCode::Mouse0));  // the pointer's button 0 is Mouse0
    EXPECT_FALSE(input.PointerButtonDown(1));

    input.BeginFrame(kFrameSeconds);
    input.PressKey(KeyCode::Space);  // a device repeating a held key is not a new press
    EXPECT_FALSE(input.KeyDown(KeyCode::Space));
    EXPECT_FALSE(input.PointerButtonDown());
    EXPECT_TRUE(input.KeyHeld(KeyCode::Space));
    EXPECT_TRUE(input.PointerButtonHeld());

    input.BeginFrame(kFrameSeconds);
    input.ReleaseKey(KeyCode::Space);
    input.ReleasePointer(0);
    EXPECT_TRUE(input.KeyUp(KeyCode::Space));
    EXPECT_TRUE(input.PointerButtonUp());
    EXPECT_FALSE(input.KeyHeld(KeyCode::Space));
    EXPECT_FALSE(input.PointerButtonHeld());

    input.BeginFrame(kFrameSeconds);
    input.ReleaseKey(KeyCode::Space);  // releasing a free key is not a new release
    EXPECT_FALSE(input.KeyUp(KeyCode::Space));
    EXPECT_FALSE(input.PointerButtonUp());
}

// Down and up are kept apart from held, so a press and release inside one frame leaves both edges
// true and held false. Edges worked out by comparing held between frames would miss this tap.
TEST(InputStateTest, TapShorterThanAFrameIsNotLost) {
    InputState input;
    input.BeginFrame(kFrameSeconds);
    input.PressPointer(1);
    input.ReleasePointer(1);
    input.PressKey(KeyCode::Return);
    input.ReleaseKey(KeyCode::Return);

    EXPECT_TRUE(input.PointerButtonDown(1));
    EXPECT_FALSE(input.PointerButtonHeld(1));
    EXPECT_TRUE(input.PointerButtonUp(1));
    EXPECT_TRUE(input.ButtonDown("Submit"));
    EXPECT_FALSE(input.KeyHeld(KeyCode::Return));

    input.BeginFrame(kFrameSeconds);
    EXPECT_FALSE(input.PointerButtonDown(1));
    EXPECT_FALSE(input.PointerButtonUp(1));
    EXPECT_FALSE(input.ButtonDown("Submit"));
}

TEST(InputStateTest, NamedButtonsFromKeys) {
    struct Case {
        KeyCode key;
        std::string_view button;
        bool down;
    };
    // Names match exactly, including case: "submit", an empty name and the unknown "Jump" read
    // false rather than failing. Return and Space both map to "Submit".
    const Case cases[] = {
        {KeyCode::Return, "Submit", true},  {KeyCode::Space, "Submit", true},
        {KeyCode::Escape, "Cancel", true},  {KeyCode::Escape, "Submit", false},
        {KeyCode::Return, "Cancel", false}, {KeyCode::A, "Submit", false},
        {KeyCode::Mouse0, "Submit", false}, {KeyCode::Return, "submit", false},
        {KeyCode::Space, "Jump", false},    {KeyCode::Return, "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << KeyCodeName(c.key) << " -> \"" << c.button << "\"");
        InputState input;
        input.BeginFrame(kFrameSeconds);
        input.PressKey(c.key);
        EXPECT_EQ(input.ButtonDown(c.button), c.down);
        input.BeginFrame(kFrameSeconds);
        EXPECT_FALSE(input.ButtonDown(c.button)) << "still held, but no longer went down";
    }
}

TEST(InputStateTest, RawAxesFromKeys) {
    struct Case {
        // Rows naming one key leave the second element value-initialised, so it is the KeyCode
        // with value 0. The loop below presses that one too, and the expected numbers hold only
        // while it drives neither axis.
        std::array<KeyCode, 2> held;
        std::string_view axis;
        float raw;
    };
    // Left and down count -1, right and up +1, and held keys combine per axis. LeftArrow with D
    // gives -1 + 1 = 0, while RightArrow with D stays at 1 instead of 2. An unknown axis reads 0.
    const Case cases[] = {
        {{KeyCode::RightArrow}, "Horizontal", 1},
        {{KeyCode::D}, "Horizontal", 1},
        {{KeyCode::LeftArrow}, "Horizontal", -1},
        {{KeyCode::A}, "Horizontal", -1},
        {{KeyCode::UpArrow}, "Vertical", 1},
        {{KeyCode::W}, "Vertical", 1},
        {{KeyCode::DownArrow}, "Vertical", -1},
        {{KeyCode::S}, "Vertical", -1},
        {{KeyCode::RightArrow}, "Vertical", 0},
        {{KeyCode::UpArrow}, "Horizontal", 0},
        {{KeyCode::LeftArrow, KeyCode::D}, "Horizontal", 0},
        {{KeyCode::RightArrow, KeyCode::D}, "Horizontal", 1},
        {{KeyCode::RightArrow}, "horizontal", 0},
        {{KeyCode::RightArrow}, "Throttle", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << KeyCodeName(c.held[0]) << "+" << KeyCodeName(c.held[1]) << " -> \""
                                        << c.axis << "\"");
        InputState input;
        input.BeginFrame(kFrameSeconds);
        for (KeyCode key : c.held) {
            input.PressKey(key);
        }
        EXPECT_EQ(input.AxisRaw(c.axis), c.raw);
    }
}

TEST(InputStateTest, SmoothedAxisRampsToRawReturnsToRestAndSnapsOnReverse) {
    const float step = InputState::kAxisSensitivity * kFrameSeconds;
    // The bound also gives the reversal check its meaning: the value is still positive at 1 - step
    // when the left arrow goes down, and easing without a snap would give 1 - 2 * step, which is
    // above 0 and so not -step.
    ASSERT_LT(step, 0.5f) << "the test needs several frames to reach 1";
    InputState input;

    // The press counts in the frame it happens, not one frame late.
    input.BeginFrame(kFrameSeconds);
    input.PressKey(KeyCode::RightArrow);
    EXPECT_FLOAT_EQ(input.Axis("Horizontal"), step);
    EXPECT_FLOAT_EQ(input.Axis("Horizontal"), step) << "reading does not advance the ramp";
    EXPECT_EQ(input.AxisRaw("Horizontal"), 1);

    float previous = input.Axis("Horizontal");
    // Together with the first frame this allows 21 steps, so the ramp reaches 1 only if step is at
    // least about 1/21, or 0.048. A kAxisSensitivity below roughly 0.48 would need more frames
    // here. The 1e-5 slack absorbs float rounding in the difference.
    for (int frame = 0; frame < 20; ++frame) {
        input.BeginFrame(kFrameSeconds);
        const float value = input.Axis("Horizontal");
        EXPECT_LE(value - previous, step + 1e-5f);
        previous = value;
    }
    EXPECT_EQ(input.Axis("Horizontal"), 1.0f) << "reaches the raw value exactly and stays there";

    // Letting go eases back toward 0 ...
    input.BeginFrame(kFrameSeconds);
    input.ReleaseKey(KeyCode::RightArrow);
    EXPECT_FLOAT_EQ(input.Axis("Horizontal"), 1 - step);

    // ... while pressing the other way snaps to 0 first and then moves on.
    input.BeginFrame(kFrameSeconds);
    input.PressKey(KeyCode::LeftArrow);
    EXPECT_FLOAT_EQ(input.Axis("Horizontal"), -step);
    EXPECT_EQ(input.AxisRaw("Horizontal"), -1);
}

TEST(InputStateTest, AxisTargetSetByTheDeviceReplacesKeysForThatFrame) {
    const float step = InputState::kAxisSensitivity * kFrameSeconds;
    InputState input;
    input.BeginFrame(kFrameSeconds);
    input.PressKey(KeyCode::DownArrow);
    input.SetAxisTarget("Vertical", 0.5f);
    EXPECT_EQ(input.AxisRaw("Vertical"), 0.5f);
    // A target lasts one frame, so it is set again after each BeginFrame; a frame left out would
    // fall back to the held DownArrow and pull the axis negative.
    for (int frame = 0; frame < 10; ++frame) {
        input.BeginFrame(kFrameSeconds);
        input.SetAxisTarget("Vertical", 0.5f);
    }
    EXPECT_FLOAT_EQ(input.Axis("Vertical"), 0.5f);

    input.BeginFrame(kFrameSeconds);
    input.SetAxisTarget("Vertical", 7.0f);
    EXPECT_EQ(input.AxisRaw("Vertical"), 1.0f) << "clamped";

    // A frame without a target falls back to the key, which is still held: a reversal, so it snaps.
    input.BeginFrame(kFrameSeconds);
    EXPECT_EQ(input.AxisRaw("Vertical"), -1);
    EXPECT_FLOAT_EQ(input.Axis("Vertical"), -step);

    input.SetAxisTarget("Mouse X", 1.0f);  // only the smoothed axes take a target
    EXPECT_EQ(input.AxisRaw("Mouse X"), 0);
}

TEST(InputStateTest, MouseAxesArePointerMovementSinceTheLastFrame) {
    InputState input;
    input.BeginFrame(kFrameSeconds);
    // The first position has nothing to be compared with, so it gives no movement; measured from
    // the origin, the axis would jump by 400 pixels.
    input.SetPointerPosition({400, 300});
    EXPECT_EQ(input.AxisRaw("Mouse X"), 0) << "appearing is not moving";
    EXPECT_EQ(input.AxisRaw("Mouse Y"), 0);

    input.BeginFrame(kFrameSeconds);
    input.SetPointerPosition({420, 290});
    // 420 - 400 = 20 and 290 - 300 = -10: the sign of y passes through unflipped.
    EXPECT_FLOAT_EQ(input.AxisRaw("Mouse X"), 20 * InputState::kMouseAxisPerPixel);
    EXPECT_FLOAT_EQ(input.AxisRaw("Mouse Y"), -10 * InputState::kMouseAxisPerPixel);
    EXPECT_FLOAT_EQ(input.Axis("Mouse X"), input.AxisRaw("Mouse X")) << "not smoothed";
    EXPECT_EQ(input.PointerPosition(), (Vector2{420, 290}));

    input.BeginFrame(kFrameSeconds);
    EXPECT_EQ(input.AxisRaw("Mouse X"), 0);
    EXPECT_EQ(input.AxisRaw("Mouse Y"), 0);
}

// Checks the placeholder that GetTouch returns when there is no touch to give. Failures are
// reported at these lines, so callers add a SCOPED_TRACE to tell which case was running.
void ExpectNoTouch(const Touch& touch) {
    EXPECT_EQ(touch.fingerId, -1);
    EXPECT_EQ(touch.phase, TouchPhase::Canceled);
    EXPECT_EQ(touch.position, (Vector2{0, 0}));
}

TEST(InputStateTest, MultiTouchOffReportsOnlyTheFirstTouch) {
    const Touch touches[] = {
        {3, TouchPhase::Moved, {10, 20}},
        {5, TouchPhase::Began, {30, 40}},
        {8, TouchPhase::Stationary, {50, 60}},
    };
    InputState input;
    input.BeginFrame(kFrameSeconds);
    input.SetTouches(touches);
    ASSERT_EQ(input.TouchCount(), 3);
    EXPECT_EQ(input.GetTouch(2).fingerId, 8);

    // The flag is applied when touches are read, not when they are set: switching it off after
    // SetTouches cuts the count from 3 to 1 at once.
    input.multiTouchEnabled = false;
    ASSERT_EQ(input.TouchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).fingerId, 3);
    EXPECT_EQ(input.GetTouch(0).position, (Vector2{10, 20}));
    SCOPED_TRACE("a hidden second touch");
    ExpectNoTouch(input.GetTouch(1));
}

TEST(InputStateTest, TouchIndexOutOfRangeGivesNoTouch) {
    InputState input;
    input.BeginFrame(kFrameSeconds);
    for (int32_t index : {-1, 0, 1}) {
        SCOPED_TRACE(testing::Message() << "no touches, index " << index);
        ExpectNoTouch(input.GetTouch(index));
    }

    // Two more than the limit, with each fingerId equal to its index, so the check on the last
    // kept touch shows that the front of the list survives and the tail is dropped.
    std::array<Touch, InputState::kMaxTouches + 2> many{};
    for (size_t index = 0; index < many.size(); ++index) {
        many[index] = {static_cast<int32_t>(index), TouchPhase::Stationary, {1, 1}};
    }
    input.SetTouches(many);
    EXPECT_EQ(input.TouchCount(), static_cast<int32_t>(InputState::kMaxTouches)) << "the excess is dropped";
    EXPECT_EQ(input.GetTouch(input.TouchCount() - 1).fingerId, input.TouchCount() - 1);
    for (int32_t index : {-1, input.TouchCount(), 1000}) {
        SCOPED_TRACE(testing::Message() << "index " << index);
        ExpectNoTouch(input.GetTouch(index));
    }

    input.BeginFrame(kFrameSeconds);
    input.SetTouches({});
    EXPECT_EQ(input.TouchCount(), 0) << "each frame's touches replace the previous ones";
}

// The first entry acts as pointer button 0: Began presses it, Moved keeps it held and Ended
// releases it.
TEST(InputStateTest, FirstTouchDrivesThePointer) {
    InputState input;
    input.BeginFrame(kFrameSeconds);
    const Touch began[] = {{0, TouchPhase::Began, {100, 50}}};
    input.SetTouches(began);
    EXPECT_TRUE(input.PointerButtonDown());
    EXPECT_EQ(input.PointerPosition(), (Vector2{100, 50}));

    input.BeginFrame(kFrameSeconds);
    const Touch moved[] = {{0, TouchPhase::Moved, {130, 50}}, {1, TouchPhase::Began, {500, 500}}};
    input.SetTouches(moved);
    EXPECT_FALSE(input.PointerButtonDown());
    EXPECT_TRUE(input.PointerButtonHeld());
    EXPECT_EQ(input.PointerPosition(), (Vector2{130, 50})) << "a second finger does not move the pointer";
    EXPECT_FLOAT_EQ(input.AxisRaw("Mouse X"), 30 * InputState::kMouseAxisPerPixel);

    input.BeginFrame(kFrameSeconds);
    const Touch ended[] = {{0, TouchPhase::Ended, {130, 60}}};
    input.SetTouches(ended);
    EXPECT_TRUE(input.PointerButtonUp());
    EXPECT_FALSE(input.PointerButtonHeld());
}

TEST(KeyCodeTest, NamesRoundTripAndUnknownNamesAreRejected) {
    // Walks each value from 0 up to kKeyCodeCount, so key codes must be contiguous and a new one
    // needs a name that maps back to it. An empty name stops the test, since the empty string is
    // not a key.
    for (size_t index = 0; index < kKeyCodeCount; ++index) {
        const auto key = static_cast<KeyCode>(index);
        SCOPED_TRACE(testing::Message() << "key " << index);
        ASSERT_FALSE(KeyCodeName(key).empty());
        EXPECT_EQ(KeyCodeFromName(KeyCodeName(key)), key);
    }
    EXPECT_EQ(KeyCodeName(KeyCode::Alpha1), "Alpha1");
    EXPECT_EQ(KeyCodeName(KeyCode::Z), "Z");
    EXPECT_EQ(KeyCodeName(KeyCode::Mouse1), "Mouse1");
    EXPECT_EQ(KeyCodeFromName("Return"), KeyCode::Return);
    EXPECT_EQ(KeyCodeFromName("DownArrow"), KeyCode::DownArrow);
    // Lookup is exact: wrong case, a trailing space, an extra digit or the alias "Enter" for
    // Return yields nullopt, not a nearest match.
    for (std::string_view unknown : {"space", "", "Alpha10", "Enter", "Space "}) {
        EXPECT_EQ(KeyCodeFromName(unknown), std::nullopt) << '"' << unknown << '"';
    }
    EXPECT_EQ(KeyCodeName(static_cast<KeyCode>(kKeyCodeCount)), "");
    EXPECT_EQ(KeyCodeName(static_cast<KeyCode>(-1)), "");
}

}  // namespace
}  // namespace platform
