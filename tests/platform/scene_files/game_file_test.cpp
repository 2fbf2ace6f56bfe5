#include "platform/scene_files/game_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

#include "platform/built_in_components.h"
#include "platform/scene_files/built_in_kinds.h"
#include "tests/support/scene_harness.h"

namespace platform {
namespace {

class GameFileTest : public ::testing::Test {
protected:
    GameFileTest()
        : root(std::filesystem::path(::testing::TempDir()) / ("pimo-game-" + std::to_string(::getpid()))),
          folder(root / "game") {
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(folder / "scenes");
        RegisterBuiltInKinds(kinds);
        Write("scenes/menu.json", R"({"objects": [{"name": "Title", "components": [
            {"kind": "TextLabel", "settings": {"text": "Hello"}},
            {"kind": "UiImage", "settings": {"sprite": "Logo"}}]}]})");
        Write("scenes/play.json", R"({"objects": [{"name": "Speaker", "components": [
            {"kind": "SoundSource", "settings": {"clip": "Song"}}]}]})");
        Write("../outside.json", R"({"objects": []})");
    }
    ~GameFileTest() override { std::filesystem::remove_all(root); }

    void Write(const std::string& name, const std::string& text) { std::ofstream(folder / name) << text; }
    GameFileResult ReadGame(const std::string& text) {
        Write("game.json", text);
        return ReadGameFile(folder / "game.json", kinds);
    }

    std::filesystem::path root;
    std::filesystem::path folder;
    KindRegistry kinds;
};

std::string Game(const std::string& scenes) {
    return R"({"assets": {"sprites": ["Logo"], "soundClips": [{"id": "Song", "seconds": 2.5}], "shaders": ["Custom/Tint"]},
             "scenes": [)" +
           scenes + "]}";
}

TEST_F(GameFileTest, AGameRegistersItsAssetsAndScenesInIndexOrder) {
    GameFileResult result = ReadGame(Game(R"({"name": "Play", "index": 1, "file": "scenes/play.json"},
                                               {"name": "Menu", "index": 0, "file": "./scenes/menu.json"})"));
    ASSERT_TRUE(result.Ok()) << FormatProblems(result.problems);
    testing::SceneHarness harness;
    std::vector<std::string> built;
    InstallGame(*result.game, harness.runtime(),
                [&](const GameScene& scene) { built.push_back(scene.name); });
    const std::vector<SceneInfo> scenes = harness.runtime().Scenes();
    ASSERT_EQ(scenes.size(), 2u);
    EXPECT_EQ(scenes[0].name, "Menu");
    EXPECT_EQ(scenes[1].name, "Play");
    ASSERT_NE(harness.runtime().GetAssets().FindSoundClip("Song"), nullptr);
    EXPECT_FLOAT_EQ(harness.runtime().GetAssets().FindSoundClip("Song")->lengthSeconds, 2.5f);
    EXPECT_NE(harness.runtime().GetShaders().Find("Custom/Tint"), nullptr);

    ASSERT_TRUE(harness.runtime().LoadSceneNow("Menu"));
    GameObject* title = harness.runtime().FindObject("Title");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->GetComponent<TextLabel>()->Text(), "Hello");
    EXPECT_EQ(title->GetComponent<UiImage>()->GetSprite(), harness.runtime().GetAssets().FindSprite("Logo"));
    ASSERT_TRUE(harness.runtime().LoadScene("Play"));
    harness.Frames(1);
    EXPECT_EQ(harness.runtime().FindObject("Title"), nullptr);
    EXPECT_EQ(harness.runtime().FindObject("Speaker")->GetComponent<SoundSource>()->Clip()->name, "Song");
    EXPECT_EQ(built, (std::vector<std::string>{"Menu", "Play"}));
}

