/*
 * Drags DraggableItem pieces onto their places and checks when DragDropControl sends its game
 * event. The control watches the pieces in its list and sends once, as soon as none that still
 * exists is free. Unset entries and destroyed pieces don't hold it back, but a list with no
 * entries sends nothing. The tests read the outcome from the runtime's event history.
 */
#include "interactions/drag_and_snap/drag_drop_control.h"

#include <gtest/gtest.h>

#include "tests/interactions/pointer_scene.h"

namespace interactions_test {
namespace {

using Lines = std::vector<std::string>;

TEST(DragDropControlTest, SendsOnceInTheFrameTheLastWatchedPieceLocks) {
    PointerScene scene;
    DragDropControl& control = scene.harness.Object("control").AddComponent<DragDropControl>();
    for (int index = 0; index < 3; ++index) {
        // Gives x = -3, 0 and 3, with each place 4 units above its piece.
        const float x = static_cast<float>(index * 3 - 3);
        DraggableItem& item =
            scene.Piece("piece" + std::to_string(index), {x, 0, 0}).AddComponent<DraggableItem>();
        item.targetPlace = &scene.Place("place" + std::to_string(index), {x, 4});
        control.draggableItems.push_back(&item);
    }
    control.draggableItems.push_back(nullptr);  // an unset entry does not hold the watch back
    scene.harness.Frames(1);
    // A reference to the live history, so the later checks see new events without asking again.
    const auto& events = scene.harness.runtime().GetGameEvents().History();

    scene.Drag({-3, 0}, {-3, 4});
    scene.Drag({0, 0}, {0, 4});
    // Released 3 units short of the place at (3, 4), so the piece stays free and the event is held
    // back.
    scene.Drag({3, 0}, {3, 1});  // a miss: back to its start
    EXPECT_TRUE(events.empty());
    scene.Drag({3, 0}, {3, 4});
    // The test sets no event name, so this is the control's default.
    EXPECT_EQ(events, (Lines{"NextScene"}));
    // All pieces stay locked during these frames, so a control that didn't remember having sent
    // would send again.
    scene.harness.Frames(10);
    EXPECT_EQ(events, (Lines{"NextScene"}));
    EXPECT_EQ(scene.harness.Infos(), (Lines{"send game event"}));
}

TEST(DragDropControlTest, AWatchedPieceThatNoLongerExistsNoLongerHoldsTheWatchBack) {
    PointerScene scene;
    DragDropControl& control = scene.harness.Object("control").AddComponent<DragDropControl>();
    DraggableItem& gone = scene.Piece("gone", {3, 0, 0}).AddComponent<DraggableItem>();
    gone.targetPlace = &scene.Place("gone place", {3, 4});
    DraggableItem& kept = scene.Piece("kept", {-3, 0, 0}).AddComponent<DraggableItem>();
    kept.targetPlace = &scene.Place("kept place", {-3, 4});
    control.draggableItems = {&gone, &kept};
    scene.harness.Frames(1);
    const auto& events = scene.harness.runtime().GetGameEvents().History();

    scene.Drag({-3, 0}, {-3, 4});
    scene.harness.Frames(3);
    ASSERT_TRUE(events.empty()) << "the free piece holds the watch back while it exists";
    // The piece was never dragged; its removal alone completes the watch, once the frames below
    // have run.
    scene.harness.runtime().Destroy(gone.Object());
    scene.harness.Frames(2);
    EXPECT_EQ(events, (Lines{"NextScene"}));
}

TEST(DragDropControlTest, AnEmptyListNeverSendsAndAListOfUnsetEntriesSendsAtOnce) {
    struct Case {
        size_t unsetEntries;
        bool sends;
    };
    for (const Case& c : {Case{0, false}, Case{2, true}}) {
        PointerScene scene;
        DragDropControl& control = scene.harness.Object("control").AddComponent<DragDropControl>();
        control.gameEventName = "Solved";
        // The added entries are unset, the same as the nullptr pushed in the first test.
        control.draggableItems.resize(c.unsetEntries);
        // Three frames, so the single "Solved" also shows that a list of unset entries doesn't
        // send on each frame.
        scene.harness.Frames(3);
        EXPECT_EQ(scene.harness.runtime().GetGameEvents().History(), c.sends ? Lines{"Solved"} : Lines{});
    }
}

}  // namespace
}  // namespace interactions_test
