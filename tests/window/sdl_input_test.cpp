/*
 * Checks how SDL events become the game's input by pushing hand-made events into SDL's own queue
 * and reading the InputState that comes out. The window tests share a fixture that opens a small
 * letterboxed window and ties an SdlInput to it; each test then queues events, runs a frame and
 * looks at touches, pointer and buttons. State carries over from one frame to the next, so the
 * number of frames run between checks matters. The clock and letterbox tests at the end are plain
 * arithmetic and open no window.
 */
#include "platform/devices/sdl/sdl_input.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/devices/sdl/sdl_clock.h"
#include "platform/devices/sdl/sdl_window.h"

namespace platform {
namespace {

class SdlInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        WindowOptions options;
        options.designSize = {100.0f, 200.0f};
        options.width = 300;  // letterboxed: the design area is 100 x 200 points from x 100
        options.height = 200;
        options.vsync = false;
        std::string error;
        // A machine that cannot open a window skips the test with SDL's reason; the test body does
        // not run then.
        window = SdlWindow::Open(options, error);
        if (!window) {
            GTEST_SKIP() << error;
        }
        input.emplace(*window);
        // Opening a window queues events of its own. They are drained here so that the first frame
        // sees what the test pushed.
        SDL_Event event;
        while (SDL_PollEvent(&event) != 0) {
        }
    }

    // Takes window coordinates with y down, so (150, 50) is stored as (0.5, 0.25).
    void Push(Uint32 type, float x, float y, SDL_FingerID finger = 7) {
        SDL_Event event{};
        event.type = type;
        event.tfinger.touchId = 1;
        event.tfinger.fingerId = finger;
        event.tfinger.x = x / 300.0f;  // touches come normalised to the window
        event.tfinger.y = y / 200.0f;
        SDL_PushEvent(&event);
    }
    // Unlike a finger's, a mouse event's position stays in window coordinates and is not
    // normalised.
    void PushMouseButton(Uint32 type, int x, int y, Uint32 which = 0) {
        SDL_Event event{};
        event.type = type;
        event.button.which = which;
        event.button.button = SDL_BUTTON_LEFT;
        event.button.x = x;
        event.button.y = y;
        SDL_PushEvent(&event);
    }
    // Starts the new frame before polling, so what the poll finds belongs to that frame. Calling
    // it with nothing queued shows how the state ages: an ended touch is gone one frame later.
    void Frame() {
        state.BeginFrame(1.0f / 60.0f);
        input->PollInput(state);
    }

    // Declared before the input, which is built on it, so that it is destroyed after it.
    std::unique_ptr<SdlWindow> window;
    std::optional<SdlInput> input;
    InputState state;
};

