/*
 * Checks what scripts declare about themselves and what the runtime does with it: listing and
 * setting fields, sending messages by operation name, reading state by name and copying templates.
 * The small scripts below exist only to be declared, and they count or record what reaches them.
 * Most message tests share a fixture whose object holds two Counters with different steps, so the
 * counts show which of them a message reached and how often. Other tests use a script on its own
 * or build their own scene.
 */
#include "platform/scripts/declaration.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/scene_harness.h"

namespace platform {
namespace {

// The numbers matter: a field of this type is listed with its default as an int, and the names
// given to EnumNames follow the same order, Calm for 0 and Busy for 1.
enum class Mode { Calm = 0, Busy = 1 };

class Counter : public Script {
    PIMO_COMPONENT(Counter)
    static void Declare(Declaration<Counter>& declaration) {
        declaration.Field("step", &Counter::step).Range(1, 10);
        declaration.Field("mode", &Counter::mode).EnumNames({"Calm", "Busy"});
        declaration.Field("label", &Counter::label);
        declaration.Field("buddy", &Counter::buddy);
        // Declared as state, not as a setting: it is listed among the fields and can be read by
        // name, but a copy starts with a fresh value instead of taking it over.
        declaration.State("count", &Counter::count);
        declaration.Operation<&Counter::Bump>("Bump");
        declaration.Operation<&Counter::BumpBy>("BumpBy");
        declaration.Operation<&Counter::Echo>("Echo");
    }

    // These initial values are what the declaration reports as defaults, so changing one also
    // changes what the tests below expect.
    int32_t step = 2;
    Mode mode = Mode::Busy;
    std::string label = "counter";
    Ref<GameObject> buddy;
    int count = 0;

private:
    void Bump() { count += step; }
    // The cast drops the fraction, so an amount of 2.9 adds 2.
    void BumpBy(float amount) { count += static_cast<int>(amount); }
    // Sends its own message again: a loop that the runtime must cut off.
    void Echo() { SendMessage("Echo"); }
};

// Declares nothing. Placed between two Counters, it makes a message pass over a script that has no
// such operation.
class Bystander : public Script {
    PIMO_COMPONENT(Bystander)
    static void Declare(Declaration<Bystander>&) {}
};

// Takes "Grow" by adding one more of itself to its object, once.
class Grower : public Script {
    PIMO_COMPONENT(Grower)
    static void Declare(Declaration<Grower>& declaration) { declaration.Operation<&Grower::Grow>("Grow"); }
    int grows = 0;
    Grower* added = nullptr;

private:
    void Grow() {
        ++grows;
        if (added == nullptr) {
            added = &Object().AddComponent<Grower>();
            added->added = added;  // the newcomer grows no further
        }
    }
};

TEST(DeclarationTest, ListsFieldsWithKindsDefaultsAndLimitsOnce) {
    const TypeInfo& type = TypeOf<Counter>();
    EXPECT_EQ(type.TypeName(), "Counter");
    // Four settings and the one state entry together; operations are listed apart from them.
    ASSERT_EQ(type.Fields().size(), 5u);
    const FieldInfo* step = type.FindField("step");
    ASSERT_NE(step, nullptr);
    EXPECT_EQ(step->kind, ValueKind::Int);
    EXPECT_EQ(*step->defaultValue.Get<int32_t>(), 2);
    EXPECT_EQ(step->range, (std::pair<float, float>{1, 10}));
    EXPECT_EQ(type.FindField("mode")->enumNames, (std::vector<std::string>{"Calm", "Busy"}));
    EXPECT_EQ(*type.FindField("mode")->defaultValue.Get<int32_t>(), 1);
    EXPECT_EQ(type.FindField("count")->access, FieldAccess::State);
    EXPECT_EQ(type.FindField("nothing"), nullptr);
    EXPECT_EQ(type.FindOperation("BumpBy")->argument, ValueKind::Float);
    EXPECT_EQ(type.FindOperation("Bump")->argument, ValueKind::None);
}

TEST(DeclarationTest, SettingAFieldChecksTheValueKind) {
    Counter counter;
    const FieldInfo& step = *TypeOf<Counter>().FindField("step");
    // A value of the wrong kind is refused with false, and the field keeps what it had. The
    // Counter belongs to no object here, as setting a field needs only the component itself.
    EXPECT_FALSE(step.set(counter, Value(std::string("three"))));
    EXPECT_EQ(counter.step, 2);
    EXPECT_TRUE(step.set(counter, Value(int32_t{5})));
    EXPECT_EQ(counter.step, 5);
}

class MessageTest : public ::testing::Test {
protected:
    MessageTest() : object(harness.Object("target")) {
        first = &object.AddComponent<Counter>();
        object.AddComponent<Bystander>();
        second = &object.AddComponent<Counter>();
        // Unlike the first Counter's default of 2, so that each Bump leaves a different count on
        // the two.
        second->step = 5;
        harness.Frames(1);
    }

