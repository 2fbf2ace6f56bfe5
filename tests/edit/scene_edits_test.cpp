/*
 * Applies edits to a scene that is running in editing mode and checks the live objects and the
 * scene file's text together. The fixture loads a game on the headless device, runs one frame,
 * opens a copy of the scene file as a document and maps the two onto each other before it builds
 * the edit layer. A test then finds an object by its path and a component by its index, sends an
 * edit, and compares the object, its guide and the document's text. An edit answers with an empty
 * string when it is accepted and with the reason when it is refused.
 */
#include "app/edit/scene_edits.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <string>

#include "app/commands.h"
#include "app/edit/live_value.h"
#include "app/kinds.h"
#include "platform/devices/headless/headless_device.h"
#include "platform/media/material.h"
#include "platform/media/sprite_renderer.h"
#include "platform/objects/editor_guides.h"
#include "platform/runtime/runtime.h"
#include "platform/runtime/runtime_host.h"
#include "platform/scene_files/game_file.h"
#include "platform/scripts/kind_registry.h"
#include "tests/edit/edit_fixture.h"

namespace pimo {
namespace {

using testing::ReadBytes;
using testing::ScratchFolder;

// A scene of a game loaded for editing on the headless device, with its file open from a copy.
class EditedScene {
public:
    // Kinds are registered first because reading the game file needs them, and the game is
    // installed before the scene can be loaded by name. The mapping comes last because it needs
    // both the loaded scene and the opened document.
    EditedScene(const std::filesystem::path& game, const std::string& scene) {
        RegisterGameKinds(kinds_);
        platform::GameFileResult read = platform::ReadGameFile(GameFileOf(game), kinds_);
        EXPECT_TRUE(read.Ok()) << platform::FormatProblems(read.problems);
        game_ = std::move(read.game);
        platform::RuntimeOptions options;
        options.mode = platform::RunMode::Editing;
        options.settingsFile = folder_.Path() / "settings.json";
        runtime_ = std::make_unique<platform::Runtime>(device_.AsDevices(), options);
        platform::InstallGame(*game_, *runtime_);
        platform::RuntimeHost(*runtime_).LoadSceneNow(scene);
        runtime_->Frame();
        // The name has to match exactly one listed scene. The document is filled in only on a
        // match and is dereferenced right after the loop, and a second match would make copy_file
        // fail because scene.json already exists. Edits work on the copy, so the game's own file
        // stays as it is.
        for (const platform::GameScene& entry : game_->scenes) {
            if (entry.name == scene) {
                const std::filesystem::path copy = folder_.Path() / "scene.json";
                std::filesystem::copy_file(entry.file, copy);
                std::string problem;
                document_.emplace(*SceneDocument::Open(copy, problem));
            }
        }
        addresses_.Map(*runtime_, *document_);
        edits_ = std::make_unique<SceneEdits>(*runtime_, *document_, addresses_);
    }

