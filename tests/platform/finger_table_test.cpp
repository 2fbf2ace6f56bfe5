/*
 * Feeds scripted device events into a FingerTable and checks the touches and the pointer that
 * InputState then shows. Each frame follows the same order: BeginFrame on the input, the events or
 * placed touches into the table, FinishFrame to hand the result over, and then the reads. The same
 * table and input must serve all the frames of a sequence, since phases and numbers carry over
 * from one frame to the next. The sequences are written as data, with the expected touches of a
 * frame as one line of text.
 */
#include "platform/input/finger_table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/input/input.h"
#include "platform/text/text_format.h"

namespace platform {
namespace {

// One device event; the finger is the device's own name for it.
struct Event {
    enum class Kind { Down, Move, Up, Cancel, CancelAll };
    Kind kind;
    // The defaults serve CancelAll, which names neither a finger nor a place.
    int64_t finger = 0;
    Vector2 at{};
};

Event Down(int64_t finger, Vector2 at) {
    return {Event::Kind::Down, finger, at};
}
Event Move(int64_t finger, Vector2 at) {
    return {Event::Kind::Move, finger, at};
}
Event Up(int64_t finger, Vector2 at) {
    return {Event::Kind::Up, finger, at};
}
Event Cancel(int64_t finger, Vector2 at) {
    return {Event::Kind::Cancel, finger, at};
}
Event CancelAll() {
    return {Event::Kind::CancelAll};
}

void Apply(const Event& event, FingerTable& table) {
    switch (event.kind) {
        case Event::Kind::Down:
            table.AddFingerDown(event.finger, event.at);
            return;
        case Event::Kind::Move:
            table.AddFingerMove(event.finger, event.at);
            return;
        case Event::Kind::Up:
            table.AddFingerUp(event.finger, event.at);
            return;
        case Event::Kind::Cancel:
            table.AddFingerCancel(event.finger, event.at);
            return;
        case Event::Kind::CancelAll:
            table.CancelAll();
            return;
    }
}

// The frame's touches as "number phase (x, y)", joined by "; ", so a failure shows the whole frame.
std::string Touches(const InputState& input) {
    std::string text;
    for (int32_t index = 0; index < input.TouchCount(); ++index) {
        const Touch& touch = input.GetTouch(index);
        // The number shown is the one the table gave out, not the device's name: Down(7, ...) on
        // an empty table reads as "0 Began". The separator is put before each touch but the first.
        text += FormatText("{0}{1} {2} ({3}, {4})", index > 0 ? "; " : "", touch.fingerId,
                           TouchPhaseName(touch.phase), touch.position.x, touch.position.y);
    }
    return text;
}

struct Frame {
    std::vector<Event> events;
    std::string touches;  // what the frame reads after its events
};

struct Case {
    const char* name;
    std::vector<Frame> frames;
};

TEST(FingerTableTest, EventSequencesGiveEachFrameItsTouches) {
    // A finger shows one phase a frame. In the short tap, Down, Move and Up arrive together: the
    // frame reads Began at the last place, (5, 6), and the end waits for the next frame. A number
    // stays taken while its touch is still shown: 100 and 200 get 0 and 1, and as 100 still reads
    // Ended under 0 when 300 arrives, 300 gets 2. A frame later 0 is free and goes to 400, which
    // is then listed first.
    const Case cases[] = {
        {"a finger comes down, moves, rests and lifts",
         {{{Down(7, {1, 2})}, "0 Began (1, 2)"},
          {{Move(7, {3, 4})}, "0 Moved (3, 4)"},
          {{}, "0 Stationary (3, 4)"},
          {{Up(7, {5, 6})}, "0 Ended (5, 6)"},
          {{}, ""}}},
        {"a tap shorter than a frame begins in it and ends in the next",
         {{{Down(7, {1, 2}), Move(7, {3, 4}), Up(7, {5, 6})}, "0 Began (5, 6)"},
          {{}, "0 Ended (5, 6)"},
          {{}, ""}}},
        {"two fingers keep their numbers, and a number comes back once its finger is gone",
         {{{Down(100, {1, 1}), Down(200, {2, 2})}, "0 Began (1, 1); 1 Began (2, 2)"},
          {{Up(100, {1, 1}), Down(300, {3, 3})}, "0 Ended (1, 1); 1 Stationary (2, 2); 2 Began (3, 3)"},
          {{Down(400, {4, 4})}, "0 Began (4, 4); 1 Stationary (2, 2); 2 Stationary (3, 3)"},
          {{Move(200, {5, 5})}, "0 Stationary (4, 4); 1 Moved (5, 5); 2 Stationary (3, 3)"}}},
        {"a device name used again after its lift is a new finger, even within the frame",
         {{{Down(1, {1, 1}), Up(1, {1, 1}), Down(1, {2, 2})}, "0 Began (1, 1); 1 Began (2, 2)"},
          {{}, "0 Ended (1, 1); 1 Stationary (2, 2)"}}},
        {"a canceled finger reads Canceled, also one that began in the same frame",
         {{{Down(5, {1, 1})}, "0 Began (1, 1)"},
          {{Cancel(5, {2, 2}), Down(6, {3, 3}), Cancel(6, {4, 4})}, "0 Canceled (2, 2); 1 Began (4, 4)"},
          {{}, "1 Canceled (4, 4)"},
          {{}, ""}}},
        {"cancelling all takes every finger down where it is, and leaves a lifted one ended",
         {{{Down(1, {1, 1}), Down(2, {2, 2})}, "0 Began (1, 1); 1 Began (2, 2)"},
          {{Up(1, {1, 1}), CancelAll()}, "0 Ended (1, 1); 1 Canceled (2, 2)"},
          {{CancelAll()}, ""}}},
        {"a move, lift or cancel of a finger never down is ignored",
         {{{Move(9, {1, 1}), Up(9, {1, 1}), Cancel(9, {1, 1})}, ""}, {{Down(3, {2, 2})}, "0 Began (2, 2)"}}},
        {"events of a finger after its lift are ignored",
         {{{Down(3, {1, 1})}, "0 Began (1, 1)"},
          {{Up(3, {2, 2}), Move(3, {9, 9}), Up(3, {9, 9}), Cancel(3, {9, 9})}, "0 Ended (2, 2)"},
          {{Move(3, {9, 9})}, ""}}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // A fresh pair for each case, so no finger or number leaks from one sequence into the
        // next.
        FingerTable table;
        InputState input;
        for (size_t frame = 0; frame < test.frames.size(); ++frame) {
            input.BeginFrame(1.0f / 60.0f);
            for (const Event& event : test.frames[frame].events) {
                Apply(event, table);
            }
            table.FinishFrame(input);
            EXPECT_EQ(Touches(input), test.frames[frame].touches) << "frame " << frame;
        }
    }
}

TEST(FingerTableTest, FingersPastTheRoomAreDroppedWithTheirEvents) {
    FingerTable table;
    InputState input;
    input.BeginFrame(1.0f / 60.0f);
    // The loop includes kMaxTouches itself and so sends one finger more than there is room for.
    // The literals below fit a limit of 10: finger 9 is the last one kept and finger 10 the one
    // dropped.
    for (int64_t finger = 0; finger <= static_cast<int64_t>(InputState::kMaxTouches); ++finger) {
        table.AddFingerDown(finger, {static_cast<float>(finger), 0});
    }
    table.FinishFrame(input);
    // An assertion that stops the test, because the reads by index below need the touches to be
    // there.
    ASSERT_EQ(input.TouchCount(), static_cast<int32_t>(InputState::kMaxTouches));
    EXPECT_EQ(input.GetTouch(9).fingerId, 9);

    input.BeginFrame(1.0f / 60.0f);
    table.AddFingerUp(10, {10, 0});  // the dropped one
    // A real lift beside the ignored one: just finger 0 may end, and its neighbour must rest as if
    // nothing had come in for finger 10.
    table.AddFingerUp(0, {0, 0});
    table.FinishFrame(input);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(input.GetTouch(1).phase, TouchPhase::Stationary);
}

// The first touch drives the pointer as a mouse would, a canceled one releasing its button; with no finger
// down, the table leaves the pointer to the mouse.
TEST(FingerTableTest, TheFirstFingerPressesThePointerAndAnIdleTableLeavesItAlone) {
    FingerTable table;
    InputState input;
    input.BeginFrame(1.0f / 60.0f);
    table.AddFingerDown(1, {10, 20});
    table.FinishFrame(input);
    EXPECT_TRUE(input.PointerButtonDown());
    EXPECT_EQ(input.PointerPosition(), (Vector2{10, 20}));

    input.BeginFrame(1.0f / 60.0f);
    table.AddFingerCancel(1, {30, 40});
    table.FinishFrame(input);
    EXPECT_TRUE(input.PointerButtonUp());

    // The first round is the frame right after the canceled touch was shown, the second follows a
    // frame without any touch. In neither may the table hold on to the pointer.
    for (int frame = 0; frame < 2; ++frame) {
        input.BeginFrame(1.0f / 60.0f);
        // Set before FinishFrame, so a table that still wrote the pointer while idle would
        // overwrite it and be noticed.
        input.SetPointerPosition({70, 80});
        table.FinishFrame(input);
        EXPECT_EQ(input.PointerPosition(), (Vector2{70, 80}));
        EXPECT_EQ(input.TouchCount(), 0);
    }
}

// Touches placed as a recording gives them keep their numbers and order, go on as fingers do, and a
// finger that comes down meanwhile takes the lowest number free.
TEST(FingerTableTest, PlacedTouchesKeepTheirNumbersAndGoOnAsFingers) {
    FingerTable table;
    InputState input;
    // The numbers are neither in order nor starting at 0, so a table that renumbered or sorted the
    // touches would fail the comparison.
    const Touch placed[] = {{4, TouchPhase::Began, {1, 1}}, {2, TouchPhase::Moved, {2, 2}}};
    input.BeginFrame(1.0f / 60.0f);
    table.Place(placed, input);
    input.SetPointerPosition({50, 50});  // the mouse after the touches, within the frame, has the last word
    // Finishing must not move the pointer back to the first touch at (1, 1).
    table.FinishFrame(input);
    EXPECT_EQ(Touches(input), "4 Began (1, 1); 2 Moved (2, 2)");
    EXPECT_EQ(input.PointerPosition(), (Vector2{50, 50}));

    input.BeginFrame(1.0f / 60.0f);
    table.AddFingerDown(77, {3, 3});
    // A placed touch is addressed by its own number, as there is no device name for it. Finger 77
    // comes down while 4 and 2 are taken, so it gets 0 and is listed after them.
    table.AddFingerUp(4, {5, 5});
    table.FinishFrame(input);
    EXPECT_EQ(Touches(input), "4 Ended (5, 5); 2 Stationary (2, 2); 0 Began (3, 3)");

    input.BeginFrame(1.0f / 60.0f);
    table.FinishFrame(input);
    // Touch 4 is gone after the frame that showed its end, and the others keep their numbers and
    // order.
    EXPECT_EQ(Touches(input), "2 Stationary (2, 2); 0 Stationary (3, 3)");
}

}  // namespace
}  // namespace platform
