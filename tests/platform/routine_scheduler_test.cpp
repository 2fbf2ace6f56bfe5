/*
 * Tests script routines and calls by name against a scene whose frames advance time by 0.1 s, so a
 * wait of a given length has a known frame in which it must end. Waiter's routines append what
 * they reach to steps, and the tests compare that list, the running count or the log with what the
 * frames played so far should have produced. The RoutineTest fixture plays frame 1 before a test
 * body begins, so the first frame a test asks for itself is frame 2. The parameterised suites put
 * one check through a table of clocks, starting points or ways for routines to end.
 */
#include "platform/scripts/routine_scheduler.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/scene_harness.h"

namespace platform {
namespace {

// A script whose routines write what they do into `steps`.
class Waiter : public Script {
    PIMO_COMPONENT(Waiter)
    static void Declare(Declaration<Waiter>& declaration) {
        // Routines and delayed calls asked for by string are looked up under the names given here.
        // The other routines are not registered, and the tests start them by calling the method
        // and passing on its result.
        declaration.Operation<&Waiter::Named>("Named");
        declaration.Operation<&Waiter::Stamp>("Stamp");
    }

    std::vector<std::string> steps;

    // The label is taken by value because a coroutine keeps its parameters in its own frame. A
    // reference to a temporary string would dangle by the time the second line is written, some
    // frames later.
    Routine Wait(std::string label, Clock clock, float seconds) {
        steps.push_back(label + " begins");
        co_await WaitSeconds{clock, seconds};
        steps.push_back(label + " ends");
    }
    // A step is noted before its wait, so step 0 is written during the start and a count of 3
    // needs two further frames to write step 2. The routine itself finishes one frame after that.
    Routine Frames(int count) {
        for (int i = 0; i < count; ++i) {
            steps.push_back("frame step " + std::to_string(i));
            co_await NextFrame{};
        }
    }
    Routine Outer() {
        steps.push_back("outer begins");
        RoutineHandle inner = StartRoutine(Wait("inner", Clock::Scaled, 0.2f));
        co_await inner;
        steps.push_back("outer ends");
    }
    // StopAllRoutines is called here from inside one of the routines it stops. The body is still
    // executing, so it runs on to its next co_await and is ended there.
    Routine StopsItself() {
        steps.push_back("before stop");
        StopAllRoutines();
        steps.push_back("after stop, until the next wait");
        co_await NextFrame{};
        steps.push_back("never");
    }
    Routine Named() {
        steps.push_back("named");
        co_await NextFrame{};
    }
    // The frame number goes into the text so that a test can tell from the log in which frame a
    // delayed call ran.
    void Stamp() { GetLog().Info("stamp at frame " + std::to_string(GetTime().FrameCount())); }
};

class RoutineTest : public ::testing::Test {
protected:
    RoutineTest() : object(harness.Object("waiter")), waiter(object.AddComponent<Waiter>()) {
        harness.Frames(1);  // frame 1: in play
    }

