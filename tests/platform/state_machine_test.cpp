/*
 * Tests state machines built from components on one object: the machine, its named states and the
 * transitions between them. An event sent to the object or through the runtime's game events is
 * matched against the current state, the event name and the kind of source, and a match enters the
 * target state and runs its entry actions. The authored fixture records each entry as "from>to" in
 * path, so tests can check the whole route and not just the final state. Nothing is entered until
 * the first frame runs, which is why most tests run one before sending events. Frames of a tenth
 * of a second drive the timed transitions.
 */
#include "platform/ui/state_machine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/state_machine_state.h"
#include "platform/ui/text_label.h"
#include "tests/support/scene_harness.h"

namespace platform {
namespace {

TEST(StateMachineTest, EventsReachEveryMachineOnTheObjectAndItsListeners) {
    testing::SceneHarness harness;
    GameObject& object = harness.Object("door");
    StateMachine& first = object.AddComponent<StateMachine>();
    StateMachine& second = object.AddComponent<StateMachine>();
    std::vector<std::string> heard;
    first.Received().Subscribe({nullptr, 1}, [&](std::string_view name) { heard.emplace_back(name); });

    // Sending to the object reaches both machines, whereas SendEvent on one machine reaches that
    // one alone, so "Close" must not show up in the first machine's record or its listener.
    SendStateMachineEvent(object, "Open");
    second.SendEvent("Close");
    EXPECT_EQ(first.ReceivedEvents(), (std::vector<std::string>{"Open"}));
    EXPECT_EQ(second.ReceivedEvents(), (std::vector<std::string>{"Open", "Close"}));
    EXPECT_EQ(heard, (std::vector<std::string>{"Open"}));
    EXPECT_TRUE(harness.Warnings().empty());
}

TEST(StateMachineTest, AnEventToAnObjectWithoutAMachineWarnsOnce) {
    testing::SceneHarness harness;
    SendStateMachineEvent(harness.Object("wall"), "Open");
    EXPECT_EQ(harness.Warnings(),
              (std::vector<std::string>{"\"wall\" has no state machine to receive the event \"Open\""}));
}

}  // namespace
}  // namespace platform

namespace platform {
namespace {

// A machine with states "Idle", "Open" and "Shut" on the object "Door".
class AuthoredStateMachineTest : public ::testing::Test {
protected:
    // door is a reference taken from harness, so harness has to be declared before it. The
    // constructor only sets things up; tests add transitions and entry actions before the first
    // frame enters "Idle".
    AuthoredStateMachineTest() : door(harness.Object("Door")) {
        harness.runtime().AddScene("Here", [](Runtime&) {});
        harness.runtime().AddScene("Next", [](Runtime& runtime) { runtime.CreateObject("NextRoot"); });
        machine = &door.AddComponent<StateMachine>();
        machine->initialState = "Idle";
        // Tests pick states by position: 0 is "Idle", 1 is "Open" and 2 is "Shut". Changing this
        // order would attach their entry actions to the wrong states.
        for (const char* name : {"Idle", "Open", "Shut"}) {
            states.push_back(&door.AddComponent<StateMachineState>());
            states.back()->stateName = name;
        }
        StateMachine::Trace(harness.runtime())
            .stateEntered.Subscribe({nullptr, 1},
                                    [&](const StateMachine&, std::string_view from, std::string_view to) {
                                        // The first entry has no state before it, so it is
                                        // recorded as ">Idle"; the event that opens the door then
                                        // adds "Idle>Open".
                                        path.push_back(std::string(from) + ">" + std::string(to));
                                    });
    }

    // Returns the new transition so that a caller can set further fields on it, as the timed test
    // does with afterSeconds.
    StateTransition& Transition(std::string from, std::string event, StateTransition::Source source,
                                std::string to) {
        StateTransition& transition = door.AddComponent<StateTransition>();
        transition.from = std::move(from);
        transition.eventName = std::move(event);
        transition.source = source;
        transition.to = std::move(to);
        return transition;
    }

