/*
 * Taps hidden items that belong to one group and checks how the group counts finds, completes and
 * resets. A tap hides the item, which reports to its manager; the manager plays the sound, lists
 * the item and, once enough distinct items are listed, sends its game event. A reset shows the
 * listed items again and empties the list. The checks compare whole log lists, so the order of the
 * steps matters as much as their outcome.
 */
#include "interactions/hidden_items/hidden_item_manager.h"

#include <gtest/gtest.h>

#include "tests/interactions/hidden_items/hidden_items_scene.h"

namespace hidden_items_test {
namespace {

// Three items side by side at x = -2, 0 and 2, in one group.
class HiddenItemManagerTest : public ::testing::Test {
protected:
    // The initialisers depend on the order of the members: the scene must exist before the
    // manager, and the manager before the items that point to it. The first frame writes log lines
    // of its own, so the log is cleared to let the tests compare complete lists.
    explicit HiddenItemManagerTest(int32_t requiredClicks = 2)
        : manager(scene.Manager("manager", requiredClicks)),
          left(scene.Item("left", {-2, 0}, &manager)),
          middle(scene.Item("middle", {0, 0}, &manager)),
          right(scene.Item("right", {2, 0}, &manager)) {
        scene.harness.Frames(1);
        scene.harness.log().ClearLines();
    }

    // Copies the clip names in the order of play. It needs ItemFx to be set, so it is no use in a
    // test that clears it.
    std::vector<std::string> SoundsPlayed() const {
        std::vector<std::string> clips;
        for (const platform::SoundPlay& play : manager.ItemFx->Plays()) {
            clips.push_back(play.clip);
        }
        return clips;
    }

