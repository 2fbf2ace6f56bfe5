#include "platform/ui/ui_pointer_router.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/input/event_system.h"
#include "platform/media/sprite_renderer.h"
#include "platform/objects/camera.h"
#include "platform/physics/box_collider_2d.h"
#include "platform/runtime/pointer_dispatcher.h"
#include "platform/ui/text_label.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_rectangle.h"
#include "tests/support/scene_harness.h"

namespace platform {
namespace {

using Journal = std::vector<std::string>;

// Writes "label:press", "label:drag" and "label:release" into a shared journal.
class HookRecorder : public Script {
    PIMO_COMPONENT(HookRecorder)
    static void Declare(Declaration<HookRecorder>&) {}

public:
    std::string label;
    Journal* journal = nullptr;

protected:
    void OnPointerPress() override { journal->push_back(label + ":press"); }
    void OnPointerDrag() override { journal->push_back(label + ":drag"); }
    void OnPointerRelease() override { journal->push_back(label + ":release"); }
};

// The headless 1080 x 1920 screen. UI positions are design pixels from the screen's centre, so the screen
// pixel of a design point is (540 + x, 960 + y); a camera of size 5 at the origin makes 192 pixels a
// world unit there too.
class UiPointerRouterTest : public ::testing::Test {
protected:
    UiPointerRouterTest() { harness.device().SetScreenSize({1080, 1920}); }

    static Vector2 Screen(float designX, float designY) { return {540 + designX, 960 + designY}; }

    GameObject& Panel(std::string name, Vector3 position, Vector2 size, GameObject* parent = nullptr) {
        GameObject& object = harness.Object(std::move(name), parent);
        object.SetLocalPosition(position);
        object.AddComponent<UiRectangle>().SetSize(size);
        object.AddComponent<UiImage>();
        return object;
    }

    UiButton& Button(std::string name, Vector3 position, GameObject* parent = nullptr) {
        GameObject& object = Panel(name, position, {200, 100}, parent);
        UiButton& button = object.AddComponent<UiButton>();
        button.OnClick().AddListener({this, ++listeners},
                                     [this, name] { journal.push_back(name + ":click"); });
        return button;
    }

    void Tap(Vector2 screen) {
        harness.device().Tap(screen);
        harness.Frames(1);
    }

    GameObject* Selected() { return harness.runtime().GetEventSystem().SelectedObject(); }

    std::vector<std::string> PlayedClips() {
        std::vector<std::string> clips;
        for (const auto& played : harness.device().PlayedSounds()) {
            clips.push_back(played.clip);
        }
        return clips;
    }

