/*
 * Checks that a button's click, wired to GameEventSender::NextGameEvent, logs the fixed text
 * "NextScene" and sends the event named in GameEventName, even an empty one.
 */
#include "interactions/click_mover/game_event_sender.h"

#include <gtest/gtest.h>

#include "platform/ui/ui_button.h"
#include "tests/support/scene_harness.h"

namespace interactions_test {
namespace {

TEST(GameEventSenderTest, ItsButtonLogsNextSceneAndSendsTheNamedEventWhateverItIs) {
    for (const char* name : {"NextScene", "OpenDoor", ""}) {
        platform::testing::SceneHarness harness;
        platform::GameObject& object = harness.Object("button");
        auto& sender = object.AddComponent<GameEventSender>();
        sender.GameEventName = name;
        auto& button = object.AddComponent<platform::UiButton>();
        // The method is given as text, so the compiler won't catch a rename.
        button.OnClick().AddCall({&sender, "NextGameEvent", {}});
        harness.Frames(1);
        button.Click();
        EXPECT_EQ(harness.Infos(), (std::vector<std::string>{"NextScene"})) << name;
        EXPECT_EQ(harness.runtime().GetGameEvents().History(), (std::vector<std::string>{name}));
    }
}

}  // namespace
}  // namespace interactions_test
