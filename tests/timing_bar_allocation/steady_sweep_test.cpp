// Its own test binary, linked with the allocation-counting library.

#include <gtest/gtest.h>

#include "platform/ui/built_in_components.h"
#include "tests/allocation_counting/allocation_count.h"
#include "tests/support/scene_harness.h"
#include "timing_bar/mochi_pounding_minigame_controller.h"
#include "timing_bar/slider_minigame.h"

namespace {

// Returns the new component instead of its object. Callers that need the object as well, such as
// the bar and the zone when they add a rectangle, reach it through Object().
template <typename T>
T& ChildWith(platform::testing::SceneHarness& harness, const char* name, platform::GameObject& parent) {
    return harness.Object(name, &parent).AddComponent<T>();
}

// Writes a field by its registered name. A refused write is a fatal failure, but ASSERT_TRUE
// returns from this helper only, so the calling test goes on; the streamed field name tells which
// write it was.
void Set(platform::Component& component, std::string_view field, platform::Value value) {
    ASSERT_TRUE(component.Type().FindField(field)->set(component, value)) << field;
}
platform::Value RefTo(platform::Component& component) {
    return platform::Ref<platform::Component>(&component);
}

// A sweeping minigame with its in-zone text and the mochi overlay watching it: the frames of play, turns and
// zone changes included, allocate nothing.
TEST(SteadySweepTest, AFrameOfSweepingPlayAllocatesNothing) {
    // At 60 frames a second, the 120 frames of warm-up are 2 seconds of play and the 600 measured
    // ones are 10.
    platform::testing::SceneHarness harness(1.0f / 60.0f);
    platform::GameObject& panel = harness.Object("Minigame");
    auto& minigame = panel.AddComponent<SliderMinigame>();
    auto& mochi = panel.AddComponent<MochiPoundingMinigameController>();
    auto& bar = ChildWith<platform::UiSlider>(harness, "Bar", panel);
    bar.SetMaxValue(100.0f);
    bar.Object().AddComponent<platform::UiRectangle>().SetSize({1000.0f, 40.0f});
    auto& zone = ChildWith<platform::UiImage>(harness, "Zone", bar.Object());
    zone.Object().AddComponent<platform::UiRectangle>();
    auto& enterSound = ChildWith<platform::SoundSource>(harness, "Enter", panel);
    enterSound.SetClip(harness.runtime().GetAssets().AddSoundClip("enter"));
    Set(minigame, "Bar", RefTo(bar));
    Set(minigame, "SuccessRangeDisplay", RefTo(zone));
    Set(minigame, "MasterAnimator",
        RefTo(ChildWith<platform::AnimationController>(harness, "Master", panel)));
    Set(minigame, "MainItemAnimator",
        RefTo(ChildWith<platform::AnimationController>(harness, "MainItem", panel)));
    Set(minigame, "SuccessAreaTextComponent", RefTo(ChildWith<platform::TextLabel>(harness, "Text", panel)));
    // The text and the enter sound are switched on so that zone changes have a label to rewrite
    // and a clip to play; without them the measured frames would cover less of the work.
    Set(minigame, "DisplaySuccessAreaText", true);
    Set(minigame, "InSuccessAreaText", "In");
    Set(minigame, "OutsideSuccessAreaText", "Out");
    Set(minigame, "PlaySuccessAreaEnterSfx", true);
    Set(minigame, "SuccessAreaEnterSfx", RefTo(enterSound));
    auto& picture = ChildWith<platform::SpriteRenderer>(harness, "Picture", panel);
    Set(mochi, "mochiPoundingSpriteRenderer", RefTo(picture));
    Set(mochi, "idleSprite", harness.runtime().GetAssets().AddSprite("idle"));
    Set(mochi, "inSuccessAreaSprite", harness.runtime().GetAssets().AddSprite("zone"));
    auto rewards = std::make_shared<SliderMinigameRewardList>();
    rewards->push_back(SliderMinigameReward::Create("Item", nullptr, 1.0f, 1));
    minigame.Begin(rewards);
    harness.Frames(120);  // the start, the first sweeps, the enter sound's one play

    // Read only after the setup and the warm-up, whose allocations are allowed. The second reading
    // comes straight after the loop and before the warnings are fetched, so the difference covers
    // just the 600 frames.
    const long before = platform::testing::AllocationCount();
    harness.Frames(600);  // several sweeps up and down through the zone
    EXPECT_EQ(platform::testing::AllocationCount() - before, 0);
    EXPECT_TRUE(harness.Warnings().empty());
    // Guards against an empty success, since an overlay that never ran would also allocate
    // nothing.
    EXPECT_NE(picture.GetSprite(), nullptr) << "the overlay was following the play";
}

}  // namespace
