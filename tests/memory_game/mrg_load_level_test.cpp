/*
 * Checks the loader's requests: loading a level, restarting the scene and opening a link, which
 * take effect after a one-second delay, and the start message, which is delivered at once. The
 * fixture registers a "Menu" scene with a loader and a sound source, and a "Game" scene with a
 * playable controller. Tests make a request, step frames of a tenth of a second and look at the
 * active scene, the opened links, the played clips or the warnings. Lookups by tag happen on a
 * loader's first frame, so objects have to be in place before that frame is run.
 */
#include "memory_game/mrg_load_level.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "memory_game/mrg_game_controller.h"
#include "platform/ui/built_in_components.h"
#include "tests/support/scene_harness.h"

namespace MemoryRepeatGame {
namespace {

using Texts = std::vector<std::string>;

// Stands for whatever script of the scene answers "StartGame" on the game-controller object.
class StartGameListener : public platform::Script {
    PIMO_COMPONENT(StartGameListener)
    static void Declare(platform::Declaration<StartGameListener>& declaration) {
        // Binds the method to the message name; the tests never call it directly, so a rise in the
        // count means a message arrived.
        declaration.Operation<&StartGameListener::StartGame>("StartGame");
    }

    int starts = 0;
    void StartGame() { ++starts; }
};

class MRGLoadLevelTest : public ::testing::Test {
protected:
    MRGLoadLevelTest() {
        platform::Runtime& runtime = harness.runtime();
        loading = runtime.GetAssets().AddSoundClip("loading");
        // Each load of "Menu" points speaker and loader at the newly made components. Once another
        // scene has replaced the menu, both are stale until "Menu" is loaded again.
        runtime.AddScene("Menu", [this](platform::Runtime& r) {
            platform::GameObject& sound = r.CreateObject("Sound");
            sound.SetTag("Sound");
            speaker = &sound.AddComponent<platform::SoundSource>();
            loader = &r.CreateObject("PlayButton").AddComponent<MRGLoadLevel>();
            loader->levelName = "Game";
            loader->urlName = "https://example.org/more-games";
            loader->soundLoad = loading;
        });
        runtime.AddScene("Game", [](platform::Runtime& r) {
            // The game has a single pad, so pressing it is the right answer to any note of the
            // sequence.
            platform::GameObject& pad = r.CreateObject("Pad", &r.CreateObject("ButtonsHolder"));
            pad.AddComponent<platform::UiButton>();
            r.CreateObject("Controller").AddComponent<MRGGameController>();
            r.CreateObject("Restart").AddComponent<MRGLoadLevel>();
        });
        platform::RuntimeHost(runtime).LoadSceneNow("Menu");
        // Gives the loader its first frame, in which it finds the source tagged "Sound".
        harness.Frames(1);
    }

    Texts SpeakerSounds() const {
        Texts clips;
        for (const platform::SoundPlay& play : speaker->Plays()) {
            clips.push_back(play.clip);
        }
        return clips;
    }

