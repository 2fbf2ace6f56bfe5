/*
 * Drags a piece of food to a character's mouth and checks what each drop sets off. A drop near
 * enough to the mouth fires the eating animation, moves on to the next picture after a short delay
 * and locks the food for three seconds. Once the pictures run out, feeds also log a completion and
 * send it to a state machine. The tests act through the pointer helpers and move time on with
 * RunFor, so their waits have to fit the picture delay and the lock.
 */
#include "interactions/feeding/draggable_food.h"

#include <gtest/gtest.h>

#include "platform/objects/editor_guides.h"
#include "platform/ui/state_machine.h"
#include "tests/interactions/pointer_scene.h"

namespace interactions_test {
namespace {

using Lines = std::vector<std::string>;

// Food at (-2, 0, depth) with `sprites` pictures "food0".., the mouth at (2, 0, 0), a character with an
// animation controller and a state machine that hears the completion.
class FoodScene : public PointerScene {
public:
    // The closing frame comes after all fields are set, so the food starts with its full picture
    // list. It then replaces "scene picture" with "food0"; with zero sprites the scene's picture
    // stays, which is how tests tell the two cases apart.
    explicit FoodScene(size_t sprites = 4, float depth = 0) {
        girl = &harness.Object("girl").AddComponent<platform::AnimationController>();
        machine = &harness.Object("flow").AddComponent<platform::StateMachine>();
        platform::GameObject& object = Piece("food", {-2, 0, depth});
        renderer = &object.AddComponent<platform::SpriteRenderer>();
        renderer->SetSprite(harness.runtime().GetAssets().AddSprite("scene picture"));
        food = &object.AddComponent<DraggableFood>();
        food->girlDropZone = &Place("mouth", {2, 0});
        food->girlAnimator = girl;
        food->triggerStateMachine = true;
        food->stateMachineObject = &machine->Object();
        for (size_t index = 0; index < sprites; ++index) {
            food->foodSprites.push_back(
                harness.runtime().GetAssets().AddSprite("food" + std::to_string(index)));
        }
        harness.Frames(1);
    }

    // An empty name means the renderer has no sprite.
    std::string Shown() const { return renderer->GetSprite() != nullptr ? renderer->GetSprite()->name : ""; }

