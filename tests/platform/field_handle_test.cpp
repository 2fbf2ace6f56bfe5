/*
 * Checks that reading a script's field through a FieldHandle gives the same answer as reading it
 * by name through the runtime. Everything supplies the fields, while Heir, Stranger and Other
 * stand in different relations to it, so a handle made for one kind can be tried on the others.
 * The fixture puts one component of each kind on a single object and runs a frame before a test
 * begins. Answers come back as optionals, and Same and SameValue compare those that hold a Value
 * of whatever type.
 */
#include "platform/scripts/field_handle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include "tests/support/scene_harness.h"

namespace platform {
namespace {

enum class Mood { Calm = 0, Busy = 1 };
enum class Size : uint8_t { Small = 0, Large = 1 };  // not held as an int32_t: made through its call

// One field of every type a field may have, for the reads that make a Value inline.
class Everything : public Script {
    PIMO_COMPONENT(Everything)
    static void Declare(Declaration<Everything>& declaration) {
        declaration.State("flag", &Everything::flag);
        declaration.State("count", &Everything::count);
        declaration.State("speed", &Everything::speed);
        declaration.State("mood", &Everything::mood);
        declaration.State("size", &Everything::size);
        declaration.State("label", &Everything::label);
        declaration.State("tint", &Everything::tint);
        declaration.State("spot", &Everything::spot);
        declaration.State("place", &Everything::place);
        declaration.State("buddy", &Everything::buddy);
        declaration.State("peer", &Everything::peer);
        declaration.State("picture", &Everything::picture);
        declaration.State("sound", &Everything::sound);
        declaration.State("names", &Everything::names);
    }

    bool flag = true;
    int32_t count = 41;
    float speed = 2.5f;
    Mood mood = Mood::Busy;
    Size size = Size::Large;
    // At 53 characters the text exceeds the inline buffer of the common standard libraries, so
    // reading it into a Value involves text kept on the heap.
    std::string label = "a label long enough to live outside the string itself";
    Color tint{0.1f, 0.2f, 0.3f, 0.4f};
    Vector2 spot{3.0f, 4.0f};
    Vector3 place{5.0f, 6.0f, 7.0f};
    Ref<GameObject> buddy;
    Ref<Everything> peer;
    const Sprite* picture = nullptr;
    const SoundClip* sound = nullptr;
    std::vector<std::string> names{"one", "two"};
};

// Extends Everything and says so: it has every field of Everything at the same place.
class Heir : public Everything {
    PIMO_COMPONENT(Heir)
    static void Declare(Declaration<Heir>& declaration) { declaration.Inherit<Everything>(); }
};

// Extends Everything without declaring its fields: read by name, it has none.
class Stranger final : public Everything {
    PIMO_COMPONENT(Stranger)
    static void Declare(Declaration<Stranger>&) {}
};

// Another kind with a field of the same name and type, elsewhere in the object.
class Other final : public Script {
    PIMO_COMPONENT(Other)
    static void Declare(Declaration<Other>& declaration) {
        declaration.State("label", &Other::label);
        declaration.State("count", &Other::count);
    }
    std::string label = "other";
    int32_t count = 7;
};

// Equal means the same alternative with the same content. Lists are compared item by item through
// this same function, so nested lists work too.
bool Same(const Value& left, const Value& right) {
    if (left.data.index() != right.data.index()) {
        return false;
    }
    if (const ValueList* items = left.Get<ValueList>()) {
        // The indexes matched above, so the right side holds a list as well and the pointer is not
        // null.
        const ValueList& others = *right.Get<ValueList>();
        // The sizes must be compared first: std::equal with three iterators takes the length from
        // the left list and would run past the end of a shorter right one.
        return items->size() == others.size() &&
               std::equal(items->begin(), items->end(), others.begin(), Same);
    }
    return std::visit(
        [&](const auto& held) {
            using Held = std::decay_t<decltype(held)>;
            // The list has to be split off at compile time, as otherwise the comparison below
            // would be instantiated for ValueList too.
            if constexpr (std::is_same_v<Held, ValueList>) {
                return false;  // handled above
            } else {
                // Floats are compared exactly. Both sides are reads of the same unchanged field,
                // so no tolerance is needed.
                return held == *right.Get<Held>();
            }
        },
        left.data);
}

// Two empty reads are equal and an empty one differs from a filled one. Once both are known to
// agree on that, testing the left alone guards both dereferences.
bool SameValue(const std::optional<Value>& left, const std::optional<Value>& right) {
    if (left.has_value() != right.has_value()) {
        return false;
    }
    return !left || Same(*left, *right);
}

class FieldHandleTest : public ::testing::Test {
protected:
    FieldHandleTest() {
        GameObject& object = harness.Object("holder");
        everything = &object.AddComponent<Everything>();
        heir = &object.AddComponent<Heir>();
        stranger = &object.AddComponent<Stranger>();
        other = &object.AddComponent<Other>();
        // Only this component gets its references set. The heir's stay empty, so the loop over all
        // the fields meets both kinds of reference.
        everything->buddy = &object;
        everything->peer = heir;
        harness.Frames(1);
    }

