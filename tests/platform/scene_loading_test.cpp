#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/runtime_host.h"
#include "tests/support/scene_harness.h"

namespace platform {
namespace {

class Ticker : public Script {
    PIMO_COMPONENT(Ticker)
    static void Declare(Declaration<Ticker>& declaration) { declaration.Operation<&Ticker::Tick>("Tick"); }

    int ticks = 0;
    // Has no exit of its own, so a running count of zero after a load can only mean that the load
    // stopped it.
    Routine Forever() {
        for (;;) {
            ++ticks;
            co_await NextFrame{};
        }
    }

private:
    // Private, yet Invoke can reach it by name because Declare registers it as the operation
    // "Tick".
    void Tick() { ++ticks; }
};

// Fetched through PerRun, so it belongs to the run and not to a scene: loading Menu a second time
// adds to the same count.
struct Visits {
    int count = 0;
};

class SceneLoadingTest : public ::testing::Test {
protected:
    // Registration order sets the scene indexes, Menu 0 and Play 1, which tests below compare
    // against. Menu's builder raises the count each time it runs, so the count equals the number
    // of Menu loads.
    SceneLoadingTest() {
        Runtime& runtime = harness.runtime();
        runtime.AddScene("Menu", [](Runtime& r) {
            r.CreateObject("MenuButton").AddComponent<Ticker>();
            r.PerRun<Visits>().count += 1;
        });
        runtime.AddScene("Play", [](Runtime& r) { r.CreateObject("Board"); });
    }