TEST_F(SdlInputTest, AFingerIsMappedThroughTheLetterboxAndDoesNotAlsoPressTheMouse) {
    EXPECT_STREQ(SDL_GetHint(SDL_HINT_TOUCH_MOUSE_EVENTS), "0");
    Push(SDL_FINGERDOWN, 150.0f, 50.0f);
    // What SDL would make of the finger without the hint: a mouse press marked as coming from touch.
    PushMouseButton(SDL_MOUSEBUTTONDOWN, 150, 50, SDL_TOUCH_MOUSEID);
    Frame();
    ASSERT_EQ(state.TouchCount(), 1);
    EXPECT_EQ(state.GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(state.GetTouch(0).fingerId, 0);
    // The left bar is 100 wide and the scale is 1: x is 150 - 100 = 50, y is 200 - 50 = 150.
    EXPECT_EQ(state.GetTouch(0).position, (Vector2{50.0f, 150.0f}));  // design pixels, y up
    EXPECT_TRUE(state.PointerButtonDown(0));

    Push(SDL_FINGERUP, 150.0f, 50.0f);
    PushMouseButton(SDL_MOUSEBUTTONUP, 150, 50, SDL_TOUCH_MOUSEID);
    Frame();
    ASSERT_EQ(state.TouchCount(), 1);
    EXPECT_EQ(state.GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_TRUE(state.PointerButtonUp(0));
    Frame();
    EXPECT_EQ(state.TouchCount(), 0);
    EXPECT_FALSE(state.PointerButtonDown(0));
    EXPECT_FALSE(state.PointerButtonHeld(0)) << "no mouse press was left behind by the finger";
}

TEST_F(SdlInputTest, ATapShorterThanAFrameBeginsInOneFrameAndEndsInTheNext) {
    // Both events wait in the queue for the same poll. If the lift were applied at once, a game
    // looking once a frame would never see the touch begin.
    Push(SDL_FINGERDOWN, 120.0f, 100.0f);
    Push(SDL_FINGERUP, 120.0f, 100.0f);
    Frame();
    ASSERT_EQ(state.TouchCount(), 1);
    EXPECT_EQ(state.GetTouch(0).phase, TouchPhase::Began);
    Frame();
    ASSERT_EQ(state.TouchCount(), 1);
    EXPECT_EQ(state.GetTouch(0).phase, TouchPhase::Ended);
    Frame();
    EXPECT_EQ(state.TouchCount(), 0);
}

TEST_F(SdlInputTest, TwoFingersKeepTheirIdsAndTheMouseAndKeysArriveToo) {
    Push(SDL_FINGERDOWN, 110.0f, 10.0f, 100);
    Push(SDL_FINGERDOWN, 190.0f, 190.0f, 200);
    Frame();
    ASSERT_EQ(state.TouchCount(), 2);
    EXPECT_EQ(state.GetTouch(1).fingerId, 1);
    Push(SDL_FINGERMOTION, 180.0f, 180.0f, 200);
    Frame();
    EXPECT_EQ(state.GetTouch(0).phase, TouchPhase::Stationary);
    EXPECT_EQ(state.GetTouch(1).phase, TouchPhase::Moved);
    state.multiTouchEnabled = false;
    // No frame runs in between: the switch takes effect on the count straight away.
    EXPECT_EQ(state.TouchCount(), 1);
    Push(SDL_FINGERUP, 110.0f, 10.0f, 100);
    Push(SDL_FINGERUP, 180.0f, 180.0f, 200);
    // The first frame reports both lifts, the second clears them before the mouse is tried.
    Frame();
    Frame();

    PushMouseButton(SDL_MOUSEBUTTONDOWN, 200, 100);
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    // Only the symbol is set and the scancode stays zero, so Submit has to be found by the symbol.
    key.key.keysym.sym = SDLK_RETURN;
    SDL_PushEvent(&key);
    Frame();
    EXPECT_TRUE(state.PointerButtonDown(0));
    EXPECT_EQ(state.PointerPosition(), (Vector2{100.0f, 100.0f}));
    EXPECT_TRUE(state.ButtonDown("Submit"));
}

TEST_F(SdlInputTest, LosingTheFocusCancelsTheFingersDown) {
    Push(SDL_FINGERDOWN, 150.0f, 50.0f);
    Frame();
    ASSERT_EQ(state.TouchCount(), 1);
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    focus.window.windowID = SDL_GetWindowID(window->Handle());
    SDL_PushEvent(&focus);
    Frame();
    ASSERT_EQ(state.TouchCount(), 1);
    EXPECT_EQ(state.GetTouch(0).phase, TouchPhase::Canceled);
    // A cancelled finger also releases the pointer, or the button would stay held with nothing
    // left to lift it.
    EXPECT_TRUE(state.PointerButtonUp(0));
    Push(SDL_FINGERUP, 150.0f, 50.0f);  // the lift SDL may still send is of a finger gone
    Frame();
    EXPECT_EQ(state.TouchCount(), 0);
}

TEST_F(SdlInputTest, ClosingTheWindowIsSeenByTheWindow) {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    // The input's poll takes the quit event off the queue, so it has to pass the request on to the
    // window.
    Frame();
    EXPECT_TRUE(window->CloseRequested());
}

TEST(SdlClockTest, ALongFrameIsCappedAndFixedStepsAreExact) {
    EXPECT_FLOAT_EQ(SdlClock::Capped(0.016), 0.016f);
    EXPECT_FLOAT_EQ(SdlClock::Capped(5.0), SdlClock::kMaxFrameSeconds);
    EXPECT_FLOAT_EQ(SdlClock::Capped(-1.0), 0.0f);
    // A fixed step is returned however little real time passes between the calls.
    SdlClock fixed(0.02f, SdlClock::Pacing::Free);
    EXPECT_FLOAT_EQ(fixed.NextFrameSeconds(), 0.02f);
    EXPECT_FLOAT_EQ(fixed.NextFrameSeconds(), 0.02f);
}

TEST(LetterboxTest, FitsTheDesignCentredAndMapsPointsBack) {
    // The scale is the smaller of 300 / 100 and 200 / 200, so 1; the spare width, 300 - 100, is
    // split into two bars of 100.
    const Letterbox wide = Letterbox::Fit({300.0f, 200.0f}, {100.0f, 200.0f});
    EXPECT_EQ(wide.offset, (Vector2{100.0f, 0.0f}));
    EXPECT_FLOAT_EQ(wide.scale, 1.0f);
    EXPECT_EQ(wide.WindowToScreen({100.0f, 0.0f}, {100.0f, 200.0f}), (Vector2{0.0f, 200.0f}));
    const Letterbox tiny = Letterbox::Fit({1.0f, 1.0f}, {1080.0f, 1920.0f});
    EXPECT_GT(tiny.scale, 0.0f);
    // A window without size gives scale 0, which cannot be divided by; points then map to the
    // design's centre, (1080 / 2, 1920 / 2).
    const Letterbox none = Letterbox::Fit({0.0f, 0.0f}, {1080.0f, 1920.0f});
    EXPECT_EQ(none.scale, 0.0f);
    EXPECT_EQ(none.WindowToScreen({5.0f, 5.0f}, {1080.0f, 1920.0f}), (Vector2{540.0f, 960.0f}));
}

}  // namespace
}  // namespace platform