    HiddenItemsScene scene;
    HiddenItemManager& manager;
    HiddenItem& left;
    HiddenItem& middle;
    HiddenItem& right;
};

TEST_F(HiddenItemManagerTest, TheSecondDistinctFindCompletesTheGroupOnceWithItsLinesInOrder) {
    // The right item is tapped before the left, so the closing lines prove to follow the order of
    // the finds and not the order of creation.
    scene.Tap({2, 0});
    scene.Tap({-2, 0});
    EXPECT_EQ(scene.Infos(), (Lines{
                                 "[HiddenItem] 'right' clicked!",
                                 "[HiddenItems] Item clicked: 'right'  (1/2)",
                                 "[HiddenItem] 'left' clicked!",
                                 "[HiddenItems] Item clicked: 'left'  (2/2)",
                                 "SendGameEvent",
                                 "[HiddenItems] All required items found! Sequence complete.",
                                 "[HiddenItem] 'right' is part of the completed pair.",
                                 "[HiddenItem] 'left' is part of the completed pair.",
                             }));
    EXPECT_EQ(scene.harness.runtime().GetGameEvents().History(), (Lines{"ItemsFound"}));
    EXPECT_EQ(SoundsPlayed(), (Lines{"right sound", "left sound"}));

    // After completion a waiting item still hides and sounds, but the group neither lists nor logs it,
    // and a reset brings back only the items found before completion.
    scene.harness.log().ClearLines();
    // The middle item was not among the two that completed the group, so it is the one still
    // waiting.
    scene.Tap({0, 0});
    EXPECT_FALSE(middle.Object().ActiveSelf());
    EXPECT_EQ(scene.Infos(), (Lines{"[HiddenItem] 'middle' clicked!"}));
    EXPECT_EQ(SoundsPlayed().back(), "middle sound");
    // A single entry means that the late find did not send the completion event a second time.
    EXPECT_EQ(scene.harness.runtime().GetGameEvents().History().size(), 1u);

    manager.ResetSystem();
    EXPECT_TRUE(left.Object().ActiveSelf());
    EXPECT_TRUE(right.Object().ActiveSelf());
    EXPECT_FALSE(middle.Object().ActiveSelf());
}

TEST_F(HiddenItemManagerTest, AResetBringsTheFoundItemsBackAndCountsFromOneAgain) {
    scene.Tap({-2, 0});
    manager.ResetSystem();
    EXPECT_TRUE(left.Object().ActiveSelf());
    // If the reset had kept the earlier find, this tap would be refused as already selected or
    // would read 2/2 and complete the group.
    scene.Tap({-2, 0});
    EXPECT_EQ(scene.Infos(), (Lines{
                                 "[HiddenItem] 'left' clicked!",
                                 "[HiddenItems] Item clicked: 'left'  (1/2)",
                                 "[HiddenItems] System reset.",
                                 "[HiddenItem] 'left' clicked!",
                                 "[HiddenItems] Item clicked: 'left'  (1/2)",
                             }));

    // Switching the manager's object off and on is the same reset.
    manager.Object().SetActive(false);
    // The left item is hidden again by its second find, so seeing it active afterwards shows that
    // the switch really reset the group.
    manager.Object().SetActive(true);
    EXPECT_TRUE(left.Object().ActiveSelf());
    EXPECT_EQ(scene.Infos().back(), "[HiddenItems] System reset.");
}

TEST_F(HiddenItemManagerTest, AnItemResetOnItsOwnWhileListedIsNotCountedTwice) {
    scene.Tap({0, 0});
    // This shows the item again without telling the manager, whose list still holds it. The second
    // tap therefore hides it but is turned away as a duplicate.
    middle.ResetItem();
    scene.Tap({0, 0});
    EXPECT_FALSE(middle.Object().ActiveSelf());
    EXPECT_EQ(scene.Infos(), (Lines{
                                 "[HiddenItem] 'middle' clicked!",
                                 "[HiddenItems] Item clicked: 'middle'  (1/2)",
                                 "[HiddenItem] 'middle' clicked!",
                                 "[HiddenItems] 'middle' was already selected.",
                             }));
    // Two finds are required, so counting the same item twice would have completed the group and
    // left an event here.
    EXPECT_TRUE(scene.harness.runtime().GetGameEvents().History().empty());
}

TEST(HiddenItemManagerRequiredTest, OneZeroOrANegativeRequirementCompletesAtTheFirstFind) {
    // The first find makes the count 1, which reaches 1, 0 and -3 alike. The log prints the
    // requirement as it was given, for example (1/-3).
    for (int32_t required : {1, 0, -3}) {
        HiddenItemsScene scene;
        HiddenItemManager& manager = scene.Manager("manager", required);
        manager.gameEventName = "";  // an empty name still goes to the bus
        scene.Item("only", {0, 0}, &manager);
        scene.harness.Frames(1);
        scene.Tap({0, 0});
        EXPECT_EQ(scene.harness.runtime().GetGameEvents().History(), (Lines{""})) << required;
        EXPECT_TRUE(scene.harness.log().Contains(
            platform::LogLevel::Info,
            "[HiddenItems] Item clicked: 'only'  (1/" + std::to_string(required) + ")"))
            << required;
    }
}

TEST(HiddenItemManagerSoundTest, WithoutItemFxFindsAreSilentAndCountTheSame) {
    HiddenItemsScene scene;
    HiddenItemManager& manager = scene.Manager("manager", 1);
    // The sound source is removed before the first frame. Counting and the completion event must
    // not depend on it.
    manager.ItemFx = nullptr;
    scene.Item("quiet", {0, 0}, &manager);
    scene.harness.Frames(1);
    scene.Tap({0, 0});
    EXPECT_TRUE(scene.harness.device().PlayedSounds().empty());
    EXPECT_EQ(scene.harness.runtime().GetGameEvents().History(), (Lines{"ItemsFound"}));
}

}  // namespace
}  // namespace hidden_items_test

namespace hidden_items_test {
namespace {

TEST_F(HiddenItemManagerTest, AResetThatSwitchesTheManagerBackOnFinishesOnceAndBringsEveryItemBack) {
    // The manager sits under an item: finding that item switches the manager off, resetting switches it
    // on, and its OnActivate resets again while the first reset is under way.
    manager.Object().SetParent(&left.Object());
    scene.Tap({-2, 0});
    // The middle item is found while its manager is switched off and is still listed, as the reset
    // below brings it back.
    scene.Tap({0, 0});
    ASSERT_FALSE(manager.Object().ActiveInHierarchy());
    scene.harness.log().ClearLines();

    // Showing the left item reactivates the manager in the middle of this call, and the nested
    // reset works on the same list. The outer one must survive that and still bring back the
    // middle item; the two log lines come from the two resets.
    manager.ResetSystem();
    EXPECT_TRUE(left.Object().ActiveSelf());
    EXPECT_TRUE(middle.Object().ActiveSelf());
    EXPECT_TRUE(manager.Object().ActiveInHierarchy());
    EXPECT_EQ(scene.Infos(),
              (std::vector<std::string>{"[HiddenItems] System reset.", "[HiddenItems] System reset."}));
    // A count of 1 shows that neither of the two resets left an old find in the list.
    scene.Tap({2, 0});
    EXPECT_EQ(scene.Infos().back(), "[HiddenItems] Item clicked: 'right'  (1/2)");
}

}  // namespace
}  // namespace hidden_items_test
