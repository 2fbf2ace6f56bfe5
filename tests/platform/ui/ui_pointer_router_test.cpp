#include "platform/ui/ui_pointer_router.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/camera.h"
#include "platform/event_system.h"
#include "platform/media/sprite_renderer.h"
#include "platform/physics/box_collider_2d.h"
#include "platform/pointer_dispatcher.h"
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
    const UiPointerRouter& ui = PointerDispatcher::Of(harness.runtime()).Ui();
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

}  // namespace
}  // namespace platform
