#include "platform/media/sound_source.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/objects/recent.h"
#include "tests/support/scene_harness.h"

namespace platform {
namespace {

class SoundSourceTest : public ::testing::Test {
protected:
    SoundSourceTest()
        : music(harness.runtime().GetAssets().AddSoundClip("music", 3.0f)),
          pop(harness.runtime().GetAssets().AddSoundClip("pop", 0.2f)),
          source(harness.Object("speaker").AddComponent<SoundSource>()) {
        harness.Awaken();
    }

    std::vector<std::string> DeviceClips() {
        std::vector<std::string> clips;
        for (const auto& sound : harness.device().PlayedSounds()) {
            clips.push_back(sound.clip);
        }
        return clips;
    }

    testing::SceneHarness harness;
    const SoundClip* music;
    const SoundClip* pop;
    SoundSource& source;
};

TEST_F(SoundSourceTest, PlaysAreRecordedAndReachTheAudioDevice) {
    source.Play();  // no clip yet: nothing
    EXPECT_FALSE(source.IsPlaying());

    source.SetClip(music);
    source.SetVolume(0.5f);
    source.SetPitch(1.25f);
    source.Play();
    EXPECT_TRUE(source.IsPlaying());
    source.PlayOneShot(pop, 0.5f);
    source.PlayOneShot(pop, 4.0f);  // louder than the device can go
    source.PlayOneShot(nullptr);
    EXPECT_TRUE(source.IsPlaying());
    source.Stop();
    EXPECT_FALSE(source.IsPlaying());

    ASSERT_EQ(source.Plays().size(), 3u);
    const SoundPlay expected[] = {{"music", 0.5f, 1.25f, SoundPlayKind::Clip},
                                  {"pop", 0.25f, 1.25f, SoundPlayKind::OneShot},
                                  {"pop", 1.0f, 1.25f, SoundPlayKind::OneShot}};
    for (size_t i = 0; i < 3; ++i) {
        const SoundPlay& play = source.Plays()[i];
        EXPECT_EQ(play.clip, expected[i].clip) << i;
        EXPECT_FLOAT_EQ(play.volume, expected[i].volume) << i;
        EXPECT_FLOAT_EQ(play.pitch, expected[i].pitch) << i;
        EXPECT_EQ(play.kind, expected[i].kind) << i;

        const auto& sent = harness.device().PlayedSounds().at(i);
        EXPECT_EQ(sent.clip, expected[i].clip) << i;
        EXPECT_FLOAT_EQ(sent.volume, expected[i].volume) << i;
        EXPECT_FLOAT_EQ(sent.pitch, expected[i].pitch) << i;
    }
    EXPECT_EQ(harness.device().PlayedSounds().size(), 3u);
}

TEST_F(SoundSourceTest, VolumeStaysBetweenSilentAndFull) {
    source.SetVolume(-1.0f);
    EXPECT_FLOAT_EQ(source.Volume(), 0.0f);
    source.SetVolume(1.5f);
    EXPECT_FLOAT_EQ(source.Volume(), 1.0f);
    ASSERT_TRUE(TypeOf<SoundSource>().FindField("volume")->set(source, Value(3)));
    EXPECT_FLOAT_EQ(source.Volume(), 1.0f);
}

TEST_F(SoundSourceTest, ASourceSwitchedOffOrOnAnInactiveObjectStaysSilent) {
    source.SetClip(music);
    source.Play();
    source.SetEnabled(false);
    EXPECT_FALSE(source.IsPlaying());  // switching off silences it
    source.Play();
    source.PlayOneShot(pop);

    source.SetEnabled(true);
    source.Object().SetActive(false);
    source.Play();
    EXPECT_FALSE(source.IsPlaying());

    EXPECT_EQ(DeviceClips(), (std::vector<std::string>{"music"}));
    EXPECT_EQ(source.Plays().size(), 1u);
    EXPECT_EQ(harness.Warnings().size(), 3u);
    ASSERT_EQ(harness.device().StoppedVoices().size(), 1u) << "switching off ends the device's voice too";
    EXPECT_EQ(harness.device().StoppedVoices()[0].voice, harness.device().PlayedSounds()[0].voice);
}

// What the device is told: the own clip loops as set and is ended by Stop or by playing it again (unless
// it has run out by itself); one-shots never loop and are left to end.
TEST_F(SoundSourceTest, TheOwnClipsVoiceLoopsAsSetAndEndsWithStopOrTheNextPlay) {
    source.SetClip(music);  // 3 s long
    source.SetLoop(true);
    source.Play();
    source.PlayOneShot(pop);
    source.Play();  // starts over: the first voice ends
    source.Stop();
    source.SetLoop(false);
    source.Play();
    harness.RunFor(3.5f);
    source.Play();  // the last voice ran out by itself: nothing to end
    source.Stop();

    const auto& played = harness.device().PlayedSounds();
    ASSERT_EQ(played.size(), 5u);
    EXPECT_TRUE(played[0].loop);
    EXPECT_FALSE(played[1].loop) << "a one-shot";
    EXPECT_TRUE(played[2].loop);
    EXPECT_FALSE(played[3].loop);
    std::vector<VoiceId> stopped;
    for (const auto& voice : harness.device().StoppedVoices()) {
        stopped.push_back(voice.voice);
        EXPECT_EQ(voice.fadeOutSeconds, 0.0f);
    }
    EXPECT_EQ(stopped, (std::vector<VoiceId>{played[0].voice, played[2].voice, played[4].voice}));
}

// A looping clip would otherwise go on for good on a real device once nothing could reach its source.
TEST_F(SoundSourceTest, TheOwnClipEndsWithItsObjectGoingInactiveOrBeingDestroyed) {
    for (const bool destroy : {false, true}) {
        SCOPED_TRACE(destroy ? "destroyed" : "deactivated");
        SoundSource& speaker = harness.Object("loop speaker").AddComponent<SoundSource>();
        harness.Frames(1);
        speaker.SetClip(music);
        speaker.SetLoop(true);
        speaker.Play();
        speaker.SetLoop(false);  // changed while playing: the voice still loops
        harness.RunFor(4.0f);    // past the clip's length
        const size_t stoppedBefore = harness.device().StoppedVoices().size();
        if (destroy) {
            harness.runtime().Destroy(speaker.Object());
            harness.Frames(1);
        } else {
            speaker.Object().SetActive(false);
            EXPECT_FALSE(speaker.IsPlaying());
        }
        ASSERT_EQ(harness.device().StoppedVoices().size(), stoppedBefore + 1);
        EXPECT_EQ(harness.device().StoppedVoices().back().voice,
                  harness.device().PlayedSounds().back().voice);
    }
}

// A scene calls this just before it loads the next one (a cheer on winning): the sound must not end with
// the scene's objects, and it never loops, whatever the source's loop says.
TEST_F(SoundSourceTest, TheOwnClipPlayedAsAOneShotOutlivesItsObject) {
    const OperationInfo* once = TypeOf<SoundSource>().FindOperation("PlayOneShot");
    ASSERT_NE(once, nullptr);
    EXPECT_EQ(once->argument, ValueKind::None);
    once->call(source, Value());  // no clip yet: nothing
    source.SetClip(pop);
    source.SetVolume(0.8f);
    source.SetLoop(true);
    once->call(source, Value());
    EXPECT_FALSE(source.IsPlaying());
    harness.runtime().Destroy(source.Object());
    harness.Frames(1);

    ASSERT_EQ(harness.device().PlayedSounds().size(), 1u);
    const auto& sent = harness.device().PlayedSounds()[0];
    EXPECT_EQ(sent.clip, "pop");
    EXPECT_FLOAT_EQ(sent.volume, 0.8f);
    EXPECT_FALSE(sent.loop);
    EXPECT_TRUE(harness.device().StoppedVoices().empty());
}

TEST_F(SoundSourceTest, ThePlayingOwnClipFollowsTheVolume) {
    source.SetClip(music);
    source.SetVolume(0.2f);  // nothing plays: nothing to tell
    source.Play();
    source.SetVolume(0.7f);
    source.PlayOneShot(pop);  // one-shots keep the volume they started with
    source.Stop();
    source.SetVolume(0.4f);
    ASSERT_EQ(harness.device().VolumeChanges().size(), 1u);
    EXPECT_EQ(harness.device().VolumeChanges()[0].voice, harness.device().PlayedSounds()[0].voice);
    EXPECT_FLOAT_EQ(harness.device().VolumeChanges()[0].volume, 0.7f);
}

// A button pressed all afternoon must not grow the source's record without end.
TEST_F(SoundSourceTest, ALongRunKeepsTheRecentPlaysOnly) {
    const size_t played = 5 * kKeptRecords;
    for (size_t index = 0; index < played; ++index) {
        source.SetPitch(static_cast<float>(index));
        source.PlayOneShot(pop);
    }
    ASSERT_GE(source.Plays().size(), kKeptRecords);
    EXPECT_LE(source.Plays().size(), 2 * kKeptRecords);
    EXPECT_EQ(source.Plays().back().pitch, static_cast<float>(played - 1));
    EXPECT_EQ(source.Plays().front().pitch, static_cast<float>(played - source.Plays().size()));
}

}  // namespace
}  // namespace platform