    platform::Runtime& Runtime() { return *runtime_; }
    SceneDocument& Document() { return *document_; }
    SceneEdits& Edits() { return *edits_; }
    platform::GameObject& Object(std::string_view path) {
        platform::GameObject* object = FindInScene(*runtime_, path);
        EXPECT_NE(object, nullptr) << path;
        return *object;
    }
    // The radius and centre of the wire sphere the object's guides draw, when they draw one.
    std::optional<platform::WireSphereGuide> Guide(std::string_view path) {
        // The guides are shared for the whole run, so they are cleared first; otherwise spheres
        // from an earlier call would be counted too. Each call draws again and so shows the
        // settings as they are now. No sphere, or more than one, gives nullopt.
        platform::EditorGuides& guides = runtime_->PerRun<platform::EditorGuides>();
        guides.Clear();
        runtime_->DrawSelectedGuides(Object(path));
        if (guides.WireSpheres().size() != 1) {
            return std::nullopt;
        }
        return guides.WireSpheres().front();
    }

private:
    // The order of these members matters, since they are destroyed from last to first: the edits
    // go before the addresses, document and runtime they were given, the runtime before its
    // device, and the folder with the files last.
    ScratchFolder folder_{"scene-edits"};
    platform::KindRegistry kinds_;
    std::optional<platform::GamePlan> game_;
    platform::HeadlessDevice device_;
    std::unique_ptr<platform::Runtime> runtime_;
    std::optional<SceneDocument> document_;
    SceneAddresses addresses_;
    std::unique_ptr<SceneEdits> edits_;
};

// Returns the index of a component among the live object's components, counting from 0 the ones of
// the same kind. The count goes down only on a match, because && skips the decrement for other
// kinds: with occurrence 2 it reads 2, 1, 0 over three matches and returns the third. Without a
// match the test is marked failed and 0 is returned so that it can go on.
size_t IndexOf(platform::GameObject& object, std::string_view kind, size_t occurrence = 0) {
    for (size_t index = 0; index < object.ComponentCount(); ++index) {
        if (object.GetComponentAt(index).Type().TypeName() == kind && occurrence-- == 0) {
            return index;
        }
    }
    ADD_FAILURE() << object.Name() << " has no " << kind;
    return 0;
}

const std::filesystem::path kDemo = testing::SourceDir() / "games/pimo";

// The drop zone's guide follows an edit at once, as the designer sees it: its radius, and its centre when
// the zone is another object; and the file holds exactly what was edited.
TEST(SceneEditsTest, AnEditReachesTheComponentItsGuideAndOneValueOfTheFile) {
    EditedScene scene(kDemo, "Feeding");
    ASSERT_TRUE(scene.Guide("Apple"));
    EXPECT_FLOAT_EQ(scene.Guide("Apple")->radius, 1.5f);
    platform::GameObject& apple = scene.Object("Apple");
    const size_t food = IndexOf(apple, "DraggableFood");
    ASSERT_EQ(scene.Edits().SetSetting(apple, food, "dropDistance", 2.5), "");
    EXPECT_FLOAT_EQ(scene.Guide("Apple")->radius, 2.5f);
    // ValueAt gives the raw JSON of that one value, so a number appears bare and a text keeps its
    // quotes, as in the check for Cake below.
    EXPECT_EQ(scene.Document().Text().ValueAt("/objects/5/components/2/settings/dropDistance"), "2.5");

    // A reference to another object is given as that object's path. The file stores the path,
    // while the live component now points at the object, which moves the centre of the guide.
    ASSERT_EQ(scene.Edits().SetSetting(apple, food, "girlDropZone", "Cake"), "");
    EXPECT_EQ(scene.Guide("Apple")->centre, scene.Object("Cake").Position());
    EXPECT_EQ(scene.Document().Text().ValueAt("/objects/5/components/2/settings/girlDropZone"), "\"Cake\"");

    // The third of Flow's five states, not the first: the file's third state of that kind changes.
    platform::GameObject& flow = scene.Object("Flow");
    // Occurrence 2 is the third state. In the file the states begin at component 2, so the third
    // is component 4; component 2 is read as well to show that the first state was left alone.
    ASSERT_EQ(scene.Edits().SetSetting(flow, IndexOf(flow, "StateMachineState", 2), "stateName", "Munching"),
              "");
    EXPECT_EQ(scene.Document().Text().ValueAt("/objects/9/components/4/settings/stateName"), "\"Munching\"");
    EXPECT_EQ(scene.Document().Text().ValueAt("/objects/9/components/2/settings/stateName"), "\"Feeding\"");

    platform::GameObject& cake = scene.Object("Cake");
    ASSERT_EQ(scene.Edits().SetSetting(cake, IndexOf(cake, "SpriteRenderer"), "sprite", "CakeOneSlice"), "");
    EXPECT_EQ(cake.GetComponent<platform::SpriteRenderer>()->GetSprite(),
              scene.Runtime().GetAssets().FindSprite("CakeOneSlice"));

    platform::GameObject& mouth = scene.Object("Girl/Mouth");
    // Two numbers are enough for a position, and z is 0 here. A single number for the scale sets
    // both axes, so 2 becomes (2, 2).
    ASSERT_EQ(scene.Edits().SetTransform(mouth, TransformMember::Position, {0.5, 1}), "");
    EXPECT_EQ(mouth.LocalPosition(), (platform::Vector3{0.5f, 1.0f, 0.0f}));
    ASSERT_EQ(scene.Edits().SetTransform(mouth, TransformMember::Scale, 2), "");
    EXPECT_EQ(mouth.LocalScale(), (platform::Vector2{2.0f, 2.0f}));
    // Two settings on Apple, one on Flow, one on Cake and two transform edits on the mouth make
    // six accepted edits.
    EXPECT_EQ(scene.Edits().Count(), 6u);
}

TEST(SceneEditsTest, AValueThatDoesNotFitItsDeclarationIsRefusedWithWhyAndChangesNothing) {
    EditedScene scene(kDemo, "Feeding");
    platform::GameObject& apple = scene.Object("Apple");
    platform::GameObject& flow = scene.Object("Flow");
    const size_t food = IndexOf(apple, "DraggableFood");
    // One refused edit: where it goes, the value it tries, and a piece of the reason that has to
    // come back.
    struct Case {
        const char* name;
        platform::GameObject* object;
        size_t component;
        const char* setting;
        nlohmann::json value;
        const char* says;
    };
    // NaN has its own case because the JSON library holds it as a number, so a check of the type
    // alone would let it through, yet JSON text cannot express it. In the sprite list items count
    // from 0, so "item 1" is Pear, the second.
    const Case cases[] = {
        {"a text for a number", &apple, food, "dropDistance", "far", "expected number"},
        {"not a number", &apple, food, "dropDistance", std::nan(""), "expected number"},
        {"below its range", &flow, IndexOf(flow, "StateTransition", 4), "afterSeconds", -1,
         "expected 0 to 3600"},
        {"an object that is not there", &apple, food, "girlDropZone", "Girl/Nose", "no object \"Girl/Nose\""},
        {"a sprite that is not there",
         &apple,
         food,
         "foodSprites",
         {"AppleWhole", "Pear"},
         "item 1: no sprite"},
        {"the script's own state", &apple, food, "currentFoodIndex", 2, "state"},
        {"an unknown setting", &apple, food, "dropRadius", 2, "no setting \"dropRadius\""},
        {"a component the object lacks", &apple, 99, "dropDistance", 2, "no component 99"},
    };
    const std::string before = scene.Document().Text().Text();
    for (const Case& edit : cases) {
        SCOPED_TRACE(edit.name);
        const std::string problem =
            scene.Edits().SetSetting(*edit.object, edit.component, edit.setting, edit.value);
        // An edit accepted by mistake fails here too, since an empty answer cannot contain the
        // expected words.
        EXPECT_NE(problem.find(edit.says), std::string::npos) << problem;
    }
    EXPECT_EQ(scene.Document().Text().Text(), before);
    // The live side has to be untouched as well as the text: the drop distance is still the loaded
    // 1.5.
    EXPECT_FLOAT_EQ(scene.Guide("Apple")->radius, 1.5f);
    // A position needs two or three numbers and a rotation exactly one, so a list of one and a
    // list of two are refused.
    EXPECT_EQ(scene.Edits().SetTransform(apple, TransformMember::Position, {1}),
              "expected [x, y] or [x, y, z]");
    EXPECT_EQ(scene.Edits().SetTransform(apple, TransformMember::Rotation, {1, 2}),
              "expected a number of degrees");
    EXPECT_EQ(apple.LocalPosition(), (platform::Vector3{-1.5f, -3.0f, 0.0f}));
    EXPECT_EQ(scene.Document().Text().Text(), before);
    // Refused edits are not counted.
    EXPECT_EQ(scene.Edits().Count(), 0u);
}

// A blend mode chosen in the editor is in force at once: the script hears the edit and its material
// holds what a sprite loaded with that mode holds.
TEST(SceneEditsTest, AnEditedBlendModeIsAppliedAtOnceByTheScriptThatHearsIt) {
    // Two objects share a sprite and differ only in blend mode. "Added" is loaded with the mode
    // that "Edited" is later given, so it serves as the reference and no blend numbers need to be
    // written into the test.
    ScratchFolder game("scene-edits-blend");
    testing::WriteBytes(game.Path() / "game.json",
                        R"({"scenes": [{"name": "Blend", "index": 0, "file": "blend.json"}],
                            "assets": {"sprites": ["Dot"], "shaders": ["Custom/2D_Sprite_Shader"]}})");
    testing::WriteBytes(game.Path() / "blend.json", R"({"objects": [
      {"name": "Edited", "components": [{"kind": "SpriteRenderer", "settings": {"sprite": "Dot"}},
                                         {"kind": "SpriteBlendingMode", "settings": {"blendMode": "Opaque"}}]},
      {"name": "Added", "components": [{"kind": "SpriteRenderer", "settings": {"sprite": "Dot"}},
                                        {"kind": "SpriteBlendingMode", "settings": {"blendMode": "Add"}}]}
    ]})");
    EditedScene scene(game.Path(), "Blend");
    // Looks the material up on every call, so a material replaced by an edit is seen too. The
    // three blend settings are joined into one text for comparing, with -1 for a setting the
    // material lacks and "none" for no material.
    const auto blend = [&](std::string_view path) {
        const platform::Material* material =
            scene.Object(path).GetComponent<platform::SpriteRenderer>()->SharedMaterial().get();
        return material == nullptr ? std::string("none")
                                   : std::to_string(material->GetInt("_SourceBlend").value_or(-1)) + " " +
                                         std::to_string(material->GetInt("_DestinationBlend").value_or(-1)) +
                                         " " + std::to_string(material->GetInt("_BlendOp").value_or(-1));
    };
    // The two have to differ at the start, or their being equal after the edit would prove
    // nothing.
    ASSERT_NE(blend("Edited"), blend("Added"));
    platform::GameObject& edited = scene.Object("Edited");
    ASSERT_EQ(scene.Edits().SetSetting(edited, IndexOf(edited, "SpriteBlendingMode"), "blendMode", "Add"),
              "");
    EXPECT_EQ(blend("Edited"), blend("Added"));
    // An unknown mode is refused and the material keeps the mode set just before.
    EXPECT_NE(scene.Edits().SetSetting(edited, IndexOf(edited, "SpriteBlendingMode"), "blendMode", "Sparkle"),
              "");
    EXPECT_EQ(blend("Edited"), blend("Added"));
}

// A switch off reaches the object and its one line of the file.
TEST(SceneEditsTest, ASwitchOffReachesTheObjectAndOneLineOfTheFile) {
    EditedScene scene(kDemo, "Feeding");
    const std::string before = scene.Document().Text().Text();
    platform::GameObject& cheer = scene.Object("Cheer");
    ASSERT_EQ(scene.Edits().SetActive(cheer, false), "");
    EXPECT_FALSE(cheer.ActiveSelf());
    const std::vector<std::string> changed = testing::ChangedLines(before, scene.Document().Text().Text());
    // One altered line gives two entries, and the second is the line as it reads now. The new
    // member is expected between the name and the components, on the same line.
    ASSERT_EQ(changed.size(), 2u) << ::testing::PrintToString(changed);
    EXPECT_NE(changed[1].find(R"({"name": "Cheer", "active": false, "components")"), std::string::npos)
        << changed[1];
    EXPECT_EQ(scene.Edits().Count(), 1u);
}

}  // namespace
}  // namespace pimo