TEST_F(GameFileTest, EachBrokenGameIsRefusedWithItsProblem) {
    std::filesystem::create_symlink(root / "outside.json", folder / "scenes/link.json");
    Write("scenes/bad.json", "{\"objects\": [{\"name\": \"X\", \"components\": [{\"kind\": \"Nope\"}]}]}");
    Write("scenes/machine.json", R"({"objects": [{"name": "Flow", "components": [
        {"kind": "StateMachine", "settings": {"initialState": "Go"}},
        {"kind": "StateMachineState", "settings": {"stateName": "Go", "loadScene": "Nowhere"}}]}]})");
    struct Case {
        const char* what;
        std::string scenes;
        std::string message;
        std::string where;
    };
    const Case cases[] = {
        {"duplicate name",
         R"({"name": "Menu", "index": 0, "file": "scenes/menu.json"}, {"name": "Menu", "index": 1, "file": "scenes/play.json"})",
         "the scene name \"Menu\" is used twice (first at /scenes/0)", "/scenes/1/name"},
        {"duplicate index",
         R"({"name": "Menu", "index": 0, "file": "scenes/menu.json"}, {"name": "Play", "index": 0, "file": "scenes/play.json"})",
         "the index 0 is used twice", "/scenes/1/index"},
        {"index past the list", R"({"name": "Menu", "index": 1, "file": "scenes/menu.json"})",
         "indices run from 0 to 0", "/scenes/0/index"},
        {"absolute path", R"({"name": "Menu", "index": 0, "file": "/etc/passwd"})", "must be relative",
         "/scenes/0/file"},
        {"path that leaves", R"({"name": "Menu", "index": 0, "file": "scenes/../../outside.json"})",
         "leaves the game's folder", "/scenes/0/file"},
        {"link that leaves", R"({"name": "Menu", "index": 0, "file": "scenes/link.json"})", "through a link",
         "/scenes/0/file"},
        {"missing scene file", R"({"name": "Menu", "index": 0, "file": "scenes/none.json"})", "no such file",
         ""},
        {"folder as scene file", R"({"name": "Menu", "index": 0, "file": "scenes"})", "not a regular file",
         ""},
        {"broken scene file", R"({"name": "Menu", "index": 0, "file": "scenes/bad.json"})",
         "unknown component kind \"Nope\"", "/objects/0/components/0/kind"},
        {"no scenes", "", "expected a list of at least one scene", "/scenes"},
        {"machine that loads a scene the game lacks",
         R"({"name": "Menu", "index": 0, "file": "scenes/machine.json"})",
         "the game has no scene \"Nowhere\"", "/objects/0/components/1/settings/loadScene"},
    };
    for (const Case& broken : cases) {
        SCOPED_TRACE(broken.what);
        GameFileResult result = ReadGame(Game(broken.scenes));
        EXPECT_FALSE(result.Ok());
        ASSERT_EQ(result.problems.size(), 1u) << FormatProblems(result.problems);
        EXPECT_NE(result.problems[0].message.find(broken.message), std::string::npos)
            << result.problems[0].message;
        EXPECT_EQ(result.problems[0].where, broken.where);
    }
}

TEST_F(GameFileTest, ShadersAreNamesGivenOnceEach) {
    GameFileResult result = ReadGame(R"({"assets": {"shaders": ["Blend", 3, "Blend"], "soundClips": ["Song"]},
        "scenes": [{"name": "Menu", "index": 0, "file": "scenes/play.json"}]})");
    ASSERT_EQ(result.problems.size(), 2u) << FormatProblems(result.problems);
    EXPECT_EQ(FormatProblem(result.problems[0]).substr(FormatProblem(result.problems[0]).find(": ") + 2),
              "expected a shader name; found a whole number (at /assets/shaders/1)");
    EXPECT_EQ(result.problems[1].message, "the shader id \"Blend\" is listed twice");
}

TEST_F(GameFileTest, ProblemsOfTheGameAndOfEverySceneFileComeTogether) {
    Write("scenes/bad.json", "{\"objects\": [{\"name\": \"X\",\n \"active\": 1}]}");
    GameFileResult result = ReadGame(R"({"assets": {"sprites": ["A", "A"]}, "scenes": [
        {"name": "One", "index": 0, "file": "scenes/bad.json"},
        {"name": "Two", "index": 1, "file": "scenes/menu.json"},
        {"name": "Three", "index": 2, "file": "./scenes/bad.json"}]})");
    ASSERT_FALSE(result.Ok());
    ASSERT_EQ(result.problems.size(), 3u) << FormatProblems(result.problems);
    EXPECT_EQ(result.problems[0].message, "the sprite id \"A\" is listed twice");
    EXPECT_EQ(result.problems[0].file, (folder / "game.json").generic_string());
    // The scene's file is named as the game's folder plus its path, and told of once although two scenes use
    // it; menu.json misses the sprite "Logo".
    EXPECT_EQ(FormatProblem(result.problems[1]),
              (folder / "scenes/bad.json").generic_string() +
                  ":2:12: expected true or false; found a whole number (at /objects/0/active)");
    EXPECT_NE(result.problems[2].message.find("no sprite with the id \"Logo\""), std::string::npos);
}

}  // namespace
}  // namespace platform
