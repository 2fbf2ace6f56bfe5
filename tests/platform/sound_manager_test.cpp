/*
 * Drives the sound manager and compares up to three views of each call: the id it returns, the
 * entry it adds to Requests, and what the test device was told to play or stop. The fixture gives
 * every test a new harness, so ids begin at 1, and the voices in the expected stop lists carry the
 * same numbers as the sounds they belong to. Sounds end in four ways here: by handle, by StopAll,
 * by a scene load, or by running out as frames pass. Only the first three reach the device as a
 * stop.
 */
#include "platform/runtime/sound_manager.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "tests/support/scene_harness.h"

namespace platform {
namespace {

using Kind = SoundManager::Request::Kind;

class SoundManagerTest : public ::testing::Test {
protected:
    // The voices the device was told to end, in order, with their fade-out seconds.
    std::vector<std::pair<VoiceId, float>> Stopped() {
        std::vector<std::pair<VoiceId, float>> stopped;
        // Keeping the full history, not just the latest stop, makes a repeated or unexpected stop
        // fail the list comparison.
        for (const auto& voice : harness.device().StoppedVoices()) {
            stopped.emplace_back(voice.voice, voice.fadeOutSeconds);
        }
        return stopped;
    }

    // Each frame advances half a second, which the run-out test counts on. The harness must stay
    // declared above the two references, because they are bound from its runtime during
    // construction.
    testing::SceneHarness harness{0.5f};
    SoundManager& sounds = harness.runtime().GetSoundManager();
    Assets& assets = harness.runtime().GetAssets();
};

TEST_F(SoundManagerTest, PlaysThroughTheDeviceUnderFreshIdentifiersAndRecordsEachRequest) {
    const SoundClip* theme = assets.AddSoundClip("Theme");
    const SoundClip* pop = assets.AddSoundClip("Pop");
    const int32_t music = sounds.PlayMusic(theme, 0.6f, Looping::Repeat, AcrossScenes::Persist);
    const int32_t intro = sounds.PlayMusic(theme, 1.5f, Looping::Once, AcrossScenes::Stop, 3.0f, 0.5f);
    const int32_t sound = sounds.PlaySound(pop, 0.2f);
    // Music and short sounds draw on one counter, so ids follow the order of the calls whatever
    // their kind.
    EXPECT_EQ(music, 1);
    EXPECT_EQ(intro, 2);
    EXPECT_EQ(sound, 3);

    ASSERT_EQ(harness.device().PlayedSounds().size(), 3u);
    EXPECT_EQ(harness.device().PlayedSounds()[1].clip, "Theme");
    EXPECT_FLOAT_EQ(harness.device().PlayedSounds()[1].volume, 1.0f) << "the device gets at most full volume";
    EXPECT_FLOAT_EQ(harness.device().PlayedSounds()[2].volume, 0.2f);
    // The device hears of looping and fade-ins, so a real one can play the music as asked.
    EXPECT_TRUE(harness.device().PlayedSounds()[0].loop);
    // The first call gave no fade times, so the default applies; the second passed 3.0 in and 0.5
    // out.
    EXPECT_FLOAT_EQ(harness.device().PlayedSounds()[0].fadeInSeconds, SoundManager::kDefaultFadeSeconds);
    EXPECT_FALSE(harness.device().PlayedSounds()[1].loop);
    EXPECT_FLOAT_EQ(harness.device().PlayedSounds()[1].fadeInSeconds, 3.0f);
    EXPECT_FLOAT_EQ(harness.device().PlayedSounds()[2].fadeInSeconds, 0.0f);

    const auto& requests = sounds.Requests();
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[0].kind, Kind::PlayMusic);
    EXPECT_FLOAT_EQ(requests[0].fadeInSeconds, SoundManager::kDefaultFadeSeconds);
    EXPECT_FLOAT_EQ(requests[0].fadeOutSeconds, SoundManager::kDefaultFadeSeconds);
    EXPECT_TRUE(requests[0].loop);
    EXPECT_TRUE(requests[0].persist);
    // The 1.5 asked for is limited to 1.0 only on its way to the device; the request log keeps the
    // caller's number.
    EXPECT_FLOAT_EQ(requests[1].volume, 1.5f) << "recorded as asked";
    EXPECT_FLOAT_EQ(requests[1].fadeInSeconds, 3.0f);
    EXPECT_FLOAT_EQ(requests[1].fadeOutSeconds, 0.5f);
    EXPECT_EQ(requests[2].kind, Kind::PlaySound);
    EXPECT_EQ(requests[2].clip, "Pop");
    EXPECT_EQ(requests[2].id, 3);
}

TEST_F(SoundManagerTest, HandlesStopOneSoundAndStopAllEndsEverything) {
    const SoundClip* clip = assets.AddSoundClip("Loop");
    const SoundHandle first =
        sounds.GetAudio(sounds.PlayMusic(clip, 1.0f, Looping::Repeat, AcrossScenes::Persist, 1.0f, 0.25f));
    const SoundHandle second = sounds.GetAudio(sounds.PlaySound(clip, 1.0f));
    ASSERT_TRUE(first.IsSet());
    // 99 was never handed out, and 0 is what a play call returns when nothing started, so neither
    // may yield a usable handle.
    EXPECT_FALSE(sounds.GetAudio(99).IsSet());
    EXPECT_FALSE(sounds.GetAudio(0).IsSet());

    sounds.Stop(first);
    EXPECT_FALSE(sounds.IsPlaying(first));
    EXPECT_TRUE(sounds.IsPlaying(second));
    EXPECT_FALSE(sounds.GetAudio(first.id).IsSet()) << "an ended sound has no handle any more";
    // Stopping through a stale handle must do nothing: no other sound ends and the device gets no
    // second stop for voice 1.
    sounds.Stop(first);
    EXPECT_TRUE(sounds.IsPlaying(second));
    EXPECT_EQ(Stopped(), (std::vector<std::pair<VoiceId, float>>{{1, 0.25f}})) << "its voice ends, once";

    const SoundHandle third =
        sounds.GetAudio(sounds.PlayMusic(clip, 1.0f, Looping::Repeat, AcrossScenes::Stop));
    sounds.StopAll();
    EXPECT_TRUE(sounds.Playing().empty());
    EXPECT_FALSE(sounds.IsPlaying(third));
    EXPECT_EQ(sounds.Requests().back().kind, Kind::StopAll);
    // Voice 1 is not stopped again. The short sound ends at once with 0.0, while the music fades
    // over 1.0, the default it got by naming no fade-out.
    EXPECT_EQ(Stopped(), (std::vector<std::pair<VoiceId, float>>{{1, 0.25f}, {2, 0.0f}, {3, 1.0f}}));
}

TEST_F(SoundManagerTest, ASceneLoadEndsWhatDoesNotPersistAndANullClipPlaysNothing) {
    harness.runtime().AddScene("Menu", {});
    const SoundClip* clip = assets.AddSoundClip("Theme");
    const SoundHandle kept =
        sounds.GetAudio(sounds.PlayMusic(clip, 1.0f, Looping::Repeat, AcrossScenes::Persist));
    const SoundHandle dropped =
        sounds.GetAudio(sounds.PlayMusic(clip, 1.0f, Looping::Repeat, AcrossScenes::Stop));
    const SoundHandle effect = sounds.GetAudio(sounds.PlaySound(clip, 1.0f));
    harness.LoadSceneNow("Menu");
    EXPECT_TRUE(sounds.IsPlaying(kept));
    EXPECT_FALSE(sounds.IsPlaying(dropped));
    EXPECT_FALSE(sounds.IsPlaying(effect));
    // Voice 1 persists and is absent. The dropped music still gets its fade-out of 1.0 across the
    // load, and the effect, which has no persist option, is cut with 0.0.
    EXPECT_EQ(Stopped(), (std::vector<std::pair<VoiceId, float>>{{2, 1.0f}, {3, 0.0f}}));

    EXPECT_EQ(sounds.PlayMusic(nullptr, 1.0f, Looping::Repeat, AcrossScenes::Persist), 0);
    EXPECT_EQ(sounds.PlaySound(nullptr, 1.0f), 0);
    // The count stays at the three real plays, yet the null calls are still logged as requests
    // with an empty clip name.
    EXPECT_EQ(harness.device().PlayedSounds().size(), 3u);
    EXPECT_EQ(sounds.Requests().back().kind, Kind::PlaySound);
    EXPECT_EQ(sounds.Requests().back().clip, "");
}

TEST_F(SoundManagerTest, AOneShotEndsWhenItsClipHasRunOutALoopDoesNot) {
    const SoundClip* chime = assets.AddSoundClip("Chime", 1.0f);
    const SoundHandle once = sounds.GetAudio(sounds.PlaySound(chime, 1.0f));
    const SoundHandle looping =
        sounds.GetAudio(sounds.PlayMusic(chime, 1.0f, Looping::Repeat, AcrossScenes::Stop));
    // One frame is 0.5 s of the 1.0 s clip, so it still plays; the second frame reaches 1.0 s and
    // ends it.
    harness.Frames(1);
    EXPECT_TRUE(sounds.IsPlaying(once));
    harness.Frames(1);
    EXPECT_FALSE(sounds.IsPlaying(once));
    EXPECT_TRUE(sounds.IsPlaying(looping));
    sounds.StopAll();
    // Only looping voice 2 is left for StopAll. Voice 1 left the playing set when its clip ran
    // out, without a stop being sent.
    EXPECT_EQ(Stopped(), (std::vector<std::pair<VoiceId, float>>{{2, 1.0f}}))
        << "the run-out one ended itself";
}

}  // namespace
}  // namespace platform
