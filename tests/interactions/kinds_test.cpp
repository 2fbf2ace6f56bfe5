/*
 * Takes a scene written as JSON text through the whole path from parsing to play. The kinds are
 * registered first, because the parser needs them to resolve the names of components, settings and
 * operations. A successful parse yields a plan, which is built into a runtime and played for a
 * frame. Two button clicks then show that values and callbacks from the text reached the live
 * scripts.
 */
#include "interactions/kinds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/objects/camera.h"
#include "platform/runtime/runtime.h"
#include "platform/scene_files/built_in_kinds.h"
#include "platform/scene_files/scene_builder.h"
#include "platform/scene_files/scene_file.h"
#include "platform/ui/ui_button.h"
#include "tests/support/scene_harness.h"

namespace {

// One object for each script kind of the interactions, each with settings written by their declared names,
// beside the engine kinds the pieces need (camera, colliders, renderers, buttons, a state machine).
const char* const kEveryKind = R"({"objects": [
  {"name": "Main Camera", "tag": "MainCamera", "components": [{"kind": "Camera", "settings": {"orthographicSize": 5}}]},
  {"name": "Place", "position": [0, 2, 0]},
  {"name": "Flow", "components": [{"kind": "StateMachine"}]},
  {"name": "Label", "components": [{"kind": "TextLabel"}, {"kind": "AnimationController"}]},
  {"name": "Item", "components": [{"kind": "BoxCollider2D", "settings": {"size": [1, 1]}},
    {"kind": "DraggableItem", "settings": {"targetPlace": "Place", "snapDistance": 0.25}}]},
  {"name": "A", "components": [{"kind": "CircleCollider2D", "settings": {"radius": 0.3}},
    {"kind": "Drag1", "settings": {"A1Place": "Place"}}]},
  {"name": "B", "components": [{"kind": "PolygonCollider2D", "settings": {"points": [[0, 0], [1, 0], [0, 1]]}},
    {"kind": "Drag2", "settings": {"B1Place": "Place"}}]},
  {"name": "Watch", "components": [{"kind": "DragDropControl",
    "settings": {"draggableItems": [{"object": "Item"}], "gameEventName": "Done"}}]},
  {"name": "Cake", "components": [{"kind": "SpriteRenderer"}, {"kind": "BoxCollider2D"},
    {"kind": "FoodTest", "settings": {"A1Place": "Place", "PlateFoodActive": true, "foodSprites": ["Food"],
      "waitingSprite": "Label", "anim": {"object": "Label"}, "GameEventName": "Fed", "spoonSprite": "Food",
      "triggerBeforeLastSprite": true}},
    {"kind": "Foodtest01"}, {"kind": "DraggableFoodUI"}]},
  {"name": "Apple", "components": [{"kind": "SpriteRenderer"}, {"kind": "BoxCollider2D"},
    {"kind": "DraggableFood", "settings": {"foodSprites": ["Food"], "triggerBeforeLastSprite": false,
      "girlDropZone": "Place", "girlAnimator": {"object": "Label"}, "dropDistance": 2,
      "triggerStateMachine": true, "stateMachineObject": "Flow", "fsmEventName": "Eaten"}}]},
  {"name": "Finder", "components": [{"kind": "SoundSource"},
    {"kind": "HiddenItemManager", "settings": {"requiredClicks": 1, "gameEventName": "Found",
      "ItemFx": {"object": "Finder"}}}]},
  {"name": "Shell", "components": [{"kind": "BoxCollider2D"},
    {"kind": "HiddenItem", "settings": {"Manager": {"object": "Finder"}, "clickSound": "Pop"}}]},
  {"name": "Presses", "components": [{"kind": "RandomButtonPressTrigger", "settings": {
    "buttons": [{"object": "Send"}], "totalPressesRequired": 2, "counterText": {"object": "Label"},
    "disableButtonsAfterComplete": true, "triggerStateMachine": false, "stateMachineObject": "Flow",
    "fsmEventName": "Pressed", "GameEventName": "AllPressed"}}]},
  {"name": "Mover", "components": [{"kind": "BoxCollider2D"}, {"kind": "SpriteClickMover", "settings": {
    "targetObject": "Place", "moveToPosition": [1, 2, 0], "moveSpeed": 3, "useSmoothing": false}}]},
  {"name": "Sender", "components": [{"kind": "GameEventSender", "settings": {"GameEventName": "Next"}}]},
  {"name": "Send", "components": [{"kind": "UiButton", "settings": {"onClick": [
    {"target": {"object": "Sender", "kind": "GameEventSender"}, "operation": "NextGameEvent"},
    {"target": {"object": "Apple", "kind": "DraggableFood"}, "operation": "ResetGame"},
    {"target": {"object": "Finder", "kind": "HiddenItemManager"}, "operation": "ResetSystem"}]}}]}
]})";

// Nothing here compares the text with the registry, so a new script kind is covered only once it
// has an entry in kEveryKind. Parsing touches each entry there, while the played part follows only
// the button, the event sender and the press counter.
TEST(InteractionsKindsTest, ASceneFileNamesEveryInteractionsScriptByItsSettingsAndOperations) {
    platform::KindRegistry kinds;
    platform::RegisterBuiltInKinds(kinds);
    interactions::RegisterInteractionsKinds(kinds);
    platform::AssetCatalog assets;
    // These are the asset names the text uses: "Food" for the food pictures and the spoon, "Pop"
    // for the hidden item's click. A new name in the text belongs here as well.
    assets.sprites = {"Food"};
    assets.soundClips = {"Pop"};
    // "every.json" is just a label passed along with the text; the scene itself comes from the
    // constant above.
    const platform::SceneFileResult result =
        platform::ParseSceneText(kEveryKind, "every.json", kinds, assets);
    // Must be an ASSERT, since the plan is dereferenced further down. On failure the parser's
    // problems are printed, which is the quickest way to a misspelt setting.
    ASSERT_TRUE(result.Ok()) << platform::FormatProblems(result.problems);

    // Built and played, the settings from the file are the scripts' own: a click on the button reaches
    // the sender's operation through the file's callback list, and the press counter counts it.
    platform::testing::SceneHarness harness(1.0f / 60.0f);
    platform::BuildScene(*result.plan, harness.runtime());
    // Comes before the clicks so that the press counter is already listening to the button.
    harness.Frames(1);
    ASSERT_NE(platform::Camera::Main(harness.runtime()), nullptr);
    platform::UiButton* button = harness.runtime().FindObject("Send")->GetComponent<platform::UiButton>();
    // Each click runs the three operations listed in the file: the sender's next event, the food's
    // reset and the finder's reset. The press counter listens to the same button through its own
    // list.
    button->Click();
    button->Click();
    harness.Frames(1);
    // The first click gives "Next". The second gives "Next" and then "AllPressed", so the file's
    // callbacks run ahead of the counter's listener.
    EXPECT_EQ(harness.runtime().GetGameEvents().History(),
              (std::vector<std::string>{"Next", "Next", "AllPressed"}));
    const std::vector<std::string> infos = harness.Infos();
    // Searched for rather than compared as a whole list, as other scripts may log too. The "2/2"
    // shows that the requirement came from the file and not from the default of 5.
    EXPECT_NE(std::find(infos.begin(), infos.end(), "Button 1 pressed! Total: 2/2"), infos.end());
}

}  // namespace