    testing::SceneHarness harness;
    GameObject& door;
    StateMachine* machine = nullptr;
    std::vector<StateMachineState*> states;
    std::vector<std::string> path;
};

TEST_F(AuthoredStateMachineTest, EachKindOfEventMovesOnlyItsOwnTransitions) {
    struct Case {
        StateTransition::Source source;
        void (*send)(Runtime&, GameObject&, const char*);
        void (*sendOther)(Runtime&, GameObject&, const char*);
    };
    // Neither lambda captures anything, which is what lets it convert to the plain function
    // pointers in Case.
    auto stateMachineEvent = [](Runtime&, GameObject& target, const char* name) {
        SendStateMachineEvent(target, name);
    };
    auto gameEvent = [](Runtime& runtime, GameObject&, const char* name) {
        runtime.GetGameEvents().Send(name);
    };
    // Each row pairs a source with its matching sender and with the sender of the other kind, so
    // both directions of a mix-up are tried.
    const Case cases[] = {{StateTransition::Source::StateMachineEvent, stateMachineEvent, gameEvent},
                          {StateTransition::Source::GameEvent, gameEvent, stateMachineEvent}};
    for (const Case& test : cases) {
        SCOPED_TRACE(static_cast<int>(test.source));
        // A separate harness for each row starts the machine in "Idle" again and keeps warnings
        // and events of one row out of the other. The fixture's own door takes no part.
        testing::SceneHarness local;
        GameObject& object = local.Object("Door");
        StateMachine& flow = object.AddComponent<StateMachine>();
        flow.initialState = "Idle";
        for (const char* name : {"Idle", "Open"}) {
            object.AddComponent<StateMachineState>().stateName = name;
        }
        StateTransition& transition = object.AddComponent<StateTransition>();
        transition.from = "Idle";
        transition.eventName = "Push";
        transition.source = test.source;
        transition.to = "Open";
        local.Frames(1);
        EXPECT_EQ(flow.CurrentState(), "Idle");

        // Three near misses come before or after the one real match: right name by the wrong
        // route, right route with the wrong name, and a repeat once "Idle" has been left.
        test.sendOther(local.runtime(), object, "Push");
        EXPECT_EQ(flow.CurrentState(), "Idle");
        test.send(local.runtime(), object, "Pull");
        EXPECT_EQ(flow.CurrentState(), "Idle");
        test.send(local.runtime(), object, "Push");
        EXPECT_EQ(flow.CurrentState(), "Open");
        test.send(local.runtime(), object, "Push");  // "from Idle" no longer matches
        EXPECT_EQ(flow.CurrentState(), "Open");
        // Reads the state by name through the runtime as well, and the assertion stops the test
        // before an empty result is dereferenced.
        const std::optional<Value> read = local.runtime().ReadState(flow, "currentState");
        ASSERT_TRUE(read && read->Get<std::string>());
        EXPECT_EQ(*read->Get<std::string>(), "Open");
        EXPECT_TRUE(local.Warnings().empty());
    }
}

TEST_F(AuthoredStateMachineTest, EnteringAStateRunsEachOfItsActionsInOrder) {
    GameObject& lamp = harness.Object("Lamp");
    GameObject& sign = harness.Object("Sign");
    // The sign starts inactive and the lamp active, so each action makes a change that the
    // listener below can see.
    sign.SetActive(false);
    TextLabel& label = harness.Object("Label").AddComponent<TextLabel>();
    StateMachineState& open = *states[1];
    open.deactivate = {&lamp};
    open.activate = {&sign};
    open.onEnter.SetCalls({{&label, "SetText", Value("Welcome")}});
    open.sendGameEvent = "DoorOpened";
    open.loadScene = "Next";
    std::vector<std::string> seen;
    // The listener looks at the scene in the middle of the entry. Its one string therefore proves
    // that deactivate, activate and the onEnter call all ran before the game event went out.
    harness.runtime().GetGameEvents().Sent().Subscribe({nullptr, 2}, [&](std::string_view name) {
        // When the game event goes out, the earlier actions have happened and the scene is still this one.
        seen.push_back(std::string(name) + (lamp.ActiveSelf() ? " lamp on" : " lamp off") +
                       (sign.ActiveSelf() ? " sign on " : " sign off ") + label.Text());
    });
    // An empty from accepts the machine's current state without naming it; here that is "Idle", as
    // the path at the end shows.
    Transition("", "Push", StateTransition::Source::StateMachineEvent, "Open");
    harness.Frames(1);

    SendStateMachineEvent(door, "Push");
    EXPECT_EQ(seen, (std::vector<std::string>{"DoorOpened lamp off sign on Welcome"}));
    // The entry has only asked for the scene. The load happens in the next frame, so the actions
    // finish with their target objects still in place.
    EXPECT_EQ(harness.runtime().FindObject("NextRoot"), nullptr);
    harness.Frames(1);
    EXPECT_EQ(harness.runtime().GetActiveSceneName(), "Next");
    EXPECT_NE(harness.runtime().FindObject("NextRoot"), nullptr);
    EXPECT_EQ(path, (std::vector<std::string>{">Idle", "Idle>Open"}));
}

TEST_F(AuthoredStateMachineTest, TheInitialStateIsEnteredAtTheFirstFrameAndEarlierEventsWait) {
    GameObject& lamp = harness.Object("Lamp");
    states[0]->deactivate = {&lamp};
    Transition("Idle", "Push", StateTransition::Source::StateMachineEvent, "Open");
    // Wakes the objects without running a frame, leaving the machine alive but in no state yet.
    harness.Awaken();
    // No state is current, so the event cannot match now. It has to be kept until "Idle" is
    // entered; if it were dropped, path would end at ">Idle".
    SendStateMachineEvent(door, "Push");
    EXPECT_EQ(machine->CurrentState(), "");
    EXPECT_TRUE(lamp.ActiveSelf());
    harness.Frames(1);
    // The lamp goes dark through the entry action of "Idle", which shows that the initial state is
    // properly entered and not skipped on the way to "Open".
    EXPECT_FALSE(lamp.ActiveSelf());
    EXPECT_EQ(path, (std::vector<std::string>{">Idle", "Idle>Open"}));
}

TEST_F(AuthoredStateMachineTest, EventsRaisedByAnEntryWaitForItAndAnEndlessChainIsCutOff) {
    // Open sends "Loop", which leads to Shut, whose entry sends "Loop" again, which leads to Open...
    states[1]->sendGameEvent = "Loop";
    // With both states sending "Loop", each entry causes the next transition and the chain would
    // never end by itself. The limit is what lets the single Push below return.
    states[2]->sendGameEvent = "Loop";
    Transition("Idle", "Push", StateTransition::Source::StateMachineEvent, "Open");
    Transition("Open", "Loop", StateTransition::Source::GameEvent, "Shut");
    Transition("Shut", "Loop", StateTransition::Source::GameEvent, "Open");
    harness.Frames(1);
    SendStateMachineEvent(door, "Push");
    // After "Idle>Open" the odd transitions lead to "Open" and the even ones to "Shut", so the
    // 64th is "Open>Shut" and the machine rests in "Shut". The "Loop" from that last entry is
    // dropped with one warning.
    EXPECT_EQ(path.size(), 1u + 64u);  // the initial entry, then 64 transitions
    EXPECT_EQ(path[1], "Idle>Open");
    EXPECT_EQ(path[2], "Open>Shut");
    EXPECT_EQ(harness.Warnings(),
              (std::vector<std::string>{"StateMachine on \"Door\": more than 64 transitions in one chain of "
                                        "events; the rest is dropped"}));
}

TEST_F(AuthoredStateMachineTest, ATimedTransitionLeavesAfterItsSecondsCountedFromEachEntry) {
    // Open leaves for Shut by itself 1 s after each entry; Shut goes back to Open on "Push".
    Transition("Idle", "Push", StateTransition::Source::StateMachineEvent, "Open");
    Transition("Shut", "Push", StateTransition::Source::StateMachineEvent, "Open");
    Transition("Open", "Pull", StateTransition::Source::StateMachineEvent, "Idle");
    // A timed transition has no event name; afterSeconds makes it fire by the clock instead.
    Transition("Open", "", StateTransition::Source::StateMachineEvent, "Shut").afterSeconds = 1.0f;
    harness.Frames(1);
    harness.RunFor(2.0f);  // a timed transition out of another state does not move Idle
    EXPECT_EQ(machine->CurrentState(), "Idle");

    SendStateMachineEvent(door, "Push");
    harness.Frames(9);                // 0.9 s
    // The timed transition's own eventName is also empty, so comparing names alone would make this
    // send trigger it 0.1 s early.
    SendStateMachineEvent(door, "");  // an unnamed event is not the time
    EXPECT_EQ(machine->CurrentState(), "Open");
    // The tenth frame brings the wait to 1.0 s, and the transition fires in that same frame.
    harness.Frames(1);
    EXPECT_EQ(machine->CurrentState(), "Shut");

    // Left early, the old wait is void: a new entry counts its own second.
    SendStateMachineEvent(door, "Push");
    harness.Frames(5);
    // Leaves after 0.5 s and comes straight back. Nine more frames make 1.4 s since the first
    // entry but 0.9 s since the second, so "Open" would already be gone if the old wait still
    // counted.
    SendStateMachineEvent(door, "Pull");
    SendStateMachineEvent(door, "Push");
    harness.Frames(9);
    EXPECT_EQ(machine->CurrentState(), "Open");
    harness.Frames(1);
    EXPECT_EQ(machine->CurrentState(), "Shut");

    // On paused time the wait stands still.
    SendStateMachineEvent(door, "Push");
    // At time scale 0 the three seconds of frames add nothing to the wait. Once the scale is back
    // at 1, the full second is still needed.
    harness.runtime().GetTime().SetTimeScale(0.0f);
    harness.RunFor(3.0f);
    EXPECT_EQ(machine->CurrentState(), "Open");
    harness.runtime().GetTime().SetTimeScale(1.0f);
    harness.RunFor(1.0f);
    EXPECT_EQ(machine->CurrentState(), "Shut");
    // The complete route also rules out a stray extra move, such as a voided wait firing later,
    // which checks of the current state could miss.
    EXPECT_EQ(path, (std::vector<std::string>{">Idle", "Idle>Open", "Open>Shut", "Shut>Open", "Open>Idle",
                                              "Idle>Open", "Open>Shut", "Shut>Open", "Open>Shut"}));
    EXPECT_TRUE(harness.Warnings().empty());
}

TEST_F(AuthoredStateMachineTest, ATransitionToAMissingStateWarnsAndStays) {
    // "Ajar" is not among the fixture's states. The name is looked up when the transition fires,
    // so the mistake surfaces as a warning at the event and leaves the machine where it was.
    Transition("Idle", "Push", StateTransition::Source::StateMachineEvent, "Ajar");
    harness.Frames(1);
    SendStateMachineEvent(door, "Push");
    EXPECT_EQ(machine->CurrentState(), "Idle");
    EXPECT_EQ(harness.Warnings(),
              (std::vector<std::string>{
                  "StateMachine on \"Door\" has no state named \"Ajar\"; it stays in \"Idle\""}));
    // The event counts as received even though the move failed.
    EXPECT_EQ(machine->ReceivedEvents(), (std::vector<std::string>{"Push"}));
}

TEST_F(AuthoredStateMachineTest, AnInactiveMachineRecordsButDoesNotMove) {
    Transition("Idle", "Push", StateTransition::Source::StateMachineEvent, "Open");
    Transition("Idle", "Go", StateTransition::Source::GameEvent, "Open");
    harness.Frames(1);
    // Deactivating the object must block both routes, so one event of each kind is sent before the
    // state is checked.
    door.SetActive(false);
    SendStateMachineEvent(door, "Push");
    harness.runtime().GetGameEvents().Send("Go");
    EXPECT_EQ(machine->CurrentState(), "Idle");
    door.SetActive(true);
    // The same event that was ignored a moment ago now moves the machine, so it was the inactive
    // object that held it back.
    harness.runtime().GetGameEvents().Send("Go");
    EXPECT_EQ(machine->CurrentState(), "Open");
    // "Push" was recorded while inactive. Neither "Go" appears, because game events are not
    // entered in this list even when they cause a transition.
    EXPECT_EQ(machine->ReceivedEvents(), (std::vector<std::string>{"Push"}));
}

}  // namespace
}  // namespace platform
