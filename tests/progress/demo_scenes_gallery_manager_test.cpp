/*
 * Checks how a gallery of items answers clicks: one on an item off centre only scrolls to it,
 * while one on the centred item loads the scene that the item names. SetUp loads the Gallery
 * scene, whose builder fills gallery and views and subscribes a recorder to the click event. The
 * tests click a view or call OnItemsClicked directly, run a frame so that a requested load can
 * take place, then read the active scene.
 */
#include "progress/demo_scenes_gallery_manager.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/gallery/gallery_item_view.h"
#include "tests/support/scene_harness.h"

namespace {

class DemoScenesGalleryManagerTest : public ::testing::Test {
protected:
    DemoScenesGalleryManagerTest() {
        harness.runtime().AddScene("Gallery", [this](platform::Runtime& runtime) {
            gallery = &runtime.CreateObject("Gallery").AddComponent<DemoScenesGalleryManager>();
            // NoSuchScene gets an item but is never registered as a scene, so the third item names
            // a load that cannot succeed.
            for (const char* name : {"One", "Two", "NoSuchScene"}) {
                auto& item = runtime.CreateObject(name).AddComponent<platform::GalleryItemView>();
                item.levelName = name;
                gallery->items.emplace_back(&item);
                views.push_back(&item);
            }
            gallery->ItemClicked().Subscribe(
                {this, 1}, [this](int32_t index, bool isCenter) { clicks.emplace_back(index, isCenter); });
        });
        harness.runtime().AddScene("One", {});
        harness.runtime().AddScene("Two", {});
    }
    // Fatal here ends the test before its body reads a gallery or item that was never built.
    void SetUp() override {
        ASSERT_TRUE(harness.runtime().LoadScene("Gallery"));
        harness.Frames(2);  // the load, then the gallery's first frame
        ASSERT_NE(gallery, nullptr);
        ASSERT_EQ(views.size(), 3u);
        ASSERT_EQ(gallery->items.size(), 3u);
    }

    platform::testing::SceneHarness harness;
    DemoScenesGalleryManager* gallery = nullptr;
    std::vector<platform::GalleryItemView*> views;
    std::vector<std::pair<int32_t, bool>> clicks;
};

TEST_F(DemoScenesGalleryManagerTest, ASideClickOnlyScrollsThenTheCentredItemOpensItsScene) {
    views[1]->Click();
    harness.Frames(1);
    EXPECT_EQ(harness.runtime().GetActiveSceneName(), "Gallery");
    EXPECT_EQ(gallery->CenteredIndex(), 1);
    EXPECT_EQ(clicks, (std::vector<std::pair<int32_t, bool>>{{1, false}}));

    views[1]->Click();
    // Checked before the next frame runs, so the event has to be raised within Click itself.
    ASSERT_EQ(clicks.size(), 2u);
    EXPECT_EQ(clicks[1], (std::pair<int32_t, bool>{1, true})) << "the gallery's own handling runs first";
    harness.Frames(1);
    EXPECT_EQ(harness.runtime().GetActiveSceneName(), "Two");
}

TEST_F(DemoScenesGalleryManagerTest, ClicksOutsideTheListOnMissingItemsOrUnknownScenesLoadNothing) {
    // The list has indices 0 to 2, so 7 and -1 miss it on either side.
    gallery->OnItemsClicked(7, true);
    gallery->OnItemsClicked(-1, true);
    // A click off centre would only scroll, so the item is centred first to make its click reach
    // the unknown scene name.
    gallery->ScrollTo(2);
    views[2]->Click();  // "NoSuchScene"
    // Index 0 stays within the list here but no longer leads to an item; the view object itself
    // still exists.
    gallery->items[0] = nullptr;
    gallery->OnItemsClicked(0, true);
    harness.Frames(1);
    EXPECT_EQ(harness.runtime().GetActiveSceneName(), "Gallery");
}

}  // namespace
