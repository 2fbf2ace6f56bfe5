/*
 * Checks a component whose operations each play one entry of AudioControls through the sound
 * manager and keep the resulting handle in that entry. Stop takes an entry's index as text and
 * ends the sound whose handle is stored there, while StopAll ends sounds whether or not an entry
 * still holds them. The fixture fills six entries and lets the component run one frame; the tests
 * then press operations and compare the manager's requests, the device's record and the stored
 * handles.
 */
#include "progress/easy_music_manager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/runtime/runtime.h"
#include "tests/support/scene_harness.h"

namespace {

using platform::SoundHandle;
using Request = platform::SoundManager::Request;

class EasyMusicManagerTest : public ::testing::Test {
protected:
    EasyMusicManagerTest()
        : object(harness.Object("MusicButtons")), music(object.AddComponent<EasyMusicManager>()) {
        // Clip names carry their entry's index, so a request can be traced back to its entry. Six
        // entries are the fewest that serve every operation, since PlaySound2 uses entry 5.
        for (int entry = 0; entry < 6; ++entry) {
            music.AudioControls.push_back(
                {harness.runtime().GetAssets().AddSoundClip("Clip" + std::to_string(entry)), {}});
        }
        harness.Frames(1);
    }
    // As a UI button does: by the operation's name.
    void Press(const char* operation) { harness.runtime().SendMessage(object, platform::Name(operation)); }
    platform::SoundManager& Sounds() { return harness.runtime().GetSoundManager(); }
    // Returns a copy, so a test can hold on to a handle after a later press has overwritten the
    // entry.
    SoundHandle Handle(size_t entry) { return music.AudioControls[entry].audio; }

    // The harness has to be declared first: object is created from it and music from object, and
    // members are initialised in the order of their declaration.
    platform::testing::SceneHarness harness;
    platform::GameObject& object;
    EasyMusicManager& music;
};

struct PlayRow {
    const char* operation;
    size_t entry;  // whose clip plays and whose handle is kept
    Request::Kind kind;
    float volume;
    bool loop;
    bool persist;
    float fadeIn;
    float fadeOut;
};

TEST_F(EasyMusicManagerTest, EachButtonPlaysItsEntryWithItsOwnValuesAndStopEndsIt) {
    constexpr auto kMusic = Request::Kind::PlayMusic;
    constexpr auto kSound = Request::Kind::PlaySound;
    const PlayRow rows[] = {
        {"PlayMusic1", 0, kMusic, 0.6f, true, true, 1.0f, 1.0f},
        {"PlayMusic2", 1, kMusic, 1.0f, true, true, 1.0f, 1.0f},
        {"PlayMusic3", 2, kMusic, 1.0f, false, false, 3.0f, 1.0f},
        {"PlayMusic4", 3, kMusic, 1.0f, true, true, 1.0f, 1.0f},
        {"PlayMusic5", 4, kMusic, 1.0f, true, true, 1.0f, 1.0f},
        {"PlaySound1", 4, kSound, 0.2f, false, false, 0.0f, 0.0f},
        {"PlaySound2", 5, kSound, 0.15f, false, false, 0.0f, 0.0f},
    };
    for (const PlayRow& row : rows) {
        SCOPED_TRACE(row.operation);
        Press(row.operation);
        const Request asked = Sounds().Requests().back();  // a copy: the record grows below
        EXPECT_EQ(asked.kind, row.kind);
        EXPECT_EQ(asked.clip, "Clip" + std::to_string(row.entry));
        EXPECT_FLOAT_EQ(asked.volume, row.volume);
        EXPECT_EQ(asked.loop, row.loop);
        EXPECT_EQ(asked.persist, row.persist);
        EXPECT_FLOAT_EQ(asked.fadeInSeconds, row.fadeIn);
        EXPECT_FLOAT_EQ(asked.fadeOutSeconds, row.fadeOut);
        // The device's record is compared as well, so a request that was noted but never reached
        // the output, or reached it at another volume, fails the row.
        EXPECT_EQ(harness.device().PlayedSounds().back().clip, asked.clip);
        EXPECT_FLOAT_EQ(harness.device().PlayedSounds().back().volume, row.volume);
        EXPECT_EQ(Handle(row.entry), (SoundHandle{asked.id}));

        // Stopping adds a request of its own that carries the id of the play, which ties it to
        // this row's sound and not to one from an earlier row.
        music.Stop(std::to_string(row.entry));
        EXPECT_FALSE(Sounds().IsPlaying(SoundHandle{asked.id}));
        EXPECT_EQ(Sounds().Requests().back().kind, Request::Kind::Stop);
        EXPECT_EQ(Sounds().Requests().back().id, asked.id);
    }
}

TEST_F(EasyMusicManagerTest, EntryFourIsOwnedByWhicheverOfItsButtonsRanLast) {
    music.PlayMusic5();
    // Both operations write to entry 4, so this copy is the only hold the test has on the track
    // once PlaySound1 has run.
    const SoundHandle track = Handle(4);
    music.PlaySound1();
    const SoundHandle sound = Handle(4);
    ASSERT_NE(track, sound);
    EXPECT_EQ(Sounds().Requests()[0].clip, Sounds().Requests()[1].clip) << "one clip, played both ways";
    music.Stop("4");
    EXPECT_FALSE(Sounds().IsPlaying(sound));
    EXPECT_TRUE(Sounds().IsPlaying(track)) << "the looping track plays on";
}

TEST_F(EasyMusicManagerTest, TracksOfNeighbouringEntriesAreStoppedSeparately) {
    music.PlayMusic4();
    music.PlayMusic5();
    const SoundHandle fourth = Handle(3);
    const SoundHandle fifth = Handle(4);
    music.Stop("3");
    EXPECT_FALSE(Sounds().IsPlaying(fourth));
    EXPECT_TRUE(Sounds().IsPlaying(fifth));
    music.Stop("4");
    EXPECT_FALSE(Sounds().IsPlaying(fifth));
}

TEST_F(EasyMusicManagerTest, StopReadsADecimalIntegerBetweenBlanksAndIgnoresAnythingElse) {
    struct Case {
        const char* text;
        bool stops;
    };
    // Entry 2 is the one playing, so a text read as 2 stops it. "6", "-1" and "-2" are whole
    // numbers but lie outside 0 to 5. "2.0", "2 2" and "0x2" begin with digits, so a reader that
    // accepted a leading number and dropped the rest would get them wrong.
    const Case cases[] = {
        {"2", true},
        {" 2 ", true},
        {"\t2\n", true},
        {"+2", true},
        {"-2", false},
        {"two", false},
        {"6", false},
        {"-1", false},
        {"", false},
        {"  ", false},
        {"2.0", false},
        {"2 2", false},
        {"- 2", false},
        {"+-2", false},
        {"0x2", false},
        {"4294967298", false},  // 2 past 2^32: must not wrap round to entry 2
        {"99999999999999999999", false},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.text);
        music.PlayMusic3();
        const SoundHandle handle = Handle(2);
        music.Stop(test.text);
        EXPECT_EQ(Sounds().IsPlaying(handle), !test.stops);
        // Ends the track that a rejected text left playing, so tracks do not pile up from case to
        // case.
        music.StopAll();
    }
}