    platform::AnimationController* girl = nullptr;
    platform::StateMachine* machine = nullptr;
    platform::SpriteRenderer* renderer = nullptr;
    DraggableFood* food = nullptr;
};

TEST(DraggableFoodTest, EachFeedShowsTheNextPictureAndTheLastOnesComplete) {
    struct Feed {
        const char* shownAfter;  // 0.3 s after the feed
        bool completesBeforeLast;
        bool completesAfterLast;
    };
    // With four pictures the third feed brings up the last one, "food3". Completing before the
    // last sprite counts from that feed, giving three completions over five feeds. Otherwise it
    // counts from the fourth, when the last picture was already showing, giving two.
    const Feed feeds[] = {{"food1", false, false},
                          {"food2", false, false},
                          {"food3", true, false},
                          {"food3", true, true},
                          {"food3", true, true}};
    for (bool beforeLast : {true, false}) {
        FoodScene scene;
        scene.food->triggerBeforeLastSprite = beforeLast;
        EXPECT_EQ(scene.Shown(), "food0");
        size_t completions = 0;
        int feedNumber = 0;
        std::string previous = "food0";
        for (const Feed& feed : feeds) {
            ++feedNumber;
            scene.Drag({-2, 0}, {2, 0});
            // The two waits of 0.2 s fall on either side of the change at 0.3 s: the old picture
            // must still show after the first and the new one after the second.
            scene.harness.RunFor(0.2f);
            EXPECT_EQ(scene.Shown(), previous) << "feed " << feedNumber;
            scene.harness.RunFor(0.2f);
            EXPECT_EQ(scene.Shown(), feed.shownAfter) << "feed " << feedNumber;
            previous = feed.shownAfter;
            completions += (beforeLast ? feed.completesBeforeLast : feed.completesAfterLast) ? 1 : 0;
            EXPECT_EQ(scene.harness.Infos(), Lines(completions, "Complete")) << "feed " << feedNumber;
            EXPECT_EQ(scene.machine->ReceivedEvents(), Lines(completions, "OnComplete"));
            // Brings the time since the drop to at least 3.4 s, past the lock, so the next drag
            // can pick the food up again.
            scene.harness.RunFor(3);
        }
        // The animation fires for each feed, whether or not that feed completes.
        EXPECT_EQ(scene.girl->Triggers(), Lines(5, "Eat"));
    }
}

TEST(DraggableFoodTest, ADropWithinTheDropDistanceIn3DFeedsAndDepthCounts) {
    struct Case {
        Vector2 drop;
        float depth;
        bool feeds;
    };
    // The mouth is at (2, 0, 0) and the default reach is 1.5, limit included: a drop at x 3.5 is
    // exactly 1.5 away and feeds, while 3.51 does not. In the last case 0.75 sideways and 1.25 in
    // depth give the square root of 2.125, about 1.46.
    const Case cases[] = {{{3.5f, 0}, 0, true},
                          {{3.51f, 0}, 0, false},
                          {{2, 0}, 1.5f, true},
                          {{2, 0}, 1.51f, false},
                          {{2.75f, 0}, 1.25f, true}};  // 1.46 away
    for (const Case& c : cases) {
        FoodScene scene(4, c.depth);
        scene.Press({-2, 0});
        scene.MoveTo(c.drop);
        // The food keeps its distance from the camera while dragged.
        EXPECT_EQ(scene.food->Object().Position().z, c.depth);
        scene.Release();
        // The food goes back to its starting place after a hit and after a miss alike, so only the
        // animation trigger tells them apart.
        EXPECT_EQ(scene.food->Object().Position(), (Vector3{-2, 0, c.depth}));
        EXPECT_EQ(scene.girl->Triggers().size(), c.feeds ? 1u : 0u) << c.drop.x << " at depth " << c.depth;
    }
}

TEST(DraggableFoodTest, AFedPieceCannotBePickedUpOrDraggedForThreeSeconds) {
    FoodScene scene;
    scene.Drag({-2, 0}, {2, 0});
    scene.harness.RunFor(2.5f);
    scene.Press({-2, 0});
    scene.MoveTo({0, 3});
    // Still at its starting place, so the press was refused and the move had nothing to drag.
    EXPECT_EQ(scene.food->Object().Position(), (Vector3{-2, 0, 0}));
    scene.Release();
    scene.harness.RunFor(0.3f);
    scene.Press({-2, 0});
    scene.MoveTo({0, 3});
    EXPECT_EQ(scene.food->Object().Position(), (Vector3{0, 3, 0}));
}

TEST(DraggableFoodTest, WithoutPicturesEveryFeedCompletesAndAResetOnlyRewinds) {
    FoodScene scene(0);
    EXPECT_EQ(scene.Shown(), "scene picture");
    scene.Drag({-2, 0}, {2, 0});
    scene.harness.RunFor(3.1f);
    scene.Drag({-2, 0}, {2, 0});
    // The second completion is expected straight after the drop with no further wait, so it does
    // not depend on the picture delay.
    EXPECT_EQ(scene.harness.Infos(), (Lines{"Complete", "Complete"}));
    EXPECT_EQ(scene.Shown(), "scene picture");
    // Reached by an object message: the lock ends at once.
    scene.harness.runtime().SendMessage(scene.food->Object(), "ResetGame");
    scene.Press({-2, 0});
    scene.MoveTo({0, 3});
    EXPECT_EQ(scene.food->Object().Position(), (Vector3{0, 3, 0}));
    EXPECT_EQ(scene.Shown(), "scene picture");
}

TEST(DraggableFoodTest, AResetReturnsToTheFirstPictureAndStage) {
    FoodScene scene;
    scene.Drag({-2, 0}, {2, 0});
    scene.harness.RunFor(3.1f);
    scene.Drag({-2, 0}, {2, 0});
    scene.harness.RunFor(0.4f);
    ASSERT_EQ(scene.Shown(), "food2");
    // Two feeds have moved the food to stage two, and the second one's lock is still running.
    scene.harness.runtime().SendMessage(scene.food->Object(), "ResetGame");
    EXPECT_EQ(scene.Shown(), "food0");
    scene.Drag({-2, 0}, {2, 0});
    scene.harness.RunFor(0.4f);
    // A reset of the picture alone would pass the check for "food0". Reaching "food1" shows that
    // the stage was rewound too, and that the lock ended, since this drag came only 0.4 s after
    // the last feed.
    EXPECT_EQ(scene.Shown(), "food1");
}

TEST(DraggableFoodTest, WithoutAMouthOrStateMachineTheFeedingDegradesQuietly) {
    FoodScene noMouth;
    noMouth.food->girlDropZone = nullptr;
    noMouth.Drag({-2, 0}, {2, 0});
    EXPECT_EQ(noMouth.food->Object().Position(), (Vector3{-2, 0, 0}));
    EXPECT_TRUE(noMouth.girl->Triggers().empty());

    // With a single picture the first feed already completes. The machine's object is swapped for
    // one without a state machine and the animator is removed, so only the log line is left to
    // see.
    FoodScene noMachine(1);
    noMachine.machine->SetEnabled(false);
    noMachine.food->stateMachineObject = &noMachine.harness.Object("empty");
    noMachine.food->girlAnimator = nullptr;
    noMachine.Drag({-2, 0}, {2, 0});
    EXPECT_EQ(noMachine.harness.Infos(), Lines{"Complete"});
    EXPECT_TRUE(noMachine.harness.Warnings().empty());
}

TEST(DraggableFoodTest, SelectedInTheEditorItShowsTheDropZonesReachInGreen) {
    FoodScene scene;
    // Differs from the default reach of 1.5, so the sphere's radius must come from the field.
    scene.food->dropDistance = 2.5f;
    auto& guides = scene.harness.runtime().PerRun<platform::EditorGuides>();
    scene.harness.runtime().DrawSelectedGuides(scene.food->Object());
    EXPECT_EQ(guides.WireSpheres(),
              (std::vector<platform::WireSphereGuide>{{{2, 0, 0}, 2.5f, {0, 1, 0, 1}}}));

    // Drops the sphere of the first drawing, so the empty list speaks for the second drawing
    // alone.
    guides.Clear();
    scene.food->girlDropZone = nullptr;
    scene.harness.runtime().DrawSelectedGuides(scene.food->Object());
    EXPECT_TRUE(guides.WireSpheres().empty());
}

}  // namespace
}  // namespace interactions_test