    // At 0.1 seconds a frame, ten frames make up the one-second delay: after nine (0.9 s) a
    // request is still pending, after the tenth it is carried out.
    platform::testing::SceneHarness harness{0.1f};
    const platform::SoundClip* loading = nullptr;
    platform::SoundSource* speaker = nullptr;
    MRGLoadLevel* loader = nullptr;
};

TEST_F(MRGLoadLevelTest, LoadLevelFromAPausedScreenRestoresTimePlaysTheSoundAndLoadsASecondLater) {
    harness.runtime().GetTime().SetTimeScale(0.0f);
    loader->LoadLevel();
    // Checked before any frame runs: the time scale is reset and the sound played by the call
    // itself, not by the later load.
    EXPECT_EQ(harness.runtime().GetTime().TimeScale(), 1.0f);
    EXPECT_EQ(SpeakerSounds(), (Texts{"loading"}));
    harness.Frames(9);
    EXPECT_EQ(harness.runtime().ActiveSceneName(), "Menu");
    harness.Frames(1);
    EXPECT_EQ(harness.runtime().ActiveSceneName(), "Game");
    // The menu's objects are gone with their scene, so loader and speaker may not be used from
    // here on.
    EXPECT_EQ(harness.runtime().FindObject("PlayButton"), nullptr);
}

TEST_F(MRGLoadLevelTest, ASoundSourceSetInTheSceneIsKeptOverTheTaggedOne) {
    platform::GameObject& own = harness.Object("ButtonSpeaker");
    auto& ownSpeaker = own.AddComponent<platform::SoundSource>();
    MRGLoadLevel& button = harness.Object("QuitButton").AddComponent<MRGLoadLevel>();
    button.soundLoad = loading;
    // Has to be set before the first frame, since the lookup by tag fills the source only when
    // none is given.
    button.soundSource = &own;
    harness.Frames(1);  // its first frame, with the object tagged "Sound" there to be found

    button.LoadLevel();
    // Stops the test here if nothing was played, as the next line reads the first entry.
    ASSERT_EQ(ownSpeaker.Plays().size(), 1u);
    EXPECT_EQ(ownSpeaker.Plays()[0].clip, "loading");
    EXPECT_TRUE(SpeakerSounds().empty());
}

// The delayed call belongs to the loader: destroying its object first drops the request.
TEST_F(MRGLoadLevelTest, ARequestIsLostWhenItsObjectIsDestroyedBeforeTheDelayEnds) {
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas capture nothing; the loader is
        // passed in, as it is a new one for each case.
        void (*request)(MRGLoadLevel&);
    };
    const Case cases[] = {{"LoadLevel", [](MRGLoadLevel& l) { l.LoadLevel(); }},
                          {"RestartLevel", [](MRGLoadLevel& l) { l.RestartLevel(); }},
                          {"LoadURL", [](MRGLoadLevel& l) { l.LoadURL(); }}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform::Runtime& runtime = harness.runtime();
        platform::RuntimeHost(runtime).LoadSceneNow("Menu");  // a fresh menu and loader for each request
        harness.Frames(1);
        c.request(*loader);
        // Half the delay: the request is pending when its object is destroyed. The ten frames
        // after that reach 1.5 seconds, well past the moment it would have been carried out.
        harness.Frames(5);
        runtime.Destroy(loader->Object());
        harness.Frames(10);

        // Each request would leave its own trace: LoadLevel would make "Game" active, RestartLevel
        // would bring "PlayButton" back and LoadURL would add an opened link.
        EXPECT_EQ(runtime.ActiveSceneName(), "Menu");
        EXPECT_EQ(runtime.FindObject("PlayButton"), nullptr);  // a restart would have brought it back
        EXPECT_TRUE(harness.device().OpenedLinks().empty());
        EXPECT_TRUE(harness.Warnings().empty());
    }
}

TEST_F(MRGLoadLevelTest, RestartLevelLoadsTheActiveSceneAgainAndItsGameStartsOver) {
    platform::Runtime& runtime = harness.runtime();
    platform::RuntimeHost(runtime).LoadSceneNow("Game");
    harness.Frames(20);  // round 1's playback is over
    // Looks the controller up at each call, because the restart replaces it and a kept pointer
    // would refer to the old one.
    auto controller = [&] { return runtime.FindObject("Controller")->GetComponent<MRGGameController>(); };
    auto notes = [&](MRGGameController& game) {
        return runtime.ReadState(game, "sequence")->Get<platform::ValueList>()->size();
    };
    platform::Ref<MRGGameController> played = controller();
    // The press completes round 1, so the sequence grows from one note to two. Without that
    // growth, the single note after the restart would prove nothing.
    played->PressButton(runtime.FindObject("Pad")->GetComponent<platform::UiButton>());
    ASSERT_EQ(notes(*played.Get()), 2u);

    runtime.FindObject("Restart")->GetComponent<MRGLoadLevel>()->RestartLevel();
    harness.Frames(10);
    EXPECT_EQ(runtime.ActiveSceneName(), "Game");
    EXPECT_FALSE(played);  // the scene's objects were made anew
    harness.Frames(1);     // the new controller's first frame
    // One note again, not the two of the game that was played, so no progress was carried over.
    EXPECT_EQ(notes(*controller()), 1u);
}

TEST_F(MRGLoadLevelTest, LoadURLOpensTheLinkAfterTheDelayAndEmptyNamesDoNothing) {
    loader->LoadURL();
    harness.Frames(9);
    EXPECT_TRUE(harness.device().OpenedLinks().empty());
    harness.Frames(1);
    EXPECT_EQ(harness.device().OpenedLinks(), (Texts{"https://example.org/more-games"}));

    // Both names are emptied so that each request has nothing to act on; twelve frames, 1.2
    // seconds, would be enough for either to show.
    loader->urlName.clear();
    loader->levelName.clear();
    loader->LoadURL();
    loader->LoadLevel();
    harness.Frames(12);
    EXPECT_EQ(harness.device().OpenedLinks().size(), 1u);
    EXPECT_EQ(harness.runtime().ActiveSceneName(), "Menu");
    EXPECT_TRUE(harness.Warnings().empty());
}

TEST_F(MRGLoadLevelTest, LoadURLRefusesALinkToAFileWithOneWarning) {
    loader->urlName = "file:///home/kid/.bashrc";
    loader->LoadURL();
    harness.Frames(12);
    EXPECT_TRUE(harness.device().OpenedLinks().empty());
    // The whole list is compared, so a second warning for the same link would fail the test too.
    EXPECT_EQ(harness.Warnings(), (Texts{"Link \"file:///home/kid/.bashrc\" not opened: only http, https and "
                                         "mailto links are opened"}));
}

TEST_F(MRGLoadLevelTest, StartGameMessagesTheGameControllerObjectFoundOnTheFirstFrame) {
    loader->StartGame();  // nothing tagged "GameController" was there on the first frame

    platform::GameObject& controllerObject = harness.Object("Controller");
    controllerObject.SetTag("GameController");
    auto& listener = controllerObject.AddComponent<StartGameListener>();
    MRGLoadLevel& button = harness.Object("StartButton").AddComponent<MRGLoadLevel>();
    // The first frame of the new button, which finds the controller object. The fixture's loader
    // had its first frame before that object existed and does not look again, so its message still
    // goes nowhere.
    harness.Frames(1);
    loader->StartGame();
    EXPECT_EQ(listener.starts, 0);
    button.StartGame();
    button.StartGame();
    EXPECT_EQ(listener.starts, 2);
}

// A loader placed on the game-controller object hears its own message; it answers it by doing nothing,
// so every other script there gets the message exactly once per request and nothing echoes.
TEST_F(MRGLoadLevelTest, ALoaderOnTheGameControllerObjectDoesNotEchoStartGame) {
    platform::GameObject& controllerObject = harness.Object("Controller");
    controllerObject.SetTag("GameController");
    // One loader is added before the listener and one after it, so the message meets a loader on
    // both sides of the script that should answer it.
    MRGLoadLevel& own = controllerObject.AddComponent<MRGLoadLevel>();
    auto& listener = controllerObject.AddComponent<StartGameListener>();
    MRGLoadLevel& second = controllerObject.AddComponent<MRGLoadLevel>();
    MRGLoadLevel& button = harness.Object("StartButton").AddComponent<MRGLoadLevel>();
    harness.Frames(1);

    own.StartGame();
    // Sent by a loader on the same object: the listener hears it once, and the loaders that hear
    // it do not send it on, which would raise the count further.
    EXPECT_EQ(listener.starts, 1);
    button.StartGame();
    EXPECT_EQ(listener.starts, 2);
    second.StartGame();
    EXPECT_EQ(listener.starts, 3);
    // One warning for each loader that heard the echo, none from the runtime's cut-off of message chains.
    EXPECT_EQ(harness.Warnings().size(), 2u);
    for (const std::string& warning : harness.Warnings()) {
        EXPECT_NE(warning.find("MRGLoadLevel on \"Controller\""), std::string::npos) << warning;
    }
}

}  // namespace
}  // namespace MemoryRepeatGame
