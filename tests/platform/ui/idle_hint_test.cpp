/*
 * Runs the idle hint inside small headless scenes and checks when it shows, where its fingertip
 * goes and which target it picks. Load turns a scene text into live objects and must come before
 * the other fixture helpers, which read the run and roots it fills. The tests then feed input to
 * the device, step frames and compare the hint's own answers with where the layout draws the hand.
 * Times are counted in frames of 0.05 seconds unless a test loads another step.
 */
#include "platform/ui/idle_hint.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene_files/built_in_kinds.h"
#include "platform/scene_files/scene_builder.h"
#include "platform/scene_files/scene_file.h"
#include "platform/ui/built_in_components.h"
#include "platform/ui/ui_layout.h"
#include "tests/support/scene_harness.h"

namespace platform {
namespace {

// The headless 1080 x 1920 screen with a camera of size 5 at the origin: a world unit is 192 design
// pixels, so the world point (1, -2) is seen at the design point (192, -384).
constexpr float kPixelsPerUnit = 192.0f;

// A button, a UI piece and its place, a world rock and its world place, and whatever hand the test adds.
std::string SceneWith(const std::string& hand) {
    // Load edits this text by searching it: the last "]}" must stay the one that closes the root
    // list, and the camera component must keep its exact spelling.
    return R"({"objects": [
      {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10],
       "components": [{"kind": "Camera", "settings": {"orthographicSize": 5}}]},
      {"name": "Rock", "position": [1, -2, 0], "components": [{"kind": "SpriteRenderer"}]},
      {"name": "Hole", "position": [-1, 3, 0]},
      {"name": "Canvas", "children": [
        {"name": "Dig", "position": [0, -600],
         "components": [{"kind": "UiRectangle", "settings": {"size": [300, 120]}}, {"kind": "UiImage"},
                        {"kind": "UiButton"}]},
        {"name": "Piece", "position": [-300, 0],
         "components": [{"kind": "UiRectangle", "settings": {"size": [100, 100]}}, {"kind": "UiImage"}]},
        {"name": "Place", "position": [300, 400],
         "components": [{"kind": "UiRectangle", "settings": {"size": [100, 100]}}, {"kind": "UiImage"}]},
        {"name": "Panel", "position": [100, 50], "children": [)" +
           hand + R"(]}
      ]}
    ]})";
}

// A UI hand inside a moved panel, so its pose must undo the panel's place.
std::string UiHand(const std::string& settings) {
    // To be drawn at the design point (0, -600) under the panel at (100, 50), the hand needs the
    // local place (-100, -650).
    return R"({"name": "Hand", "components": [
      {"kind": "UiRectangle", "settings": {"size": [120, 120]}}, {"kind": "UiImage"},
      {"kind": "IdleHint", "settings": )" +
           settings + "}]}";
}

