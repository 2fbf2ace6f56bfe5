/*
 * Checks which button the Escape key clicks when several are on screen. CancelScene builds the
 * buttons in drawing order and has each write its name to a journal when clicked; a test changes
 * the scene, presses keys, runs frames and compares the journal.
 */
#include "platform/ui/ui_cancel_button.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/ui/ui_button.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_rectangle.h"
#include "tests/support/scene_harness.h"

namespace platform {
namespace {

using Journal = std::vector<std::string>;

// A scene's home button, a button that does not answer Cancel, and a pause screen made after them (so drawn
// on top) with its own home button.
struct CancelScene {
    CancelScene() {
        home = &Button("home", nullptr);
        home->SetClickOnCancel(true);
        Button("plain", nullptr);
        pause = &harness.Object("pause");
        // The pause screen draws an image of its own but is no button, so the search must look
        // past it.
        pause->AddComponent<UiImage>();
        pauseHome = &Button("pauseHome", pause);
        pauseHome->SetClickOnCancel(true);
        harness.Frames(1);
    }

    UiButton& Button(const std::string& name, GameObject* parent) {
        GameObject& object = harness.Object(name, parent);
        object.AddComponent<UiRectangle>().SetSize({200, 100});
        UiButton& button = object.AddComponent<UiButton>();
        // The rising number gives each button its own listener key. The listener captures this
        // scene's address, so the scene must stay where it was built.
        button.OnClick().AddListener({this, ++listeners}, [this, name] { journal.push_back(name); });
        return button;
    }

    testing::SceneHarness harness{1.0f / 60.0f};
    Journal journal;
    uint64_t listeners = 0;
    UiButton* home = nullptr;
    UiButton* pauseHome = nullptr;
    GameObject* pause = nullptr;
};

TEST(UiCancelButtonTest, EscapeClicksOnlyTheTopmostButtonThatAnswersIt) {
    struct Case {
        const char* what;
        std::function<void(CancelScene&)> change;
        Journal clicked;
    };
    const Case cases[] = {
        {"the pause screen's, drawn on top", [](CancelScene&) {}, {"pauseHome"}},
        {"the pause screen hidden: the scene's", [](CancelScene& s) { s.pause->SetActive(false); }, {"home"}},
        {"the top one not interactable",
         [](CancelScene& s) { s.pauseHome->SetInteractable(false); },
         {"home"}},
        {"the top one switched off", [](CancelScene& s) { s.pauseHome->SetEnabled(false); }, {"home"}},
        {"the top one guarded by a hold",
         [](CancelScene& s) { s.pauseHome->SetHoldSeconds(2.0f); },
         {"home"}},
        {"none answers",
         [](CancelScene& s) {
             // With both opted-in buttons out, "plain" is the only one left working, and it must
             // not be clicked because it never asked for Cancel.
             s.pauseHome->SetClickOnCancel(false);
             s.home->Disable();
         },
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new scene per case, so one case's change cannot reach the next.
        CancelScene scene;
        c.change(scene);
        scene.harness.device().TapKey(KeyCode::Escape);
        scene.harness.Frames(1);
        EXPECT_EQ(scene.journal, c.clicked);
    }
}

TEST(UiCancelButtonTest, AHeldEscapeClicksOnceAndOtherKeysNever) {
    CancelScene scene;
    HeadlessDevice& keys = scene.harness.device();
    keys.TapKey(KeyCode::Return);
    keys.TapKey(KeyCode::Backspace);
    scene.harness.Frames(1);
    EXPECT_TRUE(scene.journal.empty());

    keys.PressKey(KeyCode::Escape);
    // Five frames with the key down give one click, because only the moment it goes down counts.
    scene.harness.Frames(5);
    EXPECT_EQ(scene.journal, (Journal{"pauseHome"}));
    keys.ReleaseKey(KeyCode::Escape);
    // Lets a frame see the key up, so that the next tap is a new press.
    scene.harness.Frames(1);
    keys.TapKey(KeyCode::Escape);
    scene.harness.Frames(1);
    EXPECT_EQ(scene.journal, (Journal{"pauseHome", "pauseHome"}));
}

}  // namespace
}  // namespace platform