    // Must stay declared before the two references: members are initialised in declaration order,
    // and both references are obtained from the harness.
    testing::SceneHarness harness{0.1f};
    GameObject& object;
    Waiter& waiter;
};

// No frame is played after the start, so the one entry in steps must have been written inside
// StartRoutine.
TEST_F(RoutineTest, FirstStepRunsInsideTheStart) {
    waiter.StartRoutine(waiter.Wait("w", Clock::Scaled, 1.0f));
    EXPECT_EQ(waiter.steps, (std::vector<std::string>{"w begins"}));
}

struct ClockCase {
    Clock clock;
    bool resumesWhilePaused;
};

// RoutineTest already derives from testing::Test, so the parameter comes in through
// WithParamInterface. TestWithParam would bring a second Test base.
class RoutineClockTest : public RoutineTest, public ::testing::WithParamInterface<ClockCase> {};

// The real wait of 0.3 s is over after the first three frames. The scaled one gains nothing in 13
// frames at scale 0, then ends after three frames at scale 1, which also shows that the paused
// frames were not made up for afterwards.
TEST_P(RoutineClockTest, ScaledWaitsStandStillAtTimeScaleZeroRealWaitsGoOn) {
    harness.runtime().GetTime().SetTimeScale(0.0f);
    RoutineHandle routine = waiter.StartRoutine(waiter.Wait("w", GetParam().clock, 0.3f));
    harness.Frames(3);
    EXPECT_EQ(waiter.IsRoutineRunning(routine), !GetParam().resumesWhilePaused);
    harness.Frames(10);
    EXPECT_EQ(waiter.IsRoutineRunning(routine), !GetParam().resumesWhilePaused);
    harness.runtime().GetTime().SetTimeScale(1.0f);
    harness.Frames(3);
    EXPECT_FALSE(waiter.IsRoutineRunning(routine));
}

INSTANTIATE_TEST_SUITE_P(Clocks, RoutineClockTest,
                         ::testing::Values(ClockCase{Clock::Scaled, false}, ClockCase{Clock::Real, true}));

// A length of 0.25 s lies between two steps of 0.1 s, so rounding in the summed time cannot move
// the end to another frame. The wait begins in frame 1, whose own time does not count, and ends in
// frame 4.
TEST_F(RoutineTest, TimedWaitCountsFromTheFrameAfterItBegan) {
    RoutineHandle routine = waiter.StartRoutine(waiter.Wait("w", Clock::Real, 0.25f));
    harness.Frames(2);  // 0.2 s counted
    EXPECT_TRUE(waiter.IsRoutineRunning(routine));
    harness.Frames(1);  // 0.3 s
    EXPECT_FALSE(waiter.IsRoutineRunning(routine));
}

// Starts one timed routine from the hook it is told, and notes the frames it began and ended in.
class Timer : public Script {
    PIMO_COMPONENT(Timer)
    static void Declare(Declaration<Timer>&) {}

public:
    enum class From { BetweenFrames, OnFrame, OnLateFrame };
    From from = From::BetweenFrames;
    float seconds = 0.0f;
    // Start clears this flag, so a hook that comes again in the following frames does not start a
    // second routine and overwrite began.
    bool armed = false;
    // Zero means that the routine has not begun. The fixture frame is played first, so a real
    // start is recorded as frame 1 or later.
    uint64_t began = 0;
    uint64_t ended = 0;