    // Has to stay declared above object: members are initialised in the order of declaration, and
    // the constructor gets object from the harness.
    testing::SceneHarness harness;
    GameObject& object;
    Counter* first = nullptr;
    Counter* second = nullptr;
};

TEST_F(MessageTest, AMessageRunsOnEveryScriptThatHasTheOperationBeforeSendReturns) {
    harness.runtime().SendMessage(object, "Bump");
    // Read with no frame in between, so the operations must have run inside SendMessage.
    EXPECT_EQ(first->count, 2);
    EXPECT_EQ(second->count, 5);
    harness.runtime().SendMessage(object, "NobodyHasThis");
    EXPECT_TRUE(harness.Warnings().empty());
}

TEST_F(MessageTest, AMessageReachesComponentsAddedSinceTheLastOneButNotThoseAddedDuringIt) {
    harness.runtime().SendMessage(object, "Bump");
    Counter& third = object.AddComponent<Counter>();
    harness.runtime().SendMessage(object, "Bump");
    EXPECT_EQ(first->count, 4);
    // The first Counter took both messages, 2 + 2 = 4; the third came between them and took one.
    // No frame ran after it was added, so a new component receives messages at once.
    EXPECT_EQ(third.count, 2);

    GameObject& growing = harness.Object("growing");
    Grower& grower = growing.AddComponent<Grower>();
    harness.Frames(1);
    harness.runtime().SendMessage(growing, "Grow");
    ASSERT_NE(grower.added, nullptr);
    EXPECT_EQ(grower.added->grows, 0) << "added during the message";
    // The newcomer is now a receiver too. The first Grower already has its added pointer set, so
    // it only counts, to 2, and the newcomer counts its first message.
    harness.runtime().SendMessage(growing, "Grow");
    EXPECT_EQ(grower.grows, 2);
    EXPECT_EQ(grower.added->grows, 1);
}

TEST_F(MessageTest, AMessageReachesEveryTakerHoweverManyAndNothingOfAnObjectThatWentBefore) {
    GameObject& crowd = harness.Object("crowd");
    std::vector<Counter*> counters;
    for (int i = 0; i < 6; ++i) {
        counters.push_back(&crowd.AddComponent<Counter>());
    }
    harness.Frames(1);
    harness.runtime().SendMessage(crowd, "Bump");
    for (const Counter* counter : counters) {
        EXPECT_EQ(counter->count, 2);
    }
    // An object made after another went, perhaps where it was, has only its own components.
    harness.runtime().SendMessage(object, "Bump");
    harness.runtime().Destroy(object);
    harness.Frames(1);
    GameObject& successor = harness.Object("successor");
    Bystander& bystander = successor.AddComponent<Bystander>();
    harness.Frames(1);
    // The old object was sent the same message just before it went. If the runtime remembered
    // receivers by the object's address, and the successor landed on that address, this send would
    // reach Counters that no longer exist.
    harness.runtime().SendMessage(successor, "Bump");
    EXPECT_EQ(&successor.GetComponentAt(0), &bystander);
    EXPECT_TRUE(harness.Warnings().empty());
}

TEST_F(MessageTest, AMessageThatKeepsSendingItselfIsCutOffWithOneWarning) {
    harness.runtime().SendMessage(object, "Echo");
    // Both Counters answer and both send again, so without a limit the sends would multiply at
    // each level and never end. However many of them are cut off, a single warning is expected.
    ASSERT_EQ(harness.Warnings().size(), 1u);
    EXPECT_NE(harness.Warnings()[0].find("\"Echo\""), std::string::npos);
}

// Counts "Pass"; on the hub, the relay first passes it on to every other object, from inside the send.
class Tally : public Script {
    PIMO_COMPONENT(Tally)
    static void Declare(Declaration<Tally>& declaration) { declaration.Operation<&Tally::Pass>("Pass"); }
    int passes = 0;

private:
    void Pass() { ++passes; }
};
class Relay : public Script {
    PIMO_COMPONENT(Relay)
    static void Declare(Declaration<Relay>& declaration) { declaration.Operation<&Relay::Pass>("Pass"); }
    std::vector<GameObject*> others;

private:
    void Pass() {
        for (GameObject* other : others) {
            SendMessage(*other, "Pass");
        }
    }
};

TEST_F(MessageTest, MessagesSentFromInsideAMessageLeaveItsReceiversWhole) {
    // So many objects that some inner send lands where the outer one keeps its receivers; the outer send
    // must still end on the hub's own tally.
    GameObject& hub = harness.Object("hub");
    // The relay must be added before the tally. Its inner sends then run while the hub's own tally
    // is still waiting its turn in the outer send, which is the moment the test is about.
    Relay& relay = hub.AddComponent<Relay>();
    Tally& hubTally = hub.AddComponent<Tally>();
    std::vector<Tally*> tallies;
    for (int i = 0; i < 2000; ++i) {
        GameObject& other = harness.Object("other" + std::to_string(i));
        tallies.push_back(&other.AddComponent<Tally>());
        relay.others.push_back(&other);
    }
    harness.Frames(1);
    for (int round = 1; round <= 3; ++round) {
        harness.runtime().SendMessage(hub, "Pass");
        EXPECT_EQ(hubTally.passes, round);
        for (const Tally* tally : tallies) {
            // A count equal to the round means one call per send, neither lost nor doubled. ASSERT
            // stops at the first mismatch instead of reporting up to 2000 of them.
            ASSERT_EQ(tally->passes, round);
        }
    }
}

TEST_F(MessageTest, NamedStateReadsGiveTheValueOrNothing) {
    first->count = 41;
    std::optional<Value> count = harness.runtime().ReadState(*first, "count");
    ASSERT_TRUE(count.has_value());
    EXPECT_EQ(*count->Get<int32_t>(), 41);
    EXPECT_FALSE(harness.runtime().ReadState(*first, "isMissing").has_value());
}

TEST_F(MessageTest, TypedStateReadsGiveTheValueOnlyAsTheFieldsOwnType) {
    second->count = 7;
    second->label = "seven";
    Runtime& runtime = harness.runtime();
    EXPECT_EQ(runtime.ReadState<int32_t>(*second, "count"), std::optional<int32_t>(7));
    // The label is declared as a setting, as is the mode below: reading by name is not limited to
    // fields declared as state. The mode comes back as the enum itself, though it is listed as an
    // int.
    EXPECT_EQ(runtime.ReadState<std::string>(*second, "label"), std::optional<std::string>("seven"));
    EXPECT_EQ(runtime.ReadState<Mode>(*second, "mode"), std::optional<Mode>(Mode::Busy));
    // Another type, even one a Value would convert to, or a name the kind lacks: nothing.
    EXPECT_FALSE(runtime.ReadState<float>(*second, "count").has_value());
    EXPECT_FALSE(runtime.ReadState<int64_t>(*second, "count").has_value());
    EXPECT_FALSE(runtime.ReadState<int32_t>(*second, "isMissing").has_value());
}

TEST_F(MessageTest, DelayedCallWithAnArgumentlessNameRunsTheOperation) {
    first->Invoke("Bump", 0.0f);
    harness.Frames(1);
    EXPECT_EQ(first->count, 2);
}

TEST(CopyTest, ACopyCarriesSettingsNotStateAndPointsIntoItself) {
    testing::SceneHarness harness;
    GameObject& outside = harness.Object("outside");
    GameObject& row = harness.runtime().CreateTemplate("Row");
    GameObject& label = harness.Object("Label", &row);
    label.SetLocalPosition({0, -20, 0});
    Counter& original = row.AddComponent<Counter>();
    original.step = 7;
    original.label = "row";
    original.count = 99;
    // Points inside the template, so the copy's reference has to lead to the copy's own Label.
    // Carried over unchanged, it would tie every copy to the template's child.
    original.buddy = &label;
    Counter& pointingOut = label.AddComponent<Counter>();
    // Points outside the template, where there is no copied counterpart, so the reference must
    // stay as it is.
    pointingOut.buddy = &outside;
    GameObject& parent = harness.Object("parent");
    harness.Frames(1);

    GameObject& copy = harness.runtime().Instantiate(row, &parent);
    harness.Frames(1);
    Counter* copied = copy.GetComponent<Counter>();
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->step, 7);
    EXPECT_EQ(copied->label, "row");
    EXPECT_EQ(copied->count, 0);
    GameObject* copiedLabel = copy.FindChild("Label");
    ASSERT_NE(copiedLabel, nullptr);
    EXPECT_EQ(copied->buddy.Get(), copiedLabel);
    EXPECT_EQ(copiedLabel->GetComponent<Counter>()->buddy.Get(), &outside);
    EXPECT_EQ(copiedLabel->LocalPosition(), (Vector3{0, -20, 0}));
    EXPECT_EQ(copy.Parent(), &parent);
    EXPECT_TRUE(copy.ActiveInHierarchy());
    // The template itself never joins the game.
    EXPECT_EQ(harness.runtime().FindObject("Row"), &copy);
}

}  // namespace
}  // namespace platform

namespace platform {
namespace {

class Announcer : public Script {
    PIMO_COMPONENT(Announcer)
    static void Declare(Declaration<Announcer>& declaration) {
        declaration.Operation<&Announcer::Say>("Say");
    }
    // Owns its text on purpose. The view passed to Say refers to text held elsewhere, and in the
    // test below that is a temporary Value which is gone after the call, so a stored view would
    // dangle.
    std::string said;

private:
    void Say(std::string_view text) { said = text; }
};

TEST(DeclarationTest, AnOperationMayTakeATextView) {
    Announcer announcer;
    const OperationInfo* say = TypeOf<Announcer>().FindOperation("Say");
    ASSERT_NE(say, nullptr);
    EXPECT_EQ(say->argument, ValueKind::Text);
    say->call(announcer, Value(std::string("hello")));
    EXPECT_EQ(announcer.said, "hello");
}

}  // namespace
}  // namespace platform