class IdleHintTest : public ::testing::Test {
protected:
    // A new run with the scene of `hand`, and `rootObject` beside the others when given.
    void Load(const std::string& hand, const std::string& rootObject = "", bool camera = true,
              float frameSeconds = 0.05f) {
        // Replaces the earlier run, so a reference taken from harness() before a second Load is
        // dead afterwards.
        run = std::make_unique<testing::SceneHarness>(frameSeconds);
        KindRegistry kinds;
        RegisterBuiltInKinds(kinds);
        std::string text = SceneWith(hand);
        if (!rootObject.empty()) {
            // Inserts before the bracket that closes the root list, so the new object becomes a
            // sibling of Canvas rather than a child of it.
            text.insert(text.rfind("]}"), "," + rootObject);
        }
        if (!camera) {
            const std::string component = R"({"kind": "Camera", "settings": {"orthographicSize": 5}})";
            // Leaves the object and its MainCamera tag in place with an empty component list. The
            // erased text must match the scene's letter for letter, because erase throws when find
            // comes back with npos.
            text.erase(text.find(component), component.size());
        }
        // The scene names no assets, so an empty catalog is enough.
        SceneFileResult scene = ParseSceneText(text, "hint.json", kinds, AssetCatalog{});
        ASSERT_TRUE(scene.Ok()) << FormatProblems(scene.problems);
        roots = BuildScene(*scene.plan, run->runtime());
    }
    testing::SceneHarness& harness() { return *run; }
    // Splits at the first slash: "Canvas/Panel/Hand" finds the root "Canvas" and asks it for
    // "Panel/Hand", while a path without a slash is the root itself. An unknown root fails the
    // test, and the first root is returned only because a reference has to be.
    GameObject& Find(std::string_view path) {
        const std::string_view root = path.substr(0, path.find('/'));
        for (GameObject* object : roots) {
            if (object->Name() == root) {
                return root.size() == path.size() ? *object : *object->FindPath(path.substr(root.size() + 1));
            }
        }
        ADD_FAILURE() << "no " << path;
        return *roots.front();
    }
    IdleHint& Hint(const char* path = "Canvas/Panel/Hand") { return *Find(path).GetComponent<IdleHint>(); }
    // Where the UI draws the hand, poses and all; nothing when it is not drawn.
    std::optional<UiElement> DrawnHand() {
        UiLayout layout;
        layout.Build(run->runtime(), true);
        for (const UiElement& element : layout.DrawOrder()) {
            // A hand with zero alpha counts as not drawn, since hiding works through the tint of
            // its pose.
            if (element.object->Name() == "Hand" && element.tint.a > 0.0f) {
                return element;
            }
        }
        return std::nullopt;
    }
    void FramesUntilShown() {
        // The limit of 400 frames, 20 seconds at the default step, makes a hint that stays hidden
        // fail the assert below instead of looping forever. The loop stops at the first shown
        // frame, so the hand is still at the start of its motion when a caller reads the
        // fingertip.
        for (int frame = 0; frame < 400 && !Hint().IsShown(); ++frame) {
            run->Frames(1);
        }
        ASSERT_TRUE(Hint().IsShown());
    }
    // The fingertip's nearest approach to a design point over `seconds`, and how far above it the hand
    // rose: where the hand is drawn, not what it says of itself.
    struct Approach {
        // The extreme start values give way to the first drawn frame. If the hand is never drawn,
        // nearest stays huge and the callers' "less than" checks fail.
        float nearest = 1e9f;
        float highest = -1e9f;
    };
    // Counts time in steps of 0.05 seconds, so it fits only runs loaded with the default frame
    // length; 1.2 seconds is about 24 frames.
    Approach Follow(Vector2 point, float seconds) {
        Approach approach;
        for (float t = 0.0f; t < seconds; t += 0.05f) {
            run->Frames(1);
            if (std::optional<UiElement> hand = DrawnHand()) {
                // Ties the reported fingertip to the drawn centre on each frame the hand is seen,
                // which lets other tests rely on FingertipPoint alone.
                EXPECT_LT(Distance(hand->rect.centre, Hint().FingertipPoint()), 0.01f);
                approach.nearest = std::min(approach.nearest, Distance(hand->rect.centre, point));
                approach.highest = std::max(approach.highest, hand->rect.centre.y - point.y);
            }
        }
        return approach;
    }

    std::unique_ptr<testing::SceneHarness> run;
    // Borrowed pointers to the root objects of the current run, filled again by each Load.
    std::vector<GameObject*> roots;
};

