/*
 * Checks that a copy made from a template keeps the settings of its component, one table row per
 * component kind. A row's fill function puts one component on a template and changes its settings,
 * and its check function reads them back from the copy through the getters. The one parameterised
 * test runs both around Instantiate, then walks the fields the type declares and compares default,
 * original and copy. The two passes support each other: the getters show that the values mean the
 * right thing, and the walk shows that the row left out no declared field.
 */
#include "platform/ui/built_in_components.h"

#include <gtest/gtest.h>

#include <string>
#include <variant>

#include "tests/platform/ui/callback_receiver.h"
#include "tests/support/scene_harness.h"

namespace platform {
namespace {

// Compares the held types first, then the contents. Values of different types are unequal even
// where the numbers would match, and lists are equal only if their items match in order, however
// deeply nested.
bool Same(const Value& left, const Value& right) {
    if (left.data.index() != right.data.index()) {
        return false;
    }
    if (const ValueList* items = left.Get<ValueList>()) {
        const ValueList& others = *right.Get<ValueList>();
        // The sizes must be compared first: this form of std::equal reads as many items from the
        // second list as the first one has, so a shorter second list would be read past its end.
        return items->size() == others.size() &&
               std::equal(items->begin(), items->end(), others.begin(), Same);
    }
    return std::visit(
        [&](const auto& held) {
            using Held = std::decay_t<decltype(held)>;
            // The lambda is compiled for each type a Value can hold. This branch keeps the ==
            // below from being compiled for lists, whose items are compared through Same instead.
            if constexpr (std::is_same_v<Held, ValueList>) {
                return false;  // handled above
            } else {
                // The pointer from Get can be dereferenced unchecked because the index test at the
                // top has shown that the right side holds the same type. Floats are compared
                // exactly.
                return held == *right.Get<Held>();
            }
        },
        left.data);
}

// What a row's settings refer to outside the template.
struct Context {
    const Sprite* sprite;
    const SoundClip* clip;
    testing::CallbackReceiver* receiver;
};

// Two different colours, so that a row with two colour settings notices if they change places.
// Neither may equal the default of a setting it is used for, or the walk at the end of the test
// fails.
constexpr Color kRed{1.0f, 0.0f, 0.0f, 1.0f};
constexpr Color kDim{0.5f, 0.5f, 0.5f, 0.5f};

// Each row sets every setting of one kind away from its default on a template, then reads the copy back
// through the kind's own getters: a setting missing from the declaration comes back as its default.
struct CopyCase {
    const char* name;
    // Must add its component before any other, because the test reads the component at index 0 on
    // both the template and the copy.
    void (*fill)(GameObject& original, const Context&);
    void (*check)(const GameObject& copy, const Context&);
};

// The lambdas capture nothing, which is what lets them convert to the plain function pointers of
// CopyCase. Whatever a row needs from the scene therefore has to come in through Context.
const CopyCase kCopyCases[] = {
    {"UiRectangle",
     [](GameObject& o, const Context&) {
         UiRectangle& rectangle = o.AddComponent<UiRectangle>();
         rectangle.SetSize({30, 40});
         rectangle.SetPivot({0, 1});
     },
     [](const GameObject& c, const Context&) {
         EXPECT_EQ(c.GetComponent<UiRectangle>()->Size(), (Vector2{30, 40}));
         EXPECT_EQ(c.GetComponent<UiRectangle>()->Pivot(), (Vector2{0, 1}));
     }},
    {"UiSlider",
     [](GameObject& o, const Context&) {
         auto& slider = o.AddComponent<UiSlider>();
         slider.SetMinValue(-2.0f);
         slider.SetMaxValue(5.0f);
         // Set after the limits, and inside them: 3 lies between -2 and 5, so it reads back as 3
         // even if a slider keeps its value within its range.
         slider.SetValue(3.0f);
     },
     [](const GameObject& c, const Context&) {
         const auto& slider = *c.GetComponent<UiSlider>();
         EXPECT_EQ(slider.MinValue(), -2.0f);
         EXPECT_EQ(slider.MaxValue(), 5.0f);
         EXPECT_EQ(slider.Value(), 3.0f);
     }},
    {"UiImage",
     [](GameObject& o, const Context& context) {
         auto& image = o.AddComponent<UiImage>();
         image.SetSprite(context.sprite);
         image.SetColor(kRed);
         image.SetFillAmount(0.25f);
         image.SetMaterialColor(kDim);
         image.SetPointerTarget(false);
     },
     [](const GameObject& c, const Context& context) {
         const auto& image = *c.GetComponent<UiImage>();
         EXPECT_EQ(image.GetSprite(), context.sprite);
         EXPECT_EQ(image.GetColor(), kRed);
         EXPECT_EQ(image.FillAmount(), 0.25f);
         EXPECT_EQ(image.MaterialColor(), kDim);
         EXPECT_FALSE(image.IsPointerTarget());
     }},
    {"TextLabel",
     [](GameObject& o, const Context&) {
         auto& label = o.AddComponent<TextLabel>();
         label.SetText("Hello");
         label.SetColor(kRed);
     },
     [](const GameObject& c, const Context&) {
         EXPECT_EQ(c.GetComponent<TextLabel>()->Text(), "Hello");
         EXPECT_EQ(c.GetComponent<TextLabel>()->GetColor(), kRed);
     }},
    {"UiButton",
     [](GameObject& o, const Context& context) {
         auto& button = o.AddComponent<UiButton>();
         button.SetInteractable(false);
         button.SetPressedColor(kRed);
         button.SetDisabledColor(kDim);
         button.SetClickOnCancel(true);
         button.SetHoldSeconds(2.0f);
         button.SetClickSound(context.clip);
         button.SetLockedSound(context.clip);
         button.OnClick().AddCall({context.receiver, "TakeText", Value("clicked")});
     },
     [](const GameObject& c, const Context& context) {
         const auto& button = *c.GetComponent<UiButton>();
         EXPECT_FALSE(button.IsInteractable());
         EXPECT_EQ(button.PressedColor(), kRed);
         EXPECT_EQ(button.DisabledColor(), kDim);
         EXPECT_TRUE(button.ClickOnCancel());
         EXPECT_EQ(button.HoldSeconds(), 2.0f);
         EXPECT_EQ(button.ClickSound(), context.clip);
         EXPECT_EQ(button.LockedSound(), context.clip);
         // ASSERT leaves this lambda when the list is empty, before Call(0) is read. It does not
         // end the test itself, which goes on to the field walk.
         ASSERT_EQ(button.OnClick().CallCount(), 1u);
         const CallbackCall& call = button.OnClick().Call(0);
         EXPECT_EQ(call.target, Ref<Component>(context.receiver));  // outside the tree: kept as it was
         EXPECT_EQ(call.operation, "TakeText");
         EXPECT_TRUE(Same(call.argument, Value("clicked")));
     }},
    {"AnimationController",
     [](GameObject& o, const Context&) { o.AddComponent<AnimationController>().SetControllerName("door"); },
     [](const GameObject& c, const Context&) {
         EXPECT_EQ(c.GetComponent<AnimationController>()->ControllerName(), "door");
     }},
    {"AnimationClipPlayer",
     [](GameObject& o, const Context&) { o.AddComponent<AnimationClipPlayer>().SetClipName("wave"); },
     [](const GameObject& c, const Context&) {
         EXPECT_EQ(c.GetComponent<AnimationClipPlayer>()->ClipName(), "wave");
     }},
    {"SoundSource",
     [](GameObject& o, const Context& context) {
         auto& source = o.AddComponent<SoundSource>();
         source.SetClip(context.clip);
         source.SetVolume(0.4f);
         source.SetPitch(1.5f);
         source.SetLoop(true);
     },
     [](const GameObject& c, const Context& context) {
         const auto& source = *c.GetComponent<SoundSource>();
         EXPECT_EQ(source.Clip(), context.clip);
         // An exact comparison is right here although 0.4 has no exact binary form: the copy
         // should hold the very float that was set, with no arithmetic in between.
         EXPECT_EQ(source.Volume(), 0.4f);
         EXPECT_EQ(source.Pitch(), 1.5f);
         EXPECT_TRUE(source.Loop());
     }},
    {"SpriteRenderer",
     [](GameObject& o, const Context& context) {
         auto& renderer = o.AddComponent<SpriteRenderer>();
         renderer.SetSprite(context.sprite);
         renderer.SetSortingLayerId(3);
         renderer.SetOrderInLayer(-2);
         renderer.SetColor(kDim);
         renderer.SetEnabled(false);
     },
     [](const GameObject& c, const Context& context) {
         const auto& renderer = *c.GetComponent<SpriteRenderer>();
         EXPECT_EQ(renderer.GetSprite(), context.sprite);
         EXPECT_EQ(renderer.SortingLayerId(), 3);
         EXPECT_EQ(renderer.OrderInLayer(), -2);
         EXPECT_EQ(renderer.GetColor(), kDim);
         EXPECT_FALSE(renderer.Enabled());
     }},
};

class TemplateCopyTest : public ::testing::TestWithParam<CopyCase> {};

TEST_P(TemplateCopyTest, ACopyCarriesEverySetting) {
    testing::SceneHarness harness;
    std::vector<std::string> journal;
    const Context context{harness.runtime().GetAssets().AddSprite("star"),
                          harness.runtime().GetAssets().AddSoundClip("chime"),
                          &testing::AddReceiver(harness.Object("receiver"), "r", journal)};
    GameObject& original = harness.runtime().CreateTemplate("template");
    GetParam().fill(original, context);

    // No frame runs between this call and the checks, so the copy has to carry its settings by the
    // time Instantiate returns.
    const GameObject& copy = harness.runtime().Instantiate(original);
    GetParam().check(copy, context);

    // Every declared setting was moved off its default by the row, and reads the same on the copy.
    const Component& made = original.GetComponentAt(0);
    const Component& copied = copy.GetComponentAt(0);
    for (const FieldInfo& field : made.Type().Fields()) {
        // Without this line a forgotten field would go unnoticed: left at its default on the
        // template, it would match the copy's default even if copying had skipped it. It also
        // means that a newly declared field fails here until the row sets it.
        EXPECT_FALSE(Same(field.get(made), field.defaultValue)) << field.name << " left at its default";
        EXPECT_TRUE(Same(field.get(copied), field.get(made))) << field.name;
    }
}

// The row's name becomes the end of the test's name, as in
// Kinds/TemplateCopyTest.ACopyCarriesEverySetting/UiSlider. GoogleTest needs such names to be
// unique and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(Kinds, TemplateCopyTest, ::testing::ValuesIn(kCopyCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace platform
