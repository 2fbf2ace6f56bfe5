/*
 * Drives a gallery of four items through clicks and scrolling, and checks where the items lie,
 * which one is centred and what listeners are told. The fixture sets up the manager and its items
 * first and then awakens the scene, so the numbering and the first layout can be checked before
 * any frame has run. After that, a click or scroll call changes the centred index at once, while
 * the scroll position and the items follow over the next frames.
 */
#include "platform/gallery/gallery_manager.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/objects/game_object.h"
#include "platform/ui/text_label.h"
#include "tests/support/scene_harness.h"

namespace platform {
namespace {

using Clicks = std::vector<std::pair<int32_t, bool>>;

class GalleryManagerTest : public ::testing::Test {
protected:
    GalleryManagerTest() : gallery(harness.Object("Gallery").AddComponent<GalleryManager>()) {
        gallery.itemSpacing = 100.0f;
        gallery.startIndex = 1;
        for (const char* name : {"Meadow", "Forest", "Beach", "Cave"}) {
            GalleryItemView& item = harness.Object(name, &gallery.Object()).AddComponent<GalleryItemView>();
            item.levelName = name;
            item.index = -7.0f;  // the manager's numbering replaces it
            gallery.items.emplace_back(&item);
            views.push_back(&item);
        }
        gallery.ItemClicked().Subscribe(
            {this, 1}, [this](int32_t index, bool isCenter) { clicks.emplace_back(index, isCenter); });
        harness.Awaken();
    }
    std::vector<float> Places() const {
        std::vector<float> places;
        // Places are given in the order the items were added, whatever lies at the centre.
        for (const GalleryItemView* view : views) {
            places.push_back(view->Object().LocalPosition().x);
        }
        return places;
    }

    testing::SceneHarness harness{0.05f};  // 0.05 s x snap speed 10: half the way each frame
    GalleryManager& gallery;
    std::vector<GalleryItemView*> views;
    Clicks clicks;
};

TEST_F(GalleryManagerTest, NumbersItsItemsFromZeroAndLaysThemOutAroundTheStartItem) {
    for (size_t position = 0; position < views.size(); ++position) {
        EXPECT_EQ(views[position]->index, static_cast<float>(position));
        EXPECT_EQ(views[position]->Manager(), &gallery);
    }
    EXPECT_EQ(gallery.CenteredIndex(), 1);
    // An item lies at (its index - scroll position) x spacing. With the scroll at 1, item 0 is at
    // (0 - 1) x 100 = -100 and item 3 at 200.
    EXPECT_EQ(Places(), (std::vector<float>{-100.0f, 0.0f, 100.0f, 200.0f}));
}

TEST_F(GalleryManagerTest, ClickingASideItemScrollsItToTheCentreAndTellsTheListeners) {
    harness.Frames(1);
    views[3]->Click();
    // Whether the item was in the centre is judged before the click scrolls to it, hence false
    // here and true for the second click.
    EXPECT_EQ(clicks, (Clicks{{3, false}}));
    EXPECT_EQ(gallery.CenteredIndex(), 3);
    harness.Frames(1);
    // From 1 towards 3, half the way is 2, which puts item 0 at (0 - 2) x 100 = -200.
    EXPECT_FLOAT_EQ(gallery.ScrollPosition(), 2.0f);
    EXPECT_EQ(Places(), (std::vector<float>{-200.0f, -100.0f, 0.0f, 100.0f}));
    harness.Frames(20);
    // Twenty halvings of the remaining 1 leave about 0.000001, which a float near 3 can still tell
    // from 3. The exact comparison therefore needs the scroll to settle on its target.
    EXPECT_EQ(gallery.ScrollPosition(), 3.0f);

    views[3]->Click();
    EXPECT_EQ(clicks, (Clicks{{3, false}, {3, true}}));
}

TEST_F(GalleryManagerTest, WithoutScrollToClickedItemASideClickOnlyReports) {
    gallery.scrollToClickedItem = false;
    views[0]->Click();
    EXPECT_EQ(gallery.CenteredIndex(), 1);
    EXPECT_EQ(clicks, (Clicks{{0, false}}));
}

TEST_F(GalleryManagerTest, ScrollingStaysWithinTheListAndTheTitleFollowsTheCentredItem) {
    TextLabel& title = harness.Object("Title").AddComponent<TextLabel>();
    gallery.titleLabel = &title;
    gallery.showLevelNameAsTitle = true;
    harness.Frames(1);
    EXPECT_EQ(title.Text(), "Forest");
    gallery.Previous();
    // The first call goes from 1 to 0, and this one has nowhere further to go.
    gallery.Previous();
    EXPECT_EQ(gallery.CenteredIndex(), 0);
    gallery.ScrollTo(42);
    EXPECT_EQ(gallery.CenteredIndex(), 3);
    harness.Frames(1);
    EXPECT_EQ(title.Text(), "Cave");
    gallery.items.resize(2);  // a shrunken list must not be read past its end
    harness.Frames(1);
    // The centred index was 3 and two items are left, so there is no new name to show and the
    // label keeps its last text.
    EXPECT_EQ(title.Text(), "Cave");
}

TEST(GalleryItemViewTest, AClickOnAnItemNoGalleryTookUpIsIgnored) {
    testing::SceneHarness harness;
    GalleryManager& gallery = harness.Object("Gallery").AddComponent<GalleryManager>();
    GalleryItemView& stray = harness.Object("Stray").AddComponent<GalleryItemView>();
    bool told = false;
    gallery.ItemClicked().Subscribe({&told, 1}, [&told](int32_t, bool) { told = true; });
    harness.Frames(1);
    stray.Click();
    // The second way in: the report goes straight to a manager whose list lacks the item, and must
    // be ignored like the item's own click.
    gallery.ReportClick(stray);
    EXPECT_FALSE(told);
}

}  // namespace
}  // namespace platform