TEST_F(IdleHintTest, ShowsAtStartGoesAtAnyPressAndReturnsAfterIdleSecondsWithoutInput) {
    struct Case {
        const char* name;
        void (*act)(HeadlessDevice&);
    };
    const Case cases[] = {
        {"mouse press",
         [](HeadlessDevice& d) {
             d.Tap({100, 100});
         }},
        {"touch",
         [](HeadlessDevice& d) {
             d.SetTouches({{0, TouchPhase::Began, {100, 100}}});
         }},
        {"key", [](HeadlessDevice& d) { d.TapKey(KeyCode::Space); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A step of 0.1 seconds makes the three idle seconds 30 frames.
        Load(UiHand(R"({"from": ["Canvas/Dig"], "idleSeconds": 3})"), "", true, 0.1f);
        IdleHint& hint = Hint();
        testing::SceneHarness& fresh = harness();
        const VisualPose& pose = hint.Object().Pose();

        fresh.Frames(1);
        EXPECT_TRUE(hint.IsShown()) << "shown from the first frame";
        // Being shown and being opaque are checked apart: the tint gets one more second to come
        // up.
        fresh.Frames(10);
        EXPECT_GT(pose.tint.a, 0.99f);

        c.act(fresh.device());
        fresh.Frames(1);
        EXPECT_FALSE(hint.IsShown());
        EXPECT_EQ(pose.tint.a, 0.0f) << "hidden at once";
        fresh.device().SetTouches({{0, TouchPhase::Ended, {100, 100}}});  // a finger lifts, or none was down
        fresh.Frames(1);
        // With the lift frame before it this is 2.9 seconds after the frame of the input, just
        // short of three. The three frames that follow bring it to 3.2.
        fresh.Frames(28);  // 2.8 s
        EXPECT_FALSE(hint.IsShown());
        fresh.Frames(3);
        EXPECT_TRUE(hint.IsShown()) << "back after three idle seconds";
    }
}

// A touch that ends or is cancelled without having begun in this scene does not count as a press,
// so the hint stays shown through both phases.
TEST_F(IdleHintTest, TheLiftOfTheTapThatOpenedTheSceneDoesNotHideIt) {
    Load(UiHand(R"({"from": ["Canvas/Dig"]})"));
    harness().device().SetTouches({{0, TouchPhase::Ended, {100, 100}}});  // the menu's tap, lifting here
    harness().Frames(1);
    EXPECT_TRUE(Hint().IsShown());
    harness().device().SetTouches({{0, TouchPhase::Canceled, {100, 100}}});
    harness().Frames(1);
    EXPECT_TRUE(Hint().IsShown()) << "a touch the system took away is no child's press either";
}

TEST_F(IdleHintTest, StaysAwayWhileInputKeepsComing) {
    Load(UiHand(R"({"from": ["Canvas/Dig"], "idleSeconds": 2})"));
    harness().Frames(1);
    ASSERT_TRUE(Hint().IsShown());

    harness().device().PressPointer();  // a finger held still, or a long drag
    // 120 frames are six seconds, three times the idle time, so a hint that counted only the
    // moment of the press would come back within the loop.
    for (int frame = 0; frame < 120; ++frame) {
        harness().Frames(1);
        ASSERT_FALSE(Hint().IsShown()) << "frame " << frame << " of a held press";
    }
    harness().device().ReleasePointer();
    // Begins before another frame runs, so no frame without input lies between the held press and
    // the resting touch.
    harness().device().SetTouches({{0, TouchPhase::Began, {10, 10}}});  // a finger resting on the screen
    for (int frame = 0; frame < 120; ++frame) {
        harness().Frames(1);
        ASSERT_FALSE(Hint().IsShown()) << "frame " << frame << " of a resting touch";
    }
    harness().device().SetTouches({{0, TouchPhase::Ended, {10, 10}}});
    for (int tap = 0; tap < 6; ++tap) {  // a tap every 1.5 s
        // 30 frames are 1.5 seconds, under the idle time of two. Six rounds last nine seconds, so
        // the hint stays away only if each key tap starts the count again.
        harness().Frames(30);
        ASSERT_FALSE(Hint().IsShown()) << "tap " << tap;
        harness().device().TapKey(KeyCode::Return);
    }
    // 2.25 seconds after the last tap, now past the idle time.
    harness().Frames(45);
    EXPECT_TRUE(Hint().IsShown());
}

TEST_F(IdleHintTest, APausedGameNeverShowsIt) {
    Load(UiHand(R"({"from": ["Canvas/Dig"], "idleSeconds": 1})"));
    harness().device().Tap({10, 10});
    harness().Frames(1);
    harness().runtime().GetTime().SetTimeScale(0.0f);
    // Five seconds of frames at time scale zero must not use up the one idle second: the wait runs
    // on scaled time. At scale one, 25 frames give 1.25 seconds and the hint returns.
    harness().Frames(100);
    EXPECT_FALSE(Hint().IsShown());
    harness().runtime().GetTime().SetTimeScale(1.0f);
    harness().Frames(25);
    EXPECT_TRUE(Hint().IsShown());
}

TEST_F(IdleHintTest, TapsTheCentreOfItsTargetFromAboveAndNeverTakesTheTap) {
    Load(UiHand(R"({"from": ["Canvas/Dig"], "liftPixels": 80})"));
    const Approach approach = Follow({0, -600}, 1.2f);
    EXPECT_LT(approach.nearest, 0.5f) << "the fingertip comes down on the button's centre";
    EXPECT_NEAR(approach.highest, 80.0f, 0.5f) << "and rises its lift above it";

    // The hand lies over the button now; a tap there still reaches the button.
    bool clicked = false;
    Find("Canvas/Dig").GetComponent<UiButton>()->OnClick().AddListener({this, 1}, [&] { clicked = true; });
    // The device takes screen pixels from the bottom left, so the design point (0, -600) on a 1080
    // x 1920 screen is (540, 360).
    harness().device().Tap({540, 960 - 600});
    harness().Frames(1);
    EXPECT_TRUE(clicked);
    EXPECT_FALSE(Hint().IsShown());
}

TEST_F(IdleHintTest, DragsFromItsThingToItsPlaceInTheUiAndOverTheWorld) {
    struct Case {
        const char* settings;
        Vector2 from;  // design pixels
        Vector2 to;
    };
    // The ends are named as UI objects, as world objects seen through the camera, and as plain
    // design points. For the world pair, Rock at (1, -2) is expected at (192, -384) and Hole at
    // (-1, 3) at (-192, 576).
    const Case cases[] = {
        {R"({"motion": "Drag", "from": ["Canvas/Piece"], "to": ["Canvas/Place"]})", {-300, 0}, {300, 400}},
        {R"({"motion": "Drag", "from": ["Rock"], "to": ["Hole"]})",
         {kPixelsPerUnit, -2 * kPixelsPerUnit},
         {-kPixelsPerUnit, 3 * kPixelsPerUnit}},
        {R"({"motion": "Drag", "fromPoint": [-200, -100], "toPoint": [250, 300]})", {-200, -100}, {250, 300}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.settings);
        Load(UiHand(c.settings));
        harness().Frames(1);
        // It presses the thing first, then pulls it: at its place after the pull, never before.
        const Approach atStart = Follow(c.from, 0.5f);
        EXPECT_LT(atStart.nearest, 0.5f);
        // About half a second in, the hand must still be well short of the destination, which
        // tells a press followed by a pull from a hand that jumps there.
        EXPECT_GT(Distance(Hint().FingertipPoint(), c.to), 100.0f);
        const Approach atEnd = Follow(c.to, 1.9f);
        EXPECT_LT(atEnd.nearest, 0.5f);
        EXPECT_TRUE(Hint().IsShown()) << "it loops";
    }
}

TEST_F(IdleHintTest, AWorldHandFollowsTheSamePointsInWorldUnits) {
    Load(UiHand(R"({"from": ["Canvas/Dig"]})"), R"({"name": "Paw", "position": [2, 2, 0],
        "components": [{"kind": "SpriteRenderer"},
                       {"kind": "IdleHint", "settings": {"motion": "Drag", "from": ["Rock"], "to": ["Hole"]}}]})");
    GameObject& paw = Find("Paw");
    const auto drawn = [&] {
        const Vector3 rest = paw.Position();
        // The hint moves the pose's offset, not the object's position, so the two are added. From
        // its rest at (2, 2) the paw needs an offset of (-1, -4) to reach the rock and (-3, 1) to
        // reach the hole.
        return Vector2{rest.x, rest.y} + paw.Pose().offset;  // its parents do not move it
    };
    float nearestRock = 1e9f;
    float nearestHole = 1e9f;
    // 48 frames are 2.4 seconds, long enough to visit both ends of the drag.
    for (int frame = 0; frame < 48; ++frame) {
        harness().Frames(1);
        nearestRock = std::min(nearestRock, Distance(drawn(), {1.0f, -2.0f}));
        nearestHole = std::min(nearestHole, Distance(drawn(), {-1.0f, 3.0f}));
    }
    // 0.005 world units are just under one design pixel.
    EXPECT_LT(nearestRock, 0.005f);
    EXPECT_LT(nearestHole, 0.005f);
}

TEST_F(IdleHintTest, PointsAtTheFirstThingStillToDoAndStaysAwayWhenAllAreDone) {
    Load(UiHand(R"({"motion": "Drag", "from": ["Canvas/Piece", "Rock"], "to": ["Canvas/Place", "Hole"],
                    "idleSeconds": 1})"));
    harness().Frames(1);
    // The settings name no lift, and the hand starts 60 pixels above the piece at (-300, 0).
    EXPECT_LT(Distance(Hint().FingertipPoint(), {-300, 60}), 0.5f) << "over the first piece";

    // The piece put on its place: the next loop goes for the rock.
    Find("Canvas/Piece").SetLocalPosition({300, 400, 0});
    // The tap hides the hint, so that when it returns it has to choose its target anew.
    harness().device().Tap({10, 10});
    harness().Frames(1);
    FramesUntilShown();
    EXPECT_LT(Distance(Hint().FingertipPoint(), {kPixelsPerUnit, -2 * kPixelsPerUnit + 60}), 0.5f);

    // The rock gone (found, taken away) while shown: nothing is left, the hand goes and stays away.
    Find("Rock").SetActive(false);
    // A single frame is enough: losing the last target hides the hint without waiting for the loop
    // to end.
    harness().Frames(1);
    EXPECT_FALSE(Hint().IsShown());
    harness().Frames(100);
    EXPECT_FALSE(Hint().IsShown());
    EXPECT_FALSE(DrawnHand().has_value());
}

TEST_F(IdleHintTest, AButtonThatCannotBePressedGetsNoHintUntilItCan) {
    Load(UiHand(R"({"from": ["Canvas/Dig", "Canvas/Piece"], "idleSeconds": 1})"));
    UiButton& dig = *Find("Canvas/Dig").GetComponent<UiButton>();
    // A button that is not interactable is passed over as if done, so the second target, which has
    // no button, is chosen.
    dig.SetInteractable(false);
    harness().Frames(1);
    EXPECT_LT(Distance(Hint().FingertipPoint(), {-300, 60}), 0.5f) << "on to the next target";
    dig.SetInteractable(true);
    // Screen point (10, 10) is design point (-530, -950), far from the Dig button, so this only
    // hides the hint.
    harness().device().Tap({10, 10});
    harness().Frames(1);
    FramesUntilShown();
    EXPECT_LT(Distance(Hint().FingertipPoint(), {0, -600 + 60}), 0.5f);
}

TEST_F(IdleHintTest, WhatCannotBeShownIsToldOnceAndTheGameGoesOn) {
    struct Case {
        const char* settings;
        bool camera;
        const char* told;
        bool shown;  // what is left still shows
    };
    // Without a main camera the world target cannot be placed on the screen and nothing shows.
    // With two things and one place, the first pair is complete and still shows.
    const Case cases[] = {
        {R"({"from": ["Rock"]})", false, "no main camera", false},
        {R"({"motion": "Drag", "from": ["Canvas/Piece", "Rock"], "to": ["Canvas/Place"]})", true,
         "drags 2 things to 1 places", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.settings);
        Load(UiHand(c.settings), "", c.camera);
        harness().Frames(200);
        int told = 0;
        for (const std::string& warning : harness().Warnings()) {
            told += warning.find(c.told) != std::string::npos ? 1 : 0;
        }
        // Ten seconds of frames must leave exactly one matching warning, so a message repeated on
        // each frame or loop would fail here.
        EXPECT_EQ(told, 1);
        EXPECT_EQ(Hint().IsShown(), c.shown);
    }
}

}  // namespace
}  // namespace platform
