/*
 * Checks that a single music object lives through scene loads while later ones remove themselves.
 * The first test loads scenes that build music objects of their own and expects the original to
 * stay the sole tagged one. The second puts several music objects into one scene, partly beside an
 * unrelated object with the same tag.
 */
#include "memory_game/mrg_global_music.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/scene_harness.h"

namespace MemoryRepeatGame {
namespace {

platform::GameObject& MakeMusic(platform::Runtime& runtime, std::string name) {
    platform::GameObject& music = runtime.CreateObject(std::move(name));
    music.SetTag("Music");
    music.AddComponent<MRGGlobalMusic>();
    return music;
}

TEST(MRGGlobalMusicTest, TheFirstMusicObjectSurvivesLoadsAndLaterScenesOwnOnesRemoveThemselves) {
    platform::testing::SceneHarness harness;
    platform::Runtime& runtime = harness.runtime();
    // The builder runs on each load, so coming back to "A" makes a second "Music A" that has to
    // give way to the surviving first.
    runtime.AddScene("A", [](platform::Runtime& r) { MakeMusic(r, "Music A"); });
    runtime.AddScene("B", [](platform::Runtime& r) {
        MakeMusic(r, "Music B");
        r.CreateObject("Board");
    });
    platform::RuntimeHost(runtime).LoadSceneNow("A");
    harness.Frames(1);
    platform::Ref<platform::GameObject> first = runtime.FindObject("Music A");

    for (const char* scene : {"B", "A", "B"}) {
        SCOPED_TRACE(scene);
        runtime.LoadScene(scene);
        // The load is only requested above, so the frames let it happen and let the newcomer
        // remove itself.
        harness.Frames(2);
        EXPECT_EQ(runtime.GetActiveSceneName(), scene);
        // Comparing pointers, not names, catches a new "Music A" that took the place of the first.
        EXPECT_EQ(runtime.FindAllWithTag("Music"), (std::vector<platform::GameObject*>{first.Get()}));
    }
    EXPECT_NE(runtime.FindObject("Board"), nullptr);
}

TEST(MRGGlobalMusicTest, TheFirstSceneKeepsOneMusicObjectWhateverElseCarriesTheTag) {
    struct Case {
        const char* name;
        int musicObjects;
        bool taggedOtherFirst;
    };
    for (const Case& c :
         {Case{"alone", 1, false}, Case{"two music objects", 2, false}, Case{"three music objects", 3, false},
          Case{"beside a tagged non-music object", 1, true},
          Case{"two, after a tagged non-music object", 2, true}}) {
        SCOPED_TRACE(c.name);
        platform::testing::SceneHarness harness;
        platform::Runtime& runtime = harness.runtime();
        if (c.taggedOtherFirst) {
            // Made before any music object, so a script that took any earlier tagged object for
            // its rival would wrongly remove "Music 0".
            runtime.CreateObject("Jukebox sign").SetTag("Music");
        }
        for (int index = 0; index < c.musicObjects; ++index) {
            MakeMusic(runtime, "Music " + std::to_string(index));
        }
        harness.Frames(2);
        int music = 0;
        for (platform::GameObject* tagged : runtime.FindAllWithTag("Music")) {
            // The sign keeps its tag, so tagged objects are counted only when they carry the
            // script.
            music += tagged->GetComponent<MRGGlobalMusic>() != nullptr ? 1 : 0;
        }
        EXPECT_EQ(music, 1);
        EXPECT_NE(runtime.FindObject("Music 0"), nullptr);  // the first one made is the one kept
        EXPECT_TRUE(runtime.FindObject("Music 0")->SurvivesSceneLoads());
    }
}

}  // namespace
}  // namespace MemoryRepeatGame
