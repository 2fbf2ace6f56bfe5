/*
 * Checks how sprites set on a scene object become readable through static calls that need only the
 * runtime. A library publishes its array at its first frame, the array stays readable after a
 * scene load, and a library that starts later replaces it whole. Reads before publishing or past
 * the end give null.
 */
#include "timing_bar/item_pictures_library.h"

#include <gtest/gtest.h>

#include "tests/support/scene_harness.h"
#include "tests/timing_bar/minigame_panel.h"

namespace {

using timing_bar_testing::SetField;

TEST(ItemPicturesLibraryTest, PublishesItsOwnArrayAtItsFirstFrameAndKeepsItAcrossSceneLoads) {
    platform::testing::SceneHarness harness;
    platform::Runtime& runtime = harness.runtime();
    const platform::Sprite* ore = runtime.GetAssets().AddSprite("ore");
    const platform::Sprite* trout = runtime.GetAssets().AddSprite("trout");
    EXPECT_EQ(ItemPicturesLibrary::SpriteCount(runtime), 0u) << "nothing before a library has published";
    EXPECT_EQ(ItemPicturesLibrary::SpriteAt(runtime, 0), nullptr);

    auto& library = harness.Object("Library").AddComponent<ItemPicturesLibrary>();
    SetField(library, "sprites", platform::Value(platform::ValueList{ore, trout}));
    // Awaken runs OnCreate and OnActivate without a frame, so the zero count below rules out
    // publishing in either of them.
    harness.Awaken();
    EXPECT_EQ(ItemPicturesLibrary::SpriteCount(runtime), 0u) << "published at the first frame, not before";
    harness.Frames(1);
    // Kept from before the scene load, to be compared with what the runtime hands out afterwards.
    const auto published = ItemPicturesLibrary::Sprites(runtime);
    ASSERT_EQ(ItemPicturesLibrary::SpriteCount(runtime), 2u);
    EXPECT_EQ(ItemPicturesLibrary::SpriteAt(runtime, 1), trout);
    EXPECT_EQ(ItemPicturesLibrary::SpriteAt(runtime, 2), nullptr) << "past the end reads as no picture";

    // The new scene brings no library of its own, so whatever is read after the load can only come
    // from the earlier one.
    runtime.AddScene("Elsewhere", nullptr);
    platform::RuntimeHost(runtime).LoadSceneNow("Elsewhere");
    harness.Frames(1);
    EXPECT_EQ(ItemPicturesLibrary::Sprites(runtime), published) << "the same array, outliving its library";
    EXPECT_EQ(ItemPicturesLibrary::SpriteAt(runtime, 0), ore);
}

TEST(ItemPicturesLibraryTest, ALaterLibraryReplacesThePublishedArray) {
    platform::testing::SceneHarness harness;
    platform::Runtime& runtime = harness.runtime();
    const platform::Sprite* first = runtime.GetAssets().AddSprite("first");
    const platform::Sprite* second = runtime.GetAssets().AddSprite("second");
    SetField(harness.Object("Early").AddComponent<ItemPicturesLibrary>(), "sprites",
             platform::Value(platform::ValueList{first}));
    // This frame lets Early publish before Late exists, which fixes the order; joining in the same
    // frame, the two would leave the result to the order in which they start.
    harness.Frames(1);
    SetField(harness.Object("Late").AddComponent<ItemPicturesLibrary>(), "sprites",
             platform::Value(platform::ValueList{second, first}));
    harness.Frames(1);
    // Two sprites with the second one in front tell replacing from appending, which would give
    // three with the first in front.
    ASSERT_EQ(ItemPicturesLibrary::SpriteCount(runtime), 2u);
    EXPECT_EQ(ItemPicturesLibrary::SpriteAt(runtime, 0), second);
}

}  // namespace