    testing::SceneHarness harness;
};

TEST_F(SceneLoadingTest, ALoadReplacesTheSceneKeepsSurvivorsAndClassWideState) {
    Runtime& runtime = harness.runtime();
    ASSERT_TRUE(harness.LoadSceneNow("Menu"));
    EXPECT_EQ(runtime.GetActiveSceneName(), "Menu");
    EXPECT_EQ(runtime.GetActiveSceneIndex(), 0);
    GameObject& music = runtime.CreateObject("Music");
    music.SurviveSceneLoads();
    harness.Frames(1);

    Ticker* ticker = runtime.FindObject("MenuButton")->GetComponent<Ticker>();
    ticker->StartRoutine(ticker->Forever());
    ticker->Invoke("Tick", 1.0f);
    ASSERT_TRUE(runtime.LoadScene("Play"));
    EXPECT_EQ(runtime.GetActiveSceneName(), "Menu");  // not before the frame's end
    harness.Frames(1);

    EXPECT_EQ(runtime.GetActiveSceneName(), "Play");
    EXPECT_EQ(runtime.GetActiveSceneIndex(), 1);
    EXPECT_EQ(runtime.FindObject("MenuButton"), nullptr);
    EXPECT_NE(runtime.FindObject("Board"), nullptr);
    EXPECT_EQ(runtime.FindObject("Music"), &music);
    EXPECT_EQ(runtime.GetRoutines().RunningCount(), 0u);
    EXPECT_EQ(runtime.GetDelayedCalls().PendingCount(), 0u);

    runtime.LoadScene("Menu");
    harness.Frames(1);
    EXPECT_EQ(runtime.PerRun<Visits>().count, 2);
}

TEST_F(SceneLoadingTest, ANameThatIsNoSceneLoadsNothing) {
    Runtime& runtime = harness.runtime();
    harness.LoadSceneNow("Menu");
    for (const char* name : {"Nowhere", "../Menu", "", "menu"}) {
        EXPECT_FALSE(runtime.LoadScene(name)) << name;
    }
    harness.Frames(1);
    EXPECT_EQ(runtime.GetActiveSceneName(), "Menu");
    EXPECT_NE(runtime.FindObject("MenuButton"), nullptr);
    EXPECT_EQ(harness.Warnings().size(), 4u);
    EXPECT_EQ(harness.Warnings()[0], "Scene \"Nowhere\" is not in the game's scene list; nothing was loaded");
}

TEST_F(SceneLoadingTest, SceneListKeepsOrder) {
    std::vector<SceneInfo> scenes = harness.runtime().GetScenes();
    ASSERT_EQ(scenes.size(), 2u);
    EXPECT_EQ(scenes[1].name, "Play");
    EXPECT_EQ(scenes[1].index, 1);
}

TEST(StoredSettingsRunTest, AStoredValueSurvivesANewProgramRun) {
    testing::SceneHarness harness;
    harness.runtime().GetSettings().SetInt("levelAt", 4);
    harness.runtime().GetSettings().SetFloat("SoundVolume", 0.25f);
    // The stored values differ from the fallbacks passed below (4 against 1, 0.25 against 1.0), so
    // a lost value cannot pass unnoticed. 0.25 is exact in binary, which allows the plain equality
    // check.
    harness.Restart();
    EXPECT_EQ(harness.runtime().GetSettings().GetInt("levelAt", 1), 4);
    EXPECT_EQ(harness.runtime().GetSettings().GetFloat("SoundVolume", 1.0f), 0.25f);
    EXPECT_EQ(harness.runtime().GetSettings().GetInt("missing"), 0);
}

TEST(ApplicationTest, LinksAndQuitGoToTheSystemDevice) {
    testing::SceneHarness harness;
    // The space and the semicolon would split the link if it went through a shell command line;
    // the device must get it as one unchanged string.
    harness.runtime().OpenLink("https://example.org/a b;rm -rf");
    harness.runtime().Quit();
    EXPECT_EQ(harness.device().OpenedLinks(), (std::vector<std::string>{"https://example.org/a b;rm -rf"}));
    EXPECT_TRUE(harness.device().QuitAsked());
    EXPECT_TRUE(harness.runtime().QuitRequested());
}

// Asks for another scene from its OnCreate, which runs while its own scene is being loaded.
class Redirect : public Script {
    PIMO_COMPONENT(Redirect)
    static void Declare(Declaration<Redirect>& declaration) {
        declaration.Field("target", &Redirect::target);
    }
    // Assigned after AddComponent has returned, so the redirect works only because OnCreate runs
    // later than that.
    std::string target;

protected:
    void OnCreate() override { GetRuntime().LoadScene(target); }
};

// Kept per run so that the count can be read after the litterers and their scene are gone.
struct LitterCount {
    int created = 0;
};

// Leaves another of itself behind as its scene goes, and counts the ones that came to life.
class Litterer : public Script {
    PIMO_COMPONENT(Litterer)
    static void Declare(Declaration<Litterer>&) {}

protected:
    void OnCreate() override { ++GetRuntime().PerRun<LitterCount>().created; }
    // Runs while the scene is being taken down. Were the new litterer brought to life and then
    // removed as well, this hook would run again for it, and so on without end.
    void OnDeactivate() override { GetRuntime().CreateObject("Litter").AddComponent<Litterer>(); }
};

TEST(SceneLoadingFromAScriptTest, WhatALeavingScriptMakesGoesWithItsSceneWithoutComingToLife) {
    testing::SceneHarness harness;
    Runtime& runtime = harness.runtime();
    runtime.AddScene("Park", [](Runtime& r) { r.CreateObject("Bench").AddComponent<Litterer>(); });
    runtime.AddScene("Home", [](Runtime& r) { r.CreateObject("Sofa"); });
    harness.LoadSceneNow("Park");
    harness.Frames(1);
    ASSERT_TRUE(runtime.LoadScene("Home"));  // loads in the frame's load step, as a game does
    // The first frame carries out the load; the second gives any litterer that slipped through a
    // chance to come to life and be counted.
    harness.Frames(2);
    EXPECT_NE(runtime.FindObject("Sofa"), nullptr);
    EXPECT_EQ(runtime.FindObject("Litter"), nullptr);
    // Only the bench's script came to life: a litterer made while its scene went never joined it, so it
    // left no litter of its own and the load ended.
    EXPECT_EQ(runtime.PerRun<LitterCount>().created, 1);
}

// What a script that asked for a scene saw right after asking, kept past its scene.
struct LeaveRecord {
    // Scene and object name joined by a slash, such as "Park/Gate".
    std::string sceneRightAfter;
    bool lateFrameRan = false;
};

// Asks for another scene from its frame hook, or from an operation a button click runs, and notes which
// scene it still is in, reading its own object after the request.
class Leaver : public Script {
    PIMO_COMPONENT(Leaver)
    static void Declare(Declaration<Leaver>& declaration) { declaration.Operation<&Leaver::Leave>("Leave"); }
    // Chooses the trigger: true asks from the frame hook, false leaves the request to whoever runs
    // the "Leave" operation.
    bool onFrame = true;

protected:
    void OnFrame() override {
        if (onFrame) {
            Leave();
        }
    }
    // Comes after OnFrame in the same frame, so the flag shows that the request did not cut the
    // frame short.
    void OnLateFrame() override { GetRuntime().PerRun<LeaveRecord>().lateFrameRan = true; }

private:
    void Leave() {
        GetRuntime().LoadScene("Home");
        GetRuntime().PerRun<LeaveRecord>().sceneRightAfter =
            GetRuntime().GetActiveSceneName() + "/" + Object().Name();
    }
};

TEST(SceneLoadingFromAScriptTest, ALoadAskedForInsideAFrameWaitsForTheFramesLoadStep) {
    testing::SceneHarness harness;
    Runtime& runtime = harness.runtime();
    runtime.AddScene("Park", [](Runtime& r) { r.CreateObject("Gate").AddComponent<Leaver>(); });
    runtime.AddScene("Home", [](Runtime& r) { r.CreateObject("Sofa"); });
    harness.LoadSceneNow("Park");
    harness.Frames(1);
    const LeaveRecord& record = runtime.PerRun<LeaveRecord>();
    EXPECT_EQ(record.sceneRightAfter, "Park/Gate");
    EXPECT_TRUE(record.lateFrameRan) << "the rest of the frame ran in the old scene";
    EXPECT_EQ(runtime.GetActiveSceneName(), "Home");
    EXPECT_NE(runtime.FindObject("Sofa"), nullptr);
    EXPECT_EQ(runtime.FindObject("Gate"), nullptr);
}

// A replay's click comes between frames: the script that asks for a scene runs on in its own scene, which
// is replaced at the next frame's load step.
TEST(SceneLoadingFromAScriptTest, ALoadAskedForByAnOperationBetweenFramesWaitsForTheNextLoadStep) {
    testing::SceneHarness harness;
    Runtime& runtime = harness.runtime();
    runtime.AddScene("Park",
                     [](Runtime& r) { r.CreateObject("Gate").AddComponent<Leaver>().onFrame = false; });
    runtime.AddScene("Home", [](Runtime& r) { r.CreateObject("Sofa"); });
    harness.LoadSceneNow("Park");
    harness.Frames(1);
    runtime.SendMessage(*runtime.FindObject("Gate"), "Leave");
    EXPECT_EQ(runtime.PerRun<LeaveRecord>().sceneRightAfter, "Park/Gate");
    EXPECT_EQ(runtime.GetActiveSceneName(), "Park");
    harness.Frames(1);
    EXPECT_EQ(runtime.GetActiveSceneName(), "Home");
    EXPECT_EQ(runtime.FindObject("Gate"), nullptr);
}

TEST(SceneLoadingFromAScriptTest, ALoadAskedForWhileASceneLoadsWaitsForTheNextLoadStep) {
    testing::SceneHarness harness;
    Runtime& runtime = harness.runtime();
    runtime.AddScene("Gate", [](Runtime& r) {
        r.CreateObject("Sibling");
        r.CreateObject("Redirector").AddComponent<Redirect>().target = "Beyond";
        r.CreateObject("LateSibling");
    });
    runtime.AddScene("Beyond", [](Runtime& r) { r.CreateObject("Arrived"); });

    harness.LoadSceneNow("Gate");
    EXPECT_EQ(runtime.GetActiveSceneName(), "Gate");
    EXPECT_NE(runtime.FindObject("LateSibling"), nullptr);
    harness.Frames(1);
    EXPECT_EQ(runtime.GetActiveSceneName(), "Beyond");
    EXPECT_NE(runtime.FindObject("Arrived"), nullptr);
    EXPECT_EQ(runtime.FindObject("Sibling"), nullptr);
}

// The host's last look before a load, where the renderer keeps the picture to fade out from: once per
// load, with the scene that goes still whole, and in no other frame.
TEST_F(SceneLoadingTest, TheHostLooksAtTheSceneThatGoesOnceAtEachLoadAndInNoOtherFrame) {
    Runtime& runtime = harness.runtime();
    std::vector<std::string> looks;
    RuntimeHost(runtime).BeforeSceneLoad([&] {
        const bool button = runtime.FindObject("MenuButton") != nullptr;
        looks.push_back(runtime.GetActiveSceneName() + (button ? " with its button" : ""));
    });
    ASSERT_TRUE(harness.LoadSceneNow("Menu"));  // no scene yet
    harness.Frames(5);
    EXPECT_FALSE(runtime.LoadScene("Nowhere"));
    harness.Frames(1);
    ASSERT_TRUE(runtime.LoadScene("Play"));
    harness.Frames(1);
    ASSERT_TRUE(harness.LoadSceneNow("Menu"));  // between frames
    harness.Frames(5);
    EXPECT_EQ(looks, (std::vector<std::string>{"", "Menu with its button", "Play"}));
}

// A host still fetching a scene's files holds its load: the scene in play goes on, the host takes no look
// to fade from, and the load runs at the first load step that finds it ready; a newer request that is
// ready replaces the held one.
TEST_F(SceneLoadingTest, AHeldLoadWaitsWhileTheSceneInPlayGoesOnAndANewerRequestReplacesIt) {
    Runtime& runtime = harness.runtime();
    bool filesIn = false;
    std::vector<std::string> asked;
    int looks = 0;
    RuntimeHost(runtime).HoldSceneLoadsUntil([&](std::string_view scene) {
        asked.emplace_back(scene);
        return scene == "Menu" || filesIn;
    });
    RuntimeHost(runtime).BeforeSceneLoad([&] { ++looks; });
    ASSERT_TRUE(harness.LoadSceneNow("Menu"));
    Ticker* ticker = runtime.FindObject("MenuButton")->GetComponent<Ticker>();
    ticker->StartRoutine(ticker->Forever());
    harness.Frames(1);

    const int ticks = ticker->ticks;
    ASSERT_TRUE(runtime.LoadScene("Play"));
    harness.Frames(3);
    EXPECT_EQ(runtime.GetActiveSceneName(), "Menu");
    EXPECT_EQ(ticker->ticks, ticks + 3);
    EXPECT_EQ(looks, 1);
    EXPECT_EQ(asked, (std::vector<std::string>{"Menu", "Play", "Play", "Play"}));
    filesIn = true;
    harness.Frames(1);
    EXPECT_EQ(runtime.GetActiveSceneName(), "Play");
    EXPECT_NE(runtime.FindObject("Board"), nullptr);
    EXPECT_EQ(looks, 2);

    filesIn = false;
    ASSERT_TRUE(harness.LoadSceneNow("Menu"));
    ASSERT_TRUE(runtime.LoadScene("Play"));
    harness.Frames(2);
    ASSERT_TRUE(runtime.LoadScene("Menu"));
    harness.Frames(1);
    EXPECT_EQ(runtime.GetActiveSceneName(), "Menu");
    EXPECT_EQ(runtime.PerRun<Visits>().count, 3);
    filesIn = true;
    harness.Frames(2);
    EXPECT_EQ(runtime.GetActiveSceneName(), "Menu");  // the held request went with the newer one
    EXPECT_EQ(runtime.PerRun<Visits>().count, 3);
}

}  // namespace
}  // namespace platform