TEST_F(EasyMusicManagerTest, ASecondPressKeepsOnlyTheNewHandleAndStopAllLeavesTheHandlesInPlace) {
    music.PlayMusic1();
    const SoundHandle first = Handle(0);
    music.PlayMusic1();
    const SoundHandle second = Handle(0);
    music.Stop("0");
    EXPECT_FALSE(Sounds().IsPlaying(second));
    EXPECT_TRUE(Sounds().IsPlaying(first)) << "only StopAll reaches it now";
    music.Stop("1");  // an entry without a handle
    // The last request is still the stop of the second track, so stopping the unused entry 1 added
    // no request for another sound.
    EXPECT_EQ(Sounds().Requests().back().kind, Request::Kind::Stop);
    EXPECT_EQ(Sounds().Requests().back().id, second.id);
    music.StopAll();
    EXPECT_FALSE(Sounds().IsPlaying(first));
    // StopAll leaves the entries alone, so a stored handle may belong to a sound that has already
    // ended.
    EXPECT_EQ(Handle(0), second);
}

TEST_F(EasyMusicManagerTest, PersistentMusicOutlivesTheSceneAndMissingEntriesPlayNothing) {
    harness.runtime().AddScene("Next", {});
    music.PlayMusic1();
    music.PlayMusic3();
    // The handles are copied out before the load, so the checks after it need nothing from the
    // component of the scene that was left.
    const SoundHandle persistent = Handle(0);
    const SoundHandle once = Handle(2);
    harness.LoadSceneNow("Next");
    EXPECT_TRUE(Sounds().IsPlaying(persistent));
    EXPECT_FALSE(Sounds().IsPlaying(once));

    platform::testing::SceneHarness shortList;
    auto& two = shortList.Object("MusicButtons").AddComponent<EasyMusicManager>();
    // Two entries cover indices 0 and 1, while the three operations below want 2, 4 and 5; each
    // must return without a request.
    two.AudioControls.resize(2);
    shortList.Frames(1);
    two.PlayMusic3();
    two.PlaySound1();
    two.PlaySound2();
    EXPECT_TRUE(shortList.runtime().GetSoundManager().Requests().empty());
}

}  // namespace
