#include "platform/state_machine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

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