    testing::SceneHarness harness{1.0f / 60.0f};
    Journal journal;
    uint64_t listeners = 0;
};

TEST_F(UiPointerRouterTest, ATapClicksTheButtonUnderItOnlyWhileItCanBeUsed) {
    UiButton& ok = Button("ok", {0, -300, 0});
    UiButton& greyed = Button("greyed", {300, 0, 0});
    greyed.SetInteractable(false);
    UiButton& off = Button("off", {-300, 0, 0});
    off.SetEnabled(false);
    harness.Frames(1);

    struct Case {
        Vector2 at;
        Journal expected;
    };
    const Case cases[] = {
        {Screen(0, -300), {"ok:click"}},
        {Screen(-100, -350), {"ok:click"}},  // corner: edges belong to the button
        {Screen(0, -351), {}},               // just beside it
        {Screen(101, -300), {}},
        {Screen(300, 0), {}},   // not interactable
        {Screen(-300, 0), {}},  // switched off
    };
    for (const Case& tap : cases) {
        journal.clear();
        Tap(tap.at);
        EXPECT_EQ(journal, tap.expected) << tap.at.x << ", " << tap.at.y;
    }

    ok.Object().SetActive(false);
    journal.clear();
    Tap(Screen(0, -300));
    EXPECT_TRUE(journal.empty());
}

TEST_F(UiPointerRouterTest, AScreenAboveBlocksTheButtonsBeneathUnlessItLetsPressesThrough) {
    GameObject& canvas = harness.Object("Canvas");
    Button("pad", {0, 0, 0}, &canvas);
    GameObject& pause = Panel("Pause", {0, 0, 0}, {1080, 1920});  // a later root lies on top
    Button("resume", {0, -500, 0}, &pause);
    harness.Frames(1);

    Tap(Screen(0, 0));
    Tap(Screen(0, -500));
    EXPECT_EQ(journal, (Journal{"resume:click"}));

    // Transparent, or not a pointer target: the pad answers through it.
    journal.clear();
    UiImage& panel = *pause.GetComponent<UiImage>();
    panel.SetColor({0, 0, 0, 0});
    Tap(Screen(0, 0));
    panel.SetColor({0, 0, 0, 1});
    panel.SetPointerTarget(false);
    Tap(Screen(0, 0));
    pause.SetActive(false);
    Tap(Screen(0, 0));
    EXPECT_EQ(journal, (Journal{"pad:click", "pad:click", "pad:click"}));
}

TEST_F(UiPointerRouterTest, WhatLiesOnAButtonPressesTheButtonAndLabelsAreNotInTheWay) {
    UiButton& pad = Button("pad", {0, 0, 0});
    GameObject& hint = harness.Object("hint", &pad.Object());  // no rectangle: the pad's size
    hint.AddComponent<UiImage>();
    GameObject& title = harness.Object("title");  // a later root, the whole screen, but only text
    title.AddComponent<TextLabel>().SetText("Press the pad");
    harness.Frames(1);

    Tap(Screen(90, 40));
    EXPECT_EQ(journal, (Journal{"pad:click"}));
}

// A button held by its bottom-left corner under a parent at (100, 200): a negative scale mirrors it
// about that corner, so it is reached on the far side of the corner along the mirrored axis only.
TEST_F(UiPointerRouterTest, AMirroredButtonIsTappedWhereItsMirrorImageLies) {
    struct Case {
        const char* what;
        Vector2 parentScale;
        float parentRotation;
        Vector2 hit;   // the middle of the mirrored button
        Vector2 miss;  // where it would lie if the mirror were read as a turn (a half turn, or none)
    };
    const Case cases[] = {
        {"plain", {1, 1}, 0, {200, 250}, {0, 150}},
        {"mirrored left to right", {-1, 1}, 0, {0, 250}, {0, 150}},
        {"mirrored top to bottom", {1, -1}, 0, {200, 150}, {200, 250}},
        {"mirrored and stretched", {-2, 1}, 0, {-100, 250}, {-100, 150}},
        {"mirrored, then a quarter turn", {-1, 1}, 90, {50, 100}, {150, 100}},
    };
    GameObject& parent = harness.Object("mirror");
    parent.SetLocalPosition({100, 200, 0});
    UiButton& button = Button("button", {0, 0, 0}, &parent);  // 200 x 100
    button.Object().GetComponent<UiRectangle>()->SetPivot({0, 0});
    for (const Case& c : cases) {
        parent.SetLocalScale(c.parentScale);
        parent.SetLocalRotation(c.parentRotation);
        harness.Frames(1);
        journal.clear();
        Tap(Screen(c.hit.x, c.hit.y));
        EXPECT_EQ(journal, (Journal{"button:click"})) << c.what;
        journal.clear();
        Tap(Screen(c.miss.x, c.miss.y));
        EXPECT_TRUE(journal.empty()) << c.what;
    }
}

// A hint over a pad held by its corner lies exactly on the pad: a tap just outside the pad reaches
// neither, a tap just inside its far corner reaches the pad through the hint.
TEST_F(UiPointerRouterTest, AHintOverAPadHeldByItsCornerCoversExactlyThePad) {
    struct Case {
        Vector2 pivot;
        Vector2 insideFarCorner;  // the pad covers 200 x 100 from here back to its position
        Vector2 outside;          // where a hint centred on the pad's position would reach
    };
    const Case cases[] = {
        {{0, 0}, {198, 98}, {-98, -48}},
        {{1, 1}, {-198, -98}, {98, 48}},
        {{0, 1}, {198, -98}, {-98, 48}},
    };
    UiButton& pad = Button("pad", {0, 0, 0});
    GameObject& hint = harness.Object("hint", &pad.Object());
    hint.AddComponent<UiImage>();
    for (const Case& c : cases) {
        pad.Object().GetComponent<UiRectangle>()->SetPivot(c.pivot);
        harness.Frames(1);
        journal.clear();
        Tap(Screen(c.outside.x, c.outside.y));
        EXPECT_TRUE(journal.empty()) << c.pivot.x << ", " << c.pivot.y;
        Tap(Screen(c.insideFarCorner.x, c.insideFarCorner.y));
        EXPECT_EQ(journal, (Journal{"pad:click"})) << c.pivot.x << ", " << c.pivot.y;
    }
}

TEST_F(UiPointerRouterTest, OnlyAReleaseOverThePressedButtonClicksIt) {
    Button("a", {-300, 0, 0});
    Button("b", {300, 0, 0});
    harness.Frames(1);

    // Pressed on a, released on b: nothing, on either.
    harness.device().MovePointer(Screen(-300, 0));
    harness.device().PressPointer();
    harness.Frames(1);
    harness.device().MovePointer(Screen(300, 0));
    harness.Frames(1);
    harness.device().ReleasePointer();
    harness.Frames(1);
    EXPECT_TRUE(journal.empty());

    // Pressed on a, slid off and back, released on a: one click, on the release.
    harness.device().MovePointer(Screen(-300, 0));
    harness.device().PressPointer();
    harness.Frames(1);
    const UiPointerRouter& ui = UiPointerRouter::Of(harness.runtime());
    EXPECT_TRUE(ui.HoldsPress());
    EXPECT_EQ(ui.PressedButton()->Object().Name(), "a");
    harness.device().MovePointer(Screen(0, 400));
    harness.Frames(1);
    harness.device().MovePointer(Screen(-250, 10));
    harness.Frames(1);
    EXPECT_TRUE(journal.empty());
    harness.device().ReleasePointer();
    harness.Frames(1);
    EXPECT_EQ(journal, (Journal{"a:click"}));
    EXPECT_FALSE(ui.HoldsPress());
    EXPECT_EQ(ui.PressedButton(), nullptr);
}

TEST_F(UiPointerRouterTest, TheSelectionFollowsPressesOnButtonsThatCanBeUsed) {
    UiButton& a = Button("a", {-300, 0, 0});
    UiButton& b = Button("b", {300, 0, 0});
    UiButton& greyed = Button("greyed", {0, 500, 0});
    greyed.SetInteractable(false);
    harness.Frames(1);

    Tap(Screen(-300, 0));
    EXPECT_EQ(Selected(), &a.Object());
    // Held on b without releasing: the press alone moves the focus.
    harness.device().MovePointer(Screen(300, 0));
    harness.device().PressPointer();
    harness.Frames(1);
    EXPECT_EQ(Selected(), &b.Object());
    harness.device().ReleasePointer();
    harness.Frames(1);
    // A greyed-out button and empty space leave the focus where it is.
    Tap(Screen(0, 500));
    Tap(Screen(0, -800));
    EXPECT_EQ(Selected(), &b.Object());
}

TEST_F(UiPointerRouterTest, AFingerGoesThroughTheSamePath) {
    Button("ok", {0, 0, 0});
    harness.Frames(1);
    harness.device().SetTouches({{0, TouchPhase::Began, Screen(10, 10)}});
    harness.Frames(1);
    EXPECT_TRUE(journal.empty());  // clicks on the lift, not on the touch
    harness.device().SetTouches({{0, TouchPhase::Ended, Screen(12, 8)}});
    harness.Frames(1);
    EXPECT_EQ(journal, (Journal{"ok:click"}));
}

// The platform may take a finger away (a call comes in, the system claims the gesture): what it pressed
// must not click, whether it was down for frames or came down in the same frame. A lift still clicks.
TEST_F(UiPointerRouterTest, AFingerTheSystemCancelsClicksNothingAndALiftedOneClicks) {
    Button("ok", {0, 0, 0});
    harness.Frames(1);
    struct Case {
        const char* name;
        bool sameFrame;  // down and gone within one frame
        bool canceled;
        Journal clicks;
    };
    const Case cases[] = {
        {"canceled while held", false, true, {}},
        {"canceled in the frame it came down", true, true, {}},
        {"lifted while held", false, false, {"ok:click"}},
        {"lifted in the frame it came down", true, false, {"ok:click"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        journal.clear();
        harness.device().AddFingerDown(7, Screen(10, 10));
        if (!c.sameFrame) {
            harness.Frames(1);
            EXPECT_NE(UiPointerRouter::Of(harness.runtime()).PressedButton(), nullptr);
        }
        if (c.canceled) {
            harness.device().AddFingerCancel(7, Screen(10, 10));
        } else {
            harness.device().AddFingerUp(7, Screen(10, 10));
        }
        harness.Frames(3);
        EXPECT_EQ(journal, c.clicks);
        EXPECT_EQ(UiPointerRouter::Of(harness.runtime()).PressedButton(), nullptr);
    }
}

// A canceled finger still lets go of the scene object it held, or a dragged piece would hang on it.
TEST_F(UiPointerRouterTest, AFingerTheSystemCancelsLetsGoOfThePieceItHeld) {
    GameObject& camera = harness.Object("camera");
    camera.SetTag("MainCamera");
    camera.AddComponent<Camera>();
    GameObject& piece = harness.Object("piece");
    piece.AddComponent<BoxCollider2D>();
    piece.AddComponent<SpriteRenderer>();
    HookRecorder& recorder = piece.AddComponent<HookRecorder>();
    recorder.label = "piece";
    recorder.journal = &journal;
    harness.Frames(1);
    harness.device().AddFingerDown(3, Screen(0, 0));
    harness.Frames(1);
    harness.device().AddFingerCancel(3, Screen(0, 0));
    harness.Frames(2);
    EXPECT_EQ(journal, (Journal{"piece:press", "piece:release"}));
    EXPECT_EQ(PointerDispatcher::Of(harness.runtime()).PressedObject(), nullptr);
}

TEST_F(UiPointerRouterTest, APressTheUiTakesNeverReachesAColliderBeneath) {
    GameObject& camera = harness.Object("camera");
    camera.SetTag("MainCamera");
    camera.AddComponent<Camera>();
    GameObject& piece = harness.Object("piece");
    piece.AddComponent<BoxCollider2D>();
    piece.AddComponent<SpriteRenderer>();
    HookRecorder& recorder = piece.AddComponent<HookRecorder>();
    recorder.label = "piece";
    recorder.journal = &journal;
    // A panel over the piece's left half; its right half is bare. The piece spans design x -96 to 96.
    Panel("panel", {-96, 0, 0}, {192, 400});
    harness.Frames(1);

    // Pressed on the panel, dragged onto the bare half, released there: the piece hears nothing.
    harness.device().MovePointer(Screen(-50, 0));
    harness.device().PressPointer();
    harness.Frames(1);
    harness.device().MovePointer(Screen(50, 0));
    harness.Frames(1);
    harness.device().ReleasePointer();
    harness.Frames(1);
    EXPECT_TRUE(journal.empty());

    // Pressed on the bare half: the piece's hooks as before, dragged under the panel too.
    harness.device().PressPointer();
    harness.Frames(1);
    harness.device().MovePointer(Screen(-50, 0));
    harness.Frames(1);
    harness.device().ReleasePointer();
    harness.Frames(1);
    EXPECT_EQ(journal, (Journal{"piece:press", "piece:drag", "piece:release"}));
}

// A guarded button: 1 s of hold at 60 frames a second.
class HoldButtonTest : public UiPointerRouterTest {
protected:
    struct Move {
        int frame;  // of the hold, from 0
        Vector2 to;
    };

    HoldButtonTest() : quit(Button("quit", {0, 0, 0})) {
        quit.SetHoldSeconds(1.0f);
        harness.Frames(1);
    }

    // Presses the button's centre, holds it `frames` frames with the pointer moved as `moves` say, then
    // releases it unless `release` is false.
    void PressFor(int frames, bool release = true, std::vector<Move> moves = {}) {
        harness.device().MovePointer(Screen(0, 0));
        harness.device().PressPointer();
        harness.Frames(1);
        for (int frame = 0; frame < frames; ++frame) {
            for (const Move& move : moves) {
                if (move.frame == frame) {
                    harness.device().MovePointer(move.to);
                }
            }
            harness.Frames(1);
        }
        if (release) {
            harness.device().ReleasePointer();
            harness.Frames(1);
        }
    }

    const UiPointerRouter& Router() { return UiPointerRouter::Of(harness.runtime()); }

    UiButton& quit;
};

TEST_F(HoldButtonTest, OnlyAPressHeldOnTheButtonForItsWholeTimeClicksItOnce) {
    struct Case {
        const char* what;
        int frames;
        std::vector<Move> moves;
        Journal expected;
    };
    const Case cases[] = {
        {"a tap", 0, {}, {}},
        {"let go a frame early", 59, {}, {}},
        {"held its time", 60, {}, {"quit:click"}},
        {"held on long after", 200, {}, {"quit:click"}},
        {"wobbled within the button", 60, {{10, Screen(90, -40)}}, {"quit:click"}},
        {"slid off and back, held on", 200, {{30, Screen(0, 300)}, {31, Screen(0, 0)}}, {}},
        {"slid off and released there", 200, {{30, Screen(0, 300)}}, {}},
    };
    for (const Case& press : cases) {
        journal.clear();
        PressFor(press.frames, true, press.moves);
        EXPECT_EQ(journal, press.expected) << press.what;
        EXPECT_FALSE(Router().IsHolding()) << press.what;
    }
}

TEST_F(HoldButtonTest, ATapLetGoTooSoonSaysHoldMeAndAHoldSaysOnlyItsClick) {
    Assets& assets = harness.runtime().GetAssets();
    quit.SetClickSound(assets.AddSoundClip("Tap"));
    quit.SetLockedSound(assets.AddSoundClip("Nope"));
    PressFor(10);
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(PlayedClips(), (std::vector<std::string>{"Nope"}));
    EXPECT_GT(std::abs(quit.ShakeOffset(harness.runtime().GetTime().UnscaledElapsed() + 0.04)), 1.0f);

    PressFor(60);
    EXPECT_EQ(journal, (Journal{"quit:click"}));
    EXPECT_EQ(PlayedClips(), (std::vector<std::string>{"Nope", "Tap"})) << "no \"no\" at the release";
}

TEST_F(HoldButtonTest, TheClickComesWhenTheTimeIsUpNotAtTheRelease) {
    PressFor(60, false);
    EXPECT_EQ(journal, (Journal{"quit:click"}));
    EXPECT_FLOAT_EQ(Router().HoldProgress(), 1.0f);
    harness.device().ReleasePointer();
    harness.Frames(1);
    EXPECT_EQ(journal, (Journal{"quit:click"}));
    EXPECT_FALSE(Router().IsHolding());
}

TEST_F(HoldButtonTest, TheHoldRunsOnRealTimeWhileTheGameIsPaused) {
    harness.runtime().GetTime().SetTimeScale(0.0f);
    PressFor(30, false);
    EXPECT_TRUE(Router().IsHolding());
    EXPECT_NEAR(Router().HoldProgress(), 0.5f, 0.02f);
    harness.Frames(30);
    EXPECT_EQ(journal, (Journal{"quit:click"}));
}

TEST_F(HoldButtonTest, NoKeyOrScriptedClickAndNoLockedButtonIsClickedByAHold) {
    quit.Click();  // what a key bound to the button or a scene's call does
    EXPECT_TRUE(journal.empty());

    quit.SetInteractable(false);
    PressFor(100);
    EXPECT_TRUE(journal.empty());
    EXPECT_FALSE(Router().IsHolding());

    // Locked after the hold began: given up, and no click when it becomes usable again mid-press.
    quit.SetInteractable(true);
    harness.device().PressPointer();
    harness.Frames(20);
    quit.SetInteractable(false);
    harness.Frames(1);
    quit.SetInteractable(true);
    harness.Frames(100);
    EXPECT_FALSE(Router().IsHolding());
    harness.device().ReleasePointer();
    harness.Frames(1);
    EXPECT_TRUE(journal.empty());
}

TEST_F(UiPointerRouterTest, ATapSoundsOnceAndALockedButtonSaysNoAndShakes) {
    Assets& assets = harness.runtime().GetAssets();
    UiButton& play = Button("play", {-300, 0, 0});
    play.SetClickSound(assets.AddSoundClip("Tap"));
    play.SetLockedSound(assets.AddSoundClip("Nope"));
    UiButton& locked = Button("locked", {300, 0, 0});
    locked.SetInteractable(false);
    locked.SetClickSound(assets.FindSoundClip("Tap"));
    locked.SetLockedSound(assets.FindSoundClip("Nope"));
    UiButton& silent = Button("silent", {0, 500, 0});
    silent.SetInteractable(false);
    harness.Frames(1);

    Tap(Screen(-300, 0));
    EXPECT_EQ(journal, (Journal{"play:click"}));
    EXPECT_EQ(PlayedClips(), (std::vector<std::string>{"Tap"}));
    EXPECT_EQ(locked.ShakeOffset(harness.runtime().GetTime().UnscaledElapsed() + 0.05), 0.0f);

    Tap(Screen(300, 0));
    EXPECT_EQ(journal, (Journal{"play:click"}));
    EXPECT_EQ(PlayedClips(), (std::vector<std::string>{"Tap", "Nope"}));
    const double tapped = harness.runtime().GetTime().UnscaledElapsed();
    EXPECT_GT(std::abs(locked.ShakeOffset(tapped + 0.04)), 1.0f);
    EXPECT_LE(std::abs(locked.ShakeOffset(tapped + 0.04)), UiButton::kShakePixels);
    EXPECT_EQ(locked.ShakeOffset(tapped + UiButton::kShakeSeconds), 0.0f);
    // Only the drawing shakes, and what lies on the button shakes with it; taps find it in its place.
    GameObject& label = harness.Object("label", &locked.Object());
    label.AddComponent<TextLabel>().SetText("9");
    harness.Frames(2);
    const float shake = locked.ShakeOffset(harness.runtime().GetTime().UnscaledElapsed());
    ASSERT_GT(std::abs(shake), 1.0f);
    UiLayout drawn;
    drawn.Build(harness.runtime(), true);
    UiLayout routed;
    routed.Build(harness.runtime());
    const auto centreOf = [](const UiLayout& layout, const GameObject& object) {
        for (const UiElement& element : layout.DrawOrder()) {
            if (element.object == &object) {
                return element.rect.centre.x;
            }
        }
        return NAN;
    };
    EXPECT_FLOAT_EQ(centreOf(drawn, locked.Object()), 300 + shake);
    EXPECT_FLOAT_EQ(centreOf(drawn, label), 300 + shake);
    EXPECT_FLOAT_EQ(centreOf(routed, locked.Object()), 300);

    // A press that leaves the locked button before the release is no tap on it; one without a locked
    // sound stays still and silent.
    harness.device().MovePointer(Screen(300, 0));
    harness.device().PressPointer();
    harness.Frames(1);
    harness.device().MovePointer(Screen(300, -400));
    harness.device().ReleasePointer();
    harness.Frames(1);
    Tap(Screen(0, 500));
    EXPECT_EQ(PlayedClips(), (std::vector<std::string>{"Tap", "Nope"}));
    EXPECT_EQ(silent.ShakeOffset(harness.runtime().GetTime().UnscaledElapsed()), 0.0f);
}

TEST_F(UiPointerRouterTest, AClickSoundPlaysOnWhenTheClickTakesTheButtonAway) {
    UiButton& leave = Button("leave", {0, 0, 0});
    leave.SetClickSound(harness.runtime().GetAssets().AddSoundClip("Tap", 0.2f));
    leave.OnClick().AddListener({this, 99}, [&] { harness.runtime().Destroy(leave.Object()); });
    harness.Frames(1);
    Tap(Screen(0, 0));
    harness.Frames(5);
    EXPECT_EQ(PlayedClips(), (std::vector<std::string>{"Tap"}));
    EXPECT_TRUE(harness.device().StoppedVoices().empty());
}

}  // namespace
}  // namespace platform