    testing::SceneHarness harness;
    Everything* everything = nullptr;
    Heir* heir = nullptr;
    Stranger* stranger = nullptr;
    Other* other = nullptr;
};

TEST_F(FieldHandleTest, ValueReadsByNameAndThroughAHandleGiveWhatTheDeclarationReads) {
    for (const FieldInfo& field : TypeOf<Everything>().Fields()) {
        SCOPED_TRACE(field.name);
        // The getter kept in the declaration is the yardstick here: the read by name and the read
        // through the handle are both held against it.
        const std::optional<Value> expected = field.get(*everything);
        EXPECT_TRUE(SameValue(harness.runtime().ReadState(*everything, field.id), expected));
        const auto handle = FieldHandle<Value>::Of<Everything>(field.id);
        EXPECT_TRUE(handle.IsFound());
        EXPECT_TRUE(SameValue(handle.Read(*everything), expected));
        EXPECT_TRUE(SameValue(handle.Read(*heir), field.get(*heir))) << "a kind that extends it";
    }
}

// Whatever a handle is handed, it answers as the read by name does.
TEST_F(FieldHandleTest, AHandleAnswersAsTheReadByNameForAnyComponent) {
    struct Case {
        const char* what;
        const Component* component;
        Name field;
        // What the int32_t read gives. It says nothing of the untyped read: for "speed" it is
        // empty, while the read as a Value is only required to match the one by name.
        std::optional<int32_t> expected;
    };
    const Case cases[] = {
        {"its own kind", everything, "count", 41},
        {"a kind that extends it and says so", heir, "count", 41},
        {"a kind that extends it and declares nothing", stranger, "count", std::nullopt},
        {"another kind with the name", other, "count", 7},
        {"a name the kind lacks", everything, "isMissing", std::nullopt},
        {"a name of another type", everything, "speed", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The handle is made for Everything whatever component it then reads. For the "another
        // kind" case it must therefore find the count of Other, 7, and not look where Everything
        // keeps its own.
        const auto typed = FieldHandle<int32_t>::Of<Everything>(c.field);
        // The static type passed here is Component, so the kind can only be told at run time. The
        // reads after the loop pass the final classes themselves.
        EXPECT_EQ(typed.Read(*c.component), c.expected);
        EXPECT_EQ(typed.Read(*c.component), harness.runtime().ReadState<int32_t>(*c.component, c.field));
        const auto untyped = FieldHandle<Value>::Of<Everything>(c.field);
        EXPECT_TRUE(
            SameValue(untyped.Read(*c.component), harness.runtime().ReadState(*c.component, c.field)));
    }
    // The final kinds take the path told by the static type: the same answers.
    const auto count = FieldHandle<int32_t>::Of<Everything>("count");
    EXPECT_EQ(count.Read(*stranger), std::nullopt);
    EXPECT_EQ(count.Read(*other), std::optional<int32_t>(7));
    EXPECT_EQ(FieldHandle<int32_t>::Of<Other>("count").Read(*other), std::optional<int32_t>(7));
    // The handle did find its field in Everything, but Other has no "speed", so this read is empty
    // as well.
    EXPECT_FALSE(FieldHandle<float>::Of<Everything>("speed").Read(*other).has_value());
    // Reads that find nothing are an ordinary answer and must not leave a warning.
    EXPECT_TRUE(harness.Warnings().empty());
}

TEST_F(FieldHandleTest, AHandleThatFoundNothingOrWhoseComponentIsGoneReadsNothing) {
    EXPECT_FALSE(FieldHandle<float>::Of<Everything>("count").IsFound()) << "the field is not a float";
    EXPECT_FALSE(FieldHandle<Value>::Of<Everything>("isMissing").IsFound());
    EXPECT_FALSE(FieldHandle<int32_t>().Read(*everything).has_value()) << "a handle of no kind";
    EXPECT_FALSE(FieldHandle<Value>().Read(*everything).has_value());

    const auto count = FieldHandle<int32_t>::Of<Everything>("count");
    const auto label = FieldHandle<Value>::Of<Everything>("label");
    // The references are taken while the components live. After the destruction the fixture's raw
    // pointers must not be dereferenced, whereas a Ref can still be handed to a handle.
    const Ref<Everything> held = everything;
    const Ref<Other> otherHeld = other;
    EXPECT_EQ(count.Read(held), std::optional<int32_t>(41));
    EXPECT_EQ(count.Read(otherHeld), std::optional<int32_t>(7));
    // All four components sit on this one object, so the Other goes with it. The frame that
    // follows lets the destruction take effect before the reads.
    harness.runtime().Destroy(everything->Object());
    harness.Frames(1);
    EXPECT_FALSE(count.Read(held).has_value());
    EXPECT_FALSE(label.Read(held).has_value());
    EXPECT_FALSE(count.Read(otherHeld).has_value());
    EXPECT_FALSE(count.Read(Ref<Everything>()).has_value());
    EXPECT_TRUE(harness.Warnings().empty());
}

}  // namespace
}  // namespace platform
