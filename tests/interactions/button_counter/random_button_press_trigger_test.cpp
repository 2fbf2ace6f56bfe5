/*
 * Drives a press counter with three buttons and checks what it reports. The fixture wires the
 * buttons, label, state machine and counter together before any frame runs, so a test can still
 * change the counter's fields and then play the first frame. From there each click travels from a
 * button to the counter, which logs it, rewrites the label and, once enough presses are in, sends
 * a game event and a state-machine event. Log lines and both sorts of event land in one shared
 * journal, so comparing that list also checks their order.
 */
#include "interactions/button_counter/random_button_press_trigger.h"

#include <gtest/gtest.h>

#include "platform/ui/state_machine.h"
#include "tests/support/scene_harness.h"

namespace interactions_test {
namespace {

using Lines = std::vector<std::string>;

// Everything the counter tells the world, in one order: log lines, game events ("event: ...") and
// state-machine events ("machine: ...").
class Journal final : public platform::LogSink {
public:
    // Keeps the text and drops the level, so a warning would also appear in the lists the tests
    // compare.
    void Write(const platform::LogLine& line) override { lines.push_back(line.text); }
    Lines lines;
};

class RandomButtonPressTriggerTest : public ::testing::Test {
protected:
    // The counter's fields are filled after AddComponent, so it can only take up its buttons
    // later. Press requirement, state-machine switch and disabling are left at their defaults,
    // which the tests rely on.
    RandomButtonPressTriggerTest() {
        for (const char* name : {"red", "green", "blue"}) {
            buttons.push_back(&harness.Object(name).AddComponent<platform::UiButton>());
        }
        label = &harness.Object("counter").AddComponent<platform::TextLabel>();
        machine = &harness.Object("flow").AddComponent<platform::StateMachine>();
        trigger = &harness.Object("trigger").AddComponent<RandomButtonPressTrigger>();
        trigger->buttons = {buttons[0], buttons[1], buttons[2]};
        trigger->counterText = label;
        trigger->stateMachineObject = &machine->Object();
        trigger->GameEventName = "ButtonsDone";
        harness.log().AddSink(&journal);
        harness.runtime().GetGameEvents().Sent().Subscribe({this, 1}, [this](std::string_view name) {
            journal.lines.push_back("event: " + std::string(name));
        });
        machine->Received().Subscribe({this, 2}, [this](std::string_view name) {
            journal.lines.push_back("machine: " + std::string(name));
        });
    }
    // Members are destroyed in reverse order, so the journal goes before the harness. Removing the
    // sink here keeps the log from holding a pointer to a dead journal while the harness is torn
    // down.
    ~RandomButtonPressTriggerTest() override { harness.log().RemoveSink(&journal); }

    void Click(size_t button, int times = 1) {
        for (int i = 0; i < times; ++i) {
            buttons[button]->Click();
        }
    }

