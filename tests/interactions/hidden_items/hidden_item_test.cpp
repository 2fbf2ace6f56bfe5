/*
 * Taps on hidden items and checks which one is found and what follows. A touch that has just begun
 * is turned from screen pixels into a world point, the colliders there are searched, and the
 * topmost by sorting layer and then order wins. If that is an item, its object is switched off, a
 * line is logged and its manager counts the click. Because a found item becomes inactive,
 * ActiveSelf is how the tests see the outcome. Most of them play a frame before the first tap so
 * that items and manager have started.
 */
#include "interactions/hidden_items/hidden_item.h"

#include <gtest/gtest.h>

#include "platform/physics/physics_2d.h"
#include "tests/interactions/hidden_items/hidden_items_scene.h"

namespace hidden_items_test {
namespace {

using Sprite = std::optional<std::pair<int32_t, int32_t>>;

TEST(HiddenItemTest, OfOverlappingItemsTheTopmostBySpriteOrderIsFound) {
    struct Case {
        const char* what;
        std::vector<Sprite> items;  // in creation order, which is the query's order
        size_t found;
    };
    // The layer id decides first, so layer 2 with order -50 beats layer 1 with order 50. A missing
    // renderer counts as (0, 0): it beats (0, -1) on order and (-4, 7) on layer.
    const Case cases[] = {
        {"greater layer id, whatever the order", {Sprite{{1, 50}}, Sprite{{2, -50}}}, 1},
        {"equal layers: greater order", {Sprite{{3, 2}}, Sprite{{3, 1}}}, 0},
        {"equal layer and order: listed first", {Sprite{{3, 2}}, Sprite{{3, 2}}}, 0},
        {"no renderer is layer 0 order 0", {Sprite{{0, -1}}, Sprite{}}, 1},
        {"a negative layer id loses to none", {Sprite{}, Sprite{{-4, 7}}}, 0},
    };
    for (const Case& c : cases) {
        HiddenItemsScene scene;
        HiddenItemManager& manager = scene.Manager();
        std::vector<HiddenItem*> items;
        for (size_t index = 0; index < c.items.size(); ++index) {
            // Offset a little so each item's box covers the tap at the origin.
            items.push_back(&scene.Item("item" + std::to_string(index), {0.1f * static_cast<float>(index), 0},
                                        &manager, c.items[index]));
        }
        scene.harness.Frames(1);
        // The boxes span x -0.5 to 0.5 and -0.4 to 0.6, so this point lies inside both and only
        // the sprite order can decide.
        scene.Tap({0.05f, 0});
        for (size_t index = 0; index < items.size(); ++index) {
            EXPECT_EQ(items[index]->Object().ActiveSelf(), index != c.found) << c.what << ", item " << index;
        }
        EXPECT_EQ(scene.harness.log().Contains(platform::LogLevel::Info,
                                               "[HiddenItem] 'item" + std::to_string(c.found) + "' clicked!"),
                  true)
            << c.what;
    }
}

TEST(HiddenItemTest, AColliderDrawnOverAnItemKeepsItFromBeingFoundThere) {
    HiddenItemsScene scene;
    HiddenItemManager& manager = scene.Manager();
    HiddenItem& item = scene.Item("item", {0, 0}, &manager, Sprite{{1, 5}});
    // The cover spans x 0.3 to 1.3 and the item -0.5 to 0.5, so they overlap from 0.3 to 0.5. The
    // cover has no HiddenItem, but its order 6 beats 5, so a tap in the overlap stops at it.
    scene.Collider("cover", {0.8f, 0}, Sprite{{1, 6}});
    scene.harness.Frames(1);

    scene.Tap({0.4f, 0});  // under the cover
    EXPECT_TRUE(item.Object().ActiveSelf());
    scene.Tap({-0.4f, 0});  // beside it
    EXPECT_FALSE(item.Object().ActiveSelf());
}

TEST(HiddenItemTest, OnlyTheFirstFingerInTheFrameItComesDownFindsAnything) {
    HiddenItemsScene scene;
    HiddenItemManager& manager = scene.Manager();
    HiddenItem& item = scene.Item("item", {0, 0}, &manager);
    scene.harness.Frames(1);
    const Vector2 over = HiddenItemsScene::Screen({0, 0});
    const Vector2 away = HiddenItemsScene::Screen({3, 3});

    for (TouchPhase phase :
         {TouchPhase::Moved, TouchPhase::Stationary, TouchPhase::Ended, TouchPhase::Canceled}) {
        scene.Touches({{0, phase, over}});
    }
    // The new finger is second in the list; the first is only resting elsewhere, so the item must
    // not react.
    scene.Touches({{0, TouchPhase::Stationary, away}, {1, TouchPhase::Began, over}});  // a second finger
    scene.harness.device().Tap(over);                                                  // the mouse alone
    scene.harness.Frames(2);
    EXPECT_TRUE(item.Object().ActiveSelf());
    EXPECT_FALSE(scene.harness.log().Contains(platform::LogLevel::Info, "[HiddenItem] 'item' clicked!"));

    // The same spot with a proper first touch does find the item, so the earlier attempts failed
    // because of their phase, finger or device and not because of the position.
    scene.Tap({0, 0});
    EXPECT_FALSE(item.Object().ActiveSelf());
}

// With the mouse read as a touch (a game file's "mouseAsTouch"), a click finds an item as a tap does; a
// press that began elsewhere and is dragged onto the item does not, as a finger's would not.
TEST(HiddenItemTest, WithTheMouseReadAsATouchAClickFindsTheItem) {
    HiddenItemsScene scene;
    scene.harness.runtime().GetInput().mouseAsTouch = true;
    HiddenItemManager& manager = scene.Manager();
    HiddenItem& item = scene.Item("item", {0, 0}, &manager);
    scene.harness.Frames(1);
    platform::HeadlessDevice& mouse = scene.harness.device();

    // Pressed where no item lies and then moved, so by the time the pointer is over the item the
    // touch is no longer a new one.
    mouse.MovePointer(HiddenItemsScene::Screen({3, 3}));
    mouse.PressPointer(0);
    scene.harness.Frames(1);
    mouse.MovePointer(HiddenItemsScene::Screen({0, 0}));
    scene.harness.Frames(1);
    mouse.ReleasePointer(0);
    scene.harness.Frames(1);
    EXPECT_TRUE(item.Object().ActiveSelf()) << "a drag onto the item";

    mouse.Tap(HiddenItemsScene::Screen({0, 0}));
    scene.harness.Frames(2);
    EXPECT_FALSE(item.Object().ActiveSelf());
    // A single click line, counted as 1 of 2, shows that the drag registered nothing with the
    // manager either.
    EXPECT_EQ(scene.ItemLines(), (Lines{"[HiddenItems] System reset.", "[HiddenItem] 'item' clicked!",
                                        "[HiddenItems] Item clicked: 'item'  (1/2)"}));
}

TEST(HiddenItemTest, OneTapOnAStackFindsOnlyItsTopItemAndSearchesOnce) {
    HiddenItemsScene scene;
    // Ten is more than the five items, so no tap here can complete the group and add lines.
    HiddenItemManager& manager = scene.Manager("manager", 10);
    std::vector<HiddenItem*> items;
    for (int32_t order : {3, 1, 5, 2, 4}) {  // the top one neither first nor last to run
        items.push_back(&scene.Item("order" + std::to_string(order), {0, 0}, &manager, Sprite{{0, order}}));
    }
    scene.harness.Frames(1);
    platform::Physics2D& physics = platform::Physics2D::Of(scene.harness.runtime());
    // Five items see the same touch, but the counter may rise by only one. If each searched for
    // itself, an item running after "order5" was hidden could find "order4" in the same tap.
    const uint64_t searches = physics.SearchCount();

    scene.Tap({0, 0});
    EXPECT_EQ(physics.SearchCount(), searches + 1);
    EXPECT_EQ(scene.ItemLines(), (Lines{"[HiddenItems] System reset.", "[HiddenItem] 'order5' clicked!",
                                        "[HiddenItems] Item clicked: 'order5'  (1/10)"}));

    // Each further tap finds the next one down.
    scene.Tap({0, 0});
    // Items are stored in creation order, so index 4 is "order4", the next one down, and index 0
    // is "order3", which must wait for another tap.
    EXPECT_FALSE(items[4]->Object().ActiveSelf());
    EXPECT_TRUE(items[0]->Object().ActiveSelf());
}

TEST(HiddenItemTest, WithoutAManagerAnItemWarnsAtCreationAndStillHidesSilently) {
    HiddenItemsScene scene;
    HiddenItem& item = scene.Item("lonely", {0, 0}, nullptr);
    scene.harness.Awaken();
    // Expected already after Awaken, before any tap.
    EXPECT_EQ(scene.harness.Warnings(), (Lines{"[HiddenItem] 'lonely' has no Manager assigned!"}));

    scene.Tap({0, 0});
    EXPECT_FALSE(item.Object().ActiveSelf());
    EXPECT_EQ(scene.Infos(), (Lines{"[HiddenItem] 'lonely' clicked!"}));
    EXPECT_EQ(scene.harness.Warnings(), (Lines{"[HiddenItem] 'lonely' has no Manager assigned!",
                                               "[HiddenItem] No Manager assigned — click not registered!"}));
    // The item does have a click sound, but the sound source belongs to the manager, so without
    // one nothing is played.
    EXPECT_TRUE(scene.harness.device().PlayedSounds().empty());
}

TEST(HiddenItemTest, TheCameraOfItsOwnSceneServesEvenWhenBuiltAfterItButALaterOneDoesNot) {
    for (bool cameraInTheSameScene : {true, false}) {
        // Built by hand because HiddenItemsScene makes its camera before any item, and here the
        // order of the two is the point.
        platform::testing::SceneHarness harness(1.0f / 60.0f);
        platform::Runtime& runtime = harness.runtime();
        HiddenItem* item = nullptr;
        // The item is added before the camera, so it finds the camera only if it looks once the
        // whole scene is built, not while being added.
        runtime.AddScene("Find", [&](platform::Runtime& loading) {
            platform::GameObject& object = loading.CreateObject("item");
            object.AddComponent<platform::BoxCollider2D>();
            item = &object.AddComponent<HiddenItem>();
            if (cameraInTheSameScene) {
                loading.CreateObject("Main Camera").AddComponent<platform::Camera>();
            }
        });
        platform::RuntimeHost(runtime).LoadSceneNow("Find");
        harness.Frames(1);
        if (!cameraInTheSameScene) {
            // Added after the item's first frame. The item does not look again, so the tap below
            // leaves it active.
            harness.Object("Main Camera").AddComponent<platform::Camera>();
        }
        harness.device().SetTouches({{0, TouchPhase::Began, {540, 960}}});
        harness.Frames(1);
        EXPECT_EQ(item->Object().ActiveSelf(), !cameraInTheSameScene);
    }
}

TEST(HiddenItemTest, AnItemWithoutAColliderSaysSoOnce) {
    HiddenItemsScene scene;
    HiddenItemManager& manager = scene.Manager();
    // Added directly because the scene's Item helper puts a box collider on each item it makes.
    HiddenItem& item = scene.harness.Object("bare").AddComponent<HiddenItem>();
    // Set so that the warning about a missing manager does not join the one checked here.
    item.Manager = &manager;
    scene.harness.Frames(1);
    scene.Tap({0, 0});
    EXPECT_EQ(scene.harness.Warnings(),
              (Lines{"HiddenItem on \"bare\" has no 2D collider: no tap can find it"}));
}

}  // namespace
}  // namespace hidden_items_test
