/*
 * Clicks buttons from code and reads a shared journal to see what their click lists reached. The
 * fixture wires one button to a scene call and a listener, and the tests add to that wiring, make
 * the button unusable, or let one button act on another. The last test builds its own button
 * inside a template and clicks the instantiated copy.
 */
#include "platform/ui/ui_button.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/platform/ui/callback_receiver.h"
#include "tests/support/scene_harness.h"

namespace platform {
namespace {

using Journal = std::vector<std::string>;
using testing::AddReceiver;
using testing::CallbackReceiver;

class UiButtonTest : public ::testing::Test {
protected:
    // Each initializer builds on members declared earlier: button needs buttonObject, and both
    // objects come from harness. Reordering the declarations would make one of them read a member
    // that is not built yet.
    UiButtonTest()
        : buttonObject(harness.Object("button")),
          button(buttonObject.AddComponent<UiButton>()),
          receiver(AddReceiver(harness.Object("receiver"), "r", journal)) {
        button.OnClick().AddCall({&receiver, "Ping", {}});
        // The pair of owner and number identifies the listener, so a test that adds another one
        // uses {this, 2}.
        button.OnClick().AddListener({this, 1}, [this] { journal.push_back("listener"); });
        harness.Frames(1);
    }

    testing::SceneHarness harness;
    Journal journal;
    GameObject& buttonObject;
    UiButton& button;
    CallbackReceiver& receiver;
};

TEST_F(UiButtonTest, ClickMakesTheSceneCallsInOrderWithTheirArgumentsThenTheListeners) {
    GameObject& other = harness.Object("other");
    CallbackReceiver& second = AddReceiver(other, "s", journal);
    harness.Awaken();
    button.OnClick().AddCall({&second, "TakeText", Value("hello")});
    button.OnClick().AddCall({&receiver, "TakeNumber", Value(2.5f)});
    // TakeNumber has a float parameter, so the whole number 3 has to be converted on the way; it
    // is noted as "3".
    button.OnClick().AddCall({&receiver, "TakeNumber", Value(3)});  // a scene may write a whole number
    button.OnClick().AddCall({&second, "TakeObject", Value(Ref<GameObject>(&other))});
    button.OnClick().AddCall({&second, "Wave", {}});
    button.OnClick().AddListener({this, 2}, [this] { journal.push_back("second listener"); });

    button.Click();
    // The fixture added "listener" before most of these calls, yet it appears after all of them:
    // scene calls go first as a group, and order of adding counts only within each group.
    EXPECT_EQ(journal, (Journal{"r:ping", "s:text hello", "r:number 2.5", "r:number 3", "s:object other",
                                "s:wave begins", "listener", "second listener"}));

    harness.Frames(1);  // the routine goes on as the receiver's own
    EXPECT_EQ(journal.back(), "s:wave ends");
}

struct InertCase {
    const char* name;
    // A plain function pointer is enough because the lambdas below capture nothing; they reach all
    // they need through the button.
    void (*makeInert)(UiButton&);
};

class InertButtonTest : public UiButtonTest, public ::testing::WithParamInterface<InertCase> {};

TEST_P(InertButtonTest, AButtonThatCannotBeUsedDoesNothing) {
    GetParam().makeInert(button);
    button.Click();
    // The fixture attached both a call and a listener, so an empty journal proves that neither
    // kind ran.
    EXPECT_TRUE(journal.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, InertButtonTest,
    ::testing::Values(InertCase{"NotInteractable", [](UiButton& b) { b.SetInteractable(false); }},
                      InertCase{"Disabled", [](UiButton& b) { b.Disable(); }},
                      InertCase{"SwitchedOff", [](UiButton& b) { b.SetEnabled(false); }},
                      InertCase{"ObjectInactive", [](UiButton& b) { b.Object().SetActive(false); }},
                      InertCase{"ParentInactive",
                                [](UiButton& b) {
                                    GameObject& parent = b.GetRuntime().CreateObject("parent");
                                    b.Object().SetParent(&parent);
                                    // The button's own object is left active here; only the parent
                                    // above it is switched off, and that alone must stop the
                                    // click.
                                    parent.SetActive(false);
                                }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UiButtonTest, DisableReachedThroughAnotherButtonsClickList) {
    UiButton& other = harness.Object("other").AddComponent<UiButton>();
    // UiButton is the target this time, so its own "Disable" operation is found by name like those
    // of the test receiver.
    other.OnClick().AddCall({&button, "Disable", {}});
    other.Click();
    EXPECT_FALSE(button.IsInteractable());
}

// A button copied from a template calls into the copy of the tree, not into the template.
TEST_F(UiButtonTest, ACopiedButtonCallsIntoTheCopiedTree) {
    GameObject& original = harness.runtime().CreateTemplate("panel");
    GameObject& child = harness.runtime().CreateObject("child", &original);
    CallbackReceiver& templateReceiver = AddReceiver(child, "template", journal);
    UiButton& templateButton = original.AddComponent<UiButton>();
    templateButton.OnClick().AddCall({&templateReceiver, "TakeText", Value("copied")});

    GameObject& copy = harness.runtime().Instantiate(original);
    CallbackReceiver* copiedReceiver = copy.FindChild("child")->GetComponent<CallbackReceiver>();
    // The two receivers need different labels: a call still aimed at the template's child would be
    // noted as "template:text copied".
    copiedReceiver->label = "copy";
    copiedReceiver->journal = &journal;  // not a setting, so not copied
    copy.GetComponent<UiButton>()->Click();
    EXPECT_EQ(journal, (Journal{"copy:text copied"}));
}

}  // namespace
}  // namespace platform