    platform::testing::SceneHarness harness;
    std::vector<platform::UiButton*> buttons;
    platform::TextLabel* label = nullptr;
    platform::StateMachine* machine = nullptr;
    RandomButtonPressTrigger* trigger = nullptr;
    Journal journal;
};

TEST_F(RandomButtonPressTriggerTest, FivePressesOnAnyButtonsCompleteThenFurtherPressesAreIgnored) {
    harness.Frames(1);
    // The 5 is the counter's own default, as the fixture sets no requirement.
    EXPECT_EQ(label->Text(), "0/5");
    Click(2);
    Click(0, 3);
    EXPECT_EQ(label->Text(), "4/5");
    // One press, then three, then two make six. The fifth completes the count and the sixth must
    // leave no line, which the exact list below proves.
    Click(1, 2);
    EXPECT_EQ(journal.lines, (Lines{
                                 "Button 3 pressed! Total: 1/5",
                                 "Button 1 pressed! Total: 2/5",
                                 "Button 1 pressed! Total: 3/5",
                                 "Button 1 pressed! Total: 4/5",
                                 "Button 2 pressed! Total: 5/5",
                                 "Complete! All required button presses done.",
                                 "event: ButtonsDone",
                                 "machine: OnButtonsComplete",
                             }));
    EXPECT_EQ(label->Text(), "5/5");
    EXPECT_TRUE(trigger->IsComplete());
    EXPECT_EQ(trigger->GetCurrentCount(), 5);
    EXPECT_TRUE(buttons[1]->IsInteractable());  // left pressable by default
}

TEST_F(RandomButtonPressTriggerTest, ARequirementOfZeroOrLessCompletesAtTheFirstPress) {
    for (int32_t required : {0, -2}) {
        // Both rounds use the same counter, so the reset clears the completion left by the round
        // before.
        trigger->ResetCounter();
        trigger->totalPressesRequired = required;
        harness.Frames(1);
        // The reset logs a line of its own, which has to go so that front() is the press line.
        journal.lines.clear();
        // Completion is tested as count against requirement after a press is added: 1 is at least
        // 0, and 1 is at least -2. The line still shows the raw requirement, as in "1/-2".
        Click(0);
        EXPECT_TRUE(trigger->IsComplete()) << required;
        EXPECT_EQ(journal.lines.front(), "Button 1 pressed! Total: 1/" + std::to_string(required));
    }
}

TEST_F(RandomButtonPressTriggerTest, LoweringTheRequirementBelowTheCountWaitsForTheNextPress) {
    harness.Frames(1);
    Click(0, 3);
    // The label is rewritten at once to "3/2", yet only a press checks for completion. The next
    // click makes the count 4, which is past 2, and completes it.
    trigger->SetRequiredPresses(2);
    EXPECT_EQ(label->Text(), "3/2");
    EXPECT_FALSE(trigger->IsComplete());
    Click(1);
    EXPECT_TRUE(trigger->IsComplete());
    EXPECT_EQ(harness.runtime().GetGameEvents().History(), Lines{"ButtonsDone"});
}

TEST_F(RandomButtonPressTriggerTest, AResetAfterADisablingCompletionMakesTheButtonsPressableAndCountsAgain) {
    trigger->disableButtonsAfterComplete = true;
    harness.Frames(1);
    Click(0, 5);
    EXPECT_FALSE(buttons[0]->IsInteractable());
    EXPECT_FALSE(buttons[2]->IsInteractable());
    Click(0);  // not interactable: the click list does not run

    journal.lines.clear();
    trigger->ResetCounter();
    EXPECT_EQ(journal.lines, Lines{"Counter reset!"});
    EXPECT_EQ(label->Text(), "0/5");
    EXPECT_TRUE(buttons[0]->IsInteractable() && buttons[1]->IsInteractable() && buttons[2]->IsInteractable());
    Click(2, 5);
    // The history is not emptied with the journal, so it holds one completion from before the
    // reset and one from after.
    EXPECT_EQ(harness.runtime().GetGameEvents().History(), (Lines{"ButtonsDone", "ButtonsDone"}));
    EXPECT_EQ(machine->ReceivedEvents(), (Lines{"OnButtonsComplete", "OnButtonsComplete"}));
}

TEST_F(RandomButtonPressTriggerTest, AButtonListedTwiceCountsTwicePerClickAndUnsetEntriesAreSkipped) {
    // Each set entry listens for itself and is numbered by its place in the list, so one click on
    // this button logs "Button 1" and then "Button 3". The null entry still uses up number 2.
    // Three clicks make six calls, of which the fifth completes and the sixth is ignored.
    trigger->buttons = {buttons[1], nullptr, buttons[1]};
    trigger->triggerStateMachine = false;
    trigger->counterText = nullptr;
    harness.Frames(1);
    Click(1, 3);
    EXPECT_EQ(journal.lines, (Lines{
                                 "Button 1 pressed! Total: 1/5",
                                 "Button 3 pressed! Total: 2/5",
                                 "Button 1 pressed! Total: 3/5",
                                 "Button 3 pressed! Total: 4/5",
                                 "Button 1 pressed! Total: 5/5",
                                 "Complete! All required button presses done.",
                                 "event: ButtonsDone",
                             }));
    // The label was detached before the first frame, so nothing has written to it.
    EXPECT_EQ(label->Text(), "");
}

TEST_F(RandomButtonPressTriggerTest, AButtonOutlivingItsCounterClicksHarmlessly) {
    harness.Frames(1);
    harness.runtime().Destroy(trigger->Object());
    harness.Frames(1);
    // Six clicks are one more than the default requirement, so a listener left behind would show
    // up both as press lines and as a completion.
    Click(0, 6);
    EXPECT_TRUE(journal.lines.empty());
}

}  // namespace
}  // namespace interactions_test