    void Start() {
        armed = false;
        StartRoutine(Wait());
    }

protected:
    void OnFrame() override {
        if (armed && from == From::OnFrame) {
            Start();
        }
    }
    void OnLateFrame() override {
        if (armed && from == From::OnLateFrame) {
            Start();
        }
    }

private:
    Routine Wait() {
        began = GetTime().FrameCount();
        co_await WaitSeconds{Clock::Scaled, seconds};
        ended = GetTime().FrameCount();
    }
};

struct TimedStartCase {
    const char* name;
    Timer::From from;
    float seconds;
    float timeScale;
    // Frames from the one the wait began in to the one it ended in. For 0.25 s started between
    // frames, that is frame 1 to frame 4, so 3; started from a hook, it is frame 2 to frame 5,
    // again 3.
    uint64_t framesTaken;
};

class TimedStartTest : public ::testing::TestWithParam<TimedStartCase> {};

// However the wait begins, before or after its frame's routine step or between frames, its time counts
// from the next frame's step on; a wait of no time is over at the next step, even with time stopped.
TEST_P(TimedStartTest, AWaitCountsFromTheFrameAfterItBeganWhereverItBegan) {
    testing::SceneHarness harness{0.1f};
    Timer& timer = harness.Object("timer").AddComponent<Timer>();
    // A second script keeps a routine waiting through all the frames of the test, since its
    // hundred steps outlast the eight frames played. The timed routine is then not the only one
    // the scheduler has to step.
    Waiter& other = harness.Object("other").AddComponent<Waiter>();
    harness.Frames(1);
    other.StartRoutine(other.Frames(100));  // the steps run in full
    timer.from = GetParam().from;
    timer.seconds = GetParam().seconds;
    harness.runtime().GetTime().SetTimeScale(GetParam().timeScale);
    timer.armed = true;
    if (GetParam().from == Timer::From::BetweenFrames) {
        timer.Start();
    }
    harness.Frames(8);
    ASSERT_NE(timer.began, 0u);
    // If the wait did not end, ended is still 0 and the unsigned difference wraps to a huge
    // number, so the comparison fails instead of passing by chance.
    EXPECT_EQ(timer.ended - timer.began, GetParam().framesTaken);
}

INSTANTIATE_TEST_SUITE_P(
    Starts, TimedStartTest,
    ::testing::Values(TimedStartCase{"BetweenFrames", Timer::From::BetweenFrames, 0.25f, 1.0f, 3},
                      TimedStartCase{"BeforeTheStep", Timer::From::OnFrame, 0.25f, 1.0f, 3},
                      TimedStartCase{"AfterTheStep", Timer::From::OnLateFrame, 0.25f, 1.0f, 3},
                      TimedStartCase{"ThreeFramesOfFloatTime", Timer::From::OnFrame, 0.3f, 1.0f, 3},
                      TimedStartCase{"NoTimeWithTimeStopped", Timer::From::OnFrame, 0.0f, 0.0f, 1},
                      TimedStartCase{"NoTimeAfterTheStep", Timer::From::OnLateFrame, 0.0f, 1.0f, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RoutineTest, NextFrameResumesOncePerFrame) {
    waiter.StartRoutine(waiter.Frames(3));
    harness.Frames(2);
    EXPECT_EQ(waiter.steps, (std::vector<std::string>{"frame step 0", "frame step 1", "frame step 2"}));
}

// The inner wait of 0.2 s is over in the second frame. Finding "outer ends" in the list without a
// third frame shows that the waiting routine resumed in that same frame.
TEST_F(RoutineTest, WaitingOnAnotherRoutineResumesInTheFrameItEnds) {
    waiter.StartRoutine(waiter.Outer());
    harness.Frames(2);
    EXPECT_EQ(waiter.steps,
              (std::vector<std::string>{"outer begins", "inner begins", "inner ends", "outer ends"}));
}

TEST_F(RoutineTest, AWaiterIsReleasedWhenTheRoutineItWaitsOnIsStopped) {
    RoutineHandle inner = waiter.StartRoutine(waiter.Wait("inner", Clock::Scaled, 100.0f));
    // The captures live in the lambda object and not in the coroutine's frame, so the lambda must
    // be a named local that outlives the routine. Called as a temporary, it would leave the
    // resumed body reading destroyed captures.
    auto outer = [&]() -> Routine {
        co_await inner;
        waiter.steps.push_back("released");
    };
    waiter.StartRoutine(outer());
    waiter.StopRoutine(inner);
    harness.Frames(1);
    EXPECT_EQ(waiter.steps.back(), "released");
}

// Waiters resume in the order they began waiting, and only the routines of the script whose object goes
// inactive end with it, however the scheduler files routines by script.
TEST_F(RoutineTest, WaitersResumeInTurnAndOnlyTheirOwnScriptsObjectEndsThem) {
    GameObject& otherObject = harness.Object("other");
    Waiter& other = otherObject.AddComponent<Waiter>();
    harness.Frames(1);
    RoutineHandle inner = waiter.StartRoutine(waiter.Wait("inner", Clock::Scaled, 0.15f));
    // The label is a by-value parameter and so is kept in each coroutine's frame, while inner is
    // reached through the lambda, which lives until the test ends. One lambda can therefore serve
    // three routines on two scripts.
    auto waitFor = [&](Waiter& script, std::string label) -> Routine {
        co_await inner;
        script.steps.push_back(label);
    };
    waiter.StartRoutine(waitFor(waiter, "first"));
    other.StartRoutine(waitFor(other, "never"));
    waiter.StartRoutine(waitFor(waiter, "second"));
    // This ends the waiter in the middle of the three. The inner wait of 0.15 s runs out in the
    // second frame after this, and the remaining two must then resume in the order in which they
    // began waiting.
    otherObject.SetActive(false);
    harness.Frames(3);
    EXPECT_EQ(waiter.steps, (std::vector<std::string>{"inner begins", "inner ends", "first", "second"}));
    EXPECT_TRUE(other.steps.empty());
    EXPECT_EQ(harness.runtime().GetRoutines().RunningCount(), 0u);
}

struct EndCase {
    const char* name;
    // A plain function pointer is enough because the lambdas in the table capture nothing. They
    // get what they need through the arguments.
    void (*end)(testing::SceneHarness&, GameObject&, Waiter&);
};

class RoutineEndTest : public RoutineTest, public ::testing::WithParamInterface<EndCase> {};

// The timed wait could run out by itself in the one frame that the "Destroyed" case plays. The
// ten-step routine could not, so a count of zero shows that it was ended and did not just finish.
TEST_P(RoutineEndTest, RoutinesEndWithTheirObject) {
    waiter.StartRoutine(waiter.Wait("w", Clock::Real, 0.1f));
    waiter.StartRoutine(waiter.Frames(10));
    GetParam().end(harness, object, waiter);
    EXPECT_EQ(harness.runtime().GetRoutines().RunningCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Ends, RoutineEndTest,
    ::testing::Values(EndCase{"Deactivated", [](testing::SceneHarness&, GameObject& object,
                                                Waiter&) { object.SetActive(false); }},
                      EndCase{"ParentDeactivated",
                              [](testing::SceneHarness& harness, GameObject& object, Waiter&) {
                                  GameObject& parent = harness.Object("parent");
                                  object.SetParent(&parent);
                                  parent.SetActive(false);
                              }},
                      EndCase{"Destroyed",
                              [](testing::SceneHarness& harness, GameObject& object, Waiter&) {
                                  // Destruction waits for the end of a frame, hence the frame
                                  // played here. Afterwards the fixture's object and waiter
                                  // references must not be used, and the check goes through the
                                  // runtime instead.
                                  harness.runtime().Destroy(object);
                                  harness.Frames(1);
                              }},
                      EndCase{"StoppedByItsScript", [](testing::SceneHarness&, GameObject&,
                                                       Waiter& waiter) { waiter.StopAllRoutines(); }}),
    [](const auto& info) { return std::string(info.param.name); });

// A request to destroy takes effect at the end of the next frame. Until then the object counts as
// in play, so the start is neither refused nor warned about, and the routine goes away with its
// object.
TEST_F(RoutineTest, AnObjectAskedToBeDestroyedStartsRoutinesUntilTheFrameEnds) {
    harness.runtime().Destroy(object);
    waiter.StartRoutine(waiter.Frames(10));
    EXPECT_EQ(waiter.steps, (std::vector<std::string>{"frame step 0"}));
    EXPECT_TRUE(harness.Warnings().empty());
    harness.Frames(1);
    EXPECT_EQ(harness.runtime().GetRoutines().RunningCount(), 0u);
}

TEST_F(RoutineTest, ARoutineThatStopsItsOwnScriptEndsAtItsNextWait) {
    waiter.StartRoutine(waiter.StopsItself());
    harness.Frames(2);
    EXPECT_EQ(waiter.steps, (std::vector<std::string>{"before stop", "after stop, until the next wait"}));
    EXPECT_EQ(harness.runtime().GetRoutines().RunningCount(), 0u);
}

// Disabling a script and deactivating its object are different switches, and only the second ends
// routines. The handle is checked between the two to tell them apart.
TEST_F(RoutineTest, DisablingOnlyTheScriptKeepsItsRoutinesUntilTheObjectGoesInactive) {
    RoutineHandle routine = waiter.StartRoutine(waiter.Frames(10));
    waiter.SetEnabled(false);
    EXPECT_TRUE(waiter.IsRoutineRunning(routine));
    object.SetActive(false);
    EXPECT_FALSE(waiter.IsRoutineRunning(routine));
}

TEST_F(RoutineTest, StartedByNameOrRefusedWithAWarning) {
    waiter.StartRoutine("Named");
    EXPECT_EQ(waiter.steps, (std::vector<std::string>{"named"}));
    // A refused start still returns a handle, and that handle reports not running, so a caller can
    // query it without a separate check.
    RoutineHandle missing = waiter.StartRoutine("Missing");
    EXPECT_FALSE(waiter.IsRoutineRunning(missing));
    EXPECT_EQ(harness.Warnings(),
              (std::vector<std::string>{"Waiter on \"waiter\" has no routine named \"Missing\""}));
}

// The call is due after 0.3 s of scaled time. Frames 2 to 6 pass at scale 0 and add nothing, then
// frames 7, 8 and 9 add 0.1 s each, which gives the stamp at frame 9.
TEST_F(RoutineTest, DelayedCallsRunOnScaledTimeAndEndWithTheObjectNotItsActivity) {
    waiter.Invoke("Stamp", 0.3f);  // scheduled in frame 1
    EXPECT_TRUE(waiter.IsInvoking("Stamp"));
    harness.runtime().GetTime().SetTimeScale(0.0f);
    harness.Frames(5);
    EXPECT_TRUE(harness.Infos().empty());
    harness.runtime().GetTime().SetTimeScale(1.0f);
    object.SetActive(false);  // a delayed call outlives deactivation
    harness.Frames(3);
    EXPECT_EQ(harness.Infos(), (std::vector<std::string>{"stamp at frame 9"}));

    waiter.Invoke("Stamp", 0.2f);
    // The call needs 0.2 s and would be due in the second frame from here, but the object goes at
    // the end of the first. The log therefore keeps its single entry from before.
    harness.runtime().Destroy(object);  // at the end of the next frame, before the call is due
    harness.Frames(3);
    EXPECT_EQ(harness.Infos().size(), 1u);
    EXPECT_EQ(harness.runtime().GetDelayedCalls().PendingCount(), 0u);
}

// Both scripts have a call of the same name due at the same time, so a cancel that matched on the
// name alone would also drop the other script's call and leave the log empty.
TEST_F(RoutineTest, CancellingADelayedCallDropsOnlyThatOperationOfThatScript) {
    Waiter& other = harness.Object("other").AddComponent<Waiter>();
    waiter.Invoke("Stamp", 0.1f);
    other.Invoke("Stamp", 0.1f);
    waiter.CancelInvoke("Stamp");
    waiter.CancelInvoke("Nothing");  // nothing of that name is pending: nothing else goes
    EXPECT_FALSE(waiter.IsInvoking("Stamp"));
    EXPECT_TRUE(other.IsInvoking("Stamp"));
    harness.Frames(3);
    EXPECT_EQ(harness.Infos().size(), 1u);
    EXPECT_EQ(harness.runtime().GetDelayedCalls().PendingCount(), 0u);
}

// Calls that ran are cleared away between frames; the calls still pending must stay their own script's,
// each findable and cancellable by name.
TEST_F(RoutineTest, CancellingAfterEarlierCallsRanDropsOnlyThatOperationOfThatScript) {
    // The first call is due within 0.1 s and runs in frame 2. The three others need 0.25 s, which
    // is reached in frame 4, so the cancel falls between the two groups and works on a list from
    // which an entry has already gone.
    Waiter& other = harness.Object("other").AddComponent<Waiter>();
    waiter.Invoke("Stamp", 0.05f);  // runs in the next frame, before the others
    waiter.Invoke("Stamp", 0.25f);
    other.Invoke("Stamp", 0.25f);
    waiter.Invoke("Named", 0.25f);
    harness.Frames(1);
    ASSERT_EQ(harness.Infos().size(), 1u);
    waiter.CancelInvoke("Stamp");
    EXPECT_FALSE(waiter.IsInvoking("Stamp"));
    EXPECT_TRUE(waiter.IsInvoking("Named"));
    EXPECT_TRUE(other.IsInvoking("Stamp"));
    harness.Frames(3);
    EXPECT_EQ(harness.Infos().size(), 2u);  // the first and the other script's
    EXPECT_EQ(waiter.steps, (std::vector<std::string>{"named"}));
    EXPECT_EQ(harness.runtime().GetDelayedCalls().PendingCount(), 0u);
}

// The comparison is with a list of exactly one warning, so a warning repeated in the second frame
// would fail the test too.
TEST_F(RoutineTest, DelayedCallOfAnUnknownOperationWarnsAndDoesNothing) {
    waiter.Invoke("Nothing", 0.0f);
    harness.Frames(2);
    EXPECT_EQ(
        harness.Warnings(),
        (std::vector<std::string>{"Waiter on \"waiter\" has no operation named \"Nothing\" to call later"}));
}

}  // namespace
}  // namespace platform
