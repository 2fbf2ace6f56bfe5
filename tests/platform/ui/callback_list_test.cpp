/*
 * Adds calls and listeners to a callback list, invokes it and compares the strings left in a
 * journal with the expected order. A call names an operation on a component as text and carries an
 * argument; a listener is a plain function stored under a key. The receiver and the listeners
 * share one journal, so a single comparison shows both what ran and when.
 */
#include "platform/ui/callback_list.h"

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

class CallbackListTest : public ::testing::Test {
protected:
    // The initializer uses harness and journal, so both must stay declared above receiver: members
    // are built in declaration order.
    CallbackListTest() : receiver(AddReceiver(harness.Object("receiver"), "r", journal)) {
        harness.Frames(1);
    }

    testing::SceneHarness harness;
    Journal journal;
    CallbackReceiver& receiver;
    CallbackList list;
};

TEST_F(CallbackListTest, GoneTargetsAreSkippedSilentlyAndAMissingOperationWarnsOnce) {
    GameObject& doomed = harness.Object("doomed");
    CallbackReceiver& gone = AddReceiver(doomed, "gone", journal);
    list.AddCall({&gone, "Ping", {}});
    list.AddCall({nullptr, "Ping", {}});  // a scene that left the target empty
    list.AddCall({&receiver, "Nope", {}});
    // This valid call comes after the three that cannot run, so its journal entry shows that
    // Invoke carries on past each of them.
    list.AddCall({&receiver, "Ping", {}});
    harness.runtime().Destroy(doomed);
    harness.Frames(1);

    list.Invoke();
    EXPECT_EQ(journal, (Journal{"r:ping"}));
    // Comparing the whole vector also proves that the destroyed target and the empty one left no
    // warning.
    EXPECT_EQ(harness.Warnings(), (std::vector<std::string>{
                                      "CallbackReceiver on \"receiver\" has no operation named \"Nope\"; the "
                                      "callback skips it"}));
}

// A call may change the very list it was made from: the Invoke under way finishes over the list it began
// with, and the change shows from the next Invoke.
TEST_F(CallbackListTest, ChangesMadeFromInsideACallApplyFromTheNextInvoke) {
    list.AddCall({&receiver, "Ping", {}});
    list.AddCall({&receiver, "TakeText", Value("after")});
    list.AddListener({this, 1}, [this] { journal.push_back("old listener"); });
    receiver.onPing = [this] {
        receiver.onPing = nullptr;
        list.ClearCalls();
        list.AddCall({&receiver, "TakeText", Value("new call")});
        list.RemoveListener({this, 1});
        list.AddListener({this, 2}, [this] { journal.push_back("new listener"); });
    };

    list.Invoke();
    // All three original entries run, although the first of them has by then cleared the calls and
    // removed the listener.
    EXPECT_EQ(journal, (Journal{"r:ping", "r:text after", "old listener"}));
    journal.clear();
    list.Invoke();
    EXPECT_EQ(journal, (Journal{"r:text new call", "new listener"}));
}

TEST_F(CallbackListTest, TravelsAsAListOfCallsAndRefusesMalformedOnes) {
    list.AddCall({&receiver, "TakeText", Value("x")});
    list.AddCall({&receiver, "Ping", {}});
    // The target travels as a reference to the live component, so invoking the rebuilt list writes
    // to the same journal.
    std::optional<CallbackList> back =
        ValueTraits<CallbackList>::FromValue(ValueTraits<CallbackList>::ToValue(list));
    ASSERT_TRUE(back);
    back->Invoke();
    EXPECT_EQ(journal, (Journal{"r:text x", "r:ping"}));

    const Ref<Component> target = &receiver;
    const Value malformed[] = {
        Value("not a list"),
        Value(ValueList{Value(ValueList{Value(target)})}),            // no operation
        Value(ValueList{Value(ValueList{Value(target), Value(3)})}),  // operation not a text
        Value(
            ValueList{Value(ValueList{Value(Ref<GameObject>()), Value("Ping")})}),  // target not a component
        Value(ValueList{Value(ValueList{Value(target), Value("Ping"), Value(), Value()})}),  // too many parts
    };
    for (const Value& value : malformed) {
        EXPECT_FALSE(ValueTraits<CallbackList>::FromValue(value));
    }
    // The argument may be left out; the target may be left empty.
    std::optional<CallbackList> shortForm = ValueTraits<CallbackList>::FromValue(Value(
        ValueList{Value(ValueList{Value(target), Value("Ping")}), Value(ValueList{Value(), Value("Ping")})}));
    ASSERT_TRUE(shortForm);
    // The call with the empty target is counted too: loading keeps it, and it is Invoke that
    // passes over such calls.
    EXPECT_EQ(shortForm->CallCount(), 2u);
}

}  // namespace
}  // namespace platform
