#pragma once

#include <string>
#include <vector>

#include "platform/objects/component.h"
#include "platform/runtime/assets.h"
#include "platform/runtime/devices.h"

namespace platform {

enum class SoundPlayKind { Clip, OneShot };

// One sound handed to the audio device, as the source recorded it.
struct SoundPlay {
    std::string clip;
    float volume = 1.0f;
    float pitch = 1.0f;
    SoundPlayKind kind = SoundPlayKind::Clip;
};

// A sound source on an object: its own clip, played and stopped, and one-shots played over it. Like a
// real speaker it is silent while its object is inactive or it is switched off: a play then only warns.
class SoundSource final : public Component {
    PIMO_COMPONENT(SoundSource)
    static void Declare(Declaration<SoundSource>& declaration) {
        declaration.Field("clip", &SoundSource::clip_)
            .Means("the source's own clip, which Play plays; none plays nothing");
        declaration.Field("volume", &SoundSource::volume_)
            .Range(0.0f, 1.0f)
            .Means("loudness, 0 (silent) to 1 (as recorded)");
        declaration.Field("pitch", &SoundSource::pitch_)
            .Means("playback speed, 1 as recorded; it also shifts the tone");
        declaration.Field("loop", &SoundSource::loop_).Means("start the clip over when it ends");
        declaration.Operation<&SoundSource::Play>("Play").Means(
            "play the own clip from its start, ending what it played before");
        declaration.Operation<&SoundSource::PlayOwnClipOnce>("PlayOneShot")
            .Means(
                "play the own clip once over whatever plays; it plays to its end, even when its object goes "
                "away or another scene loads");
        declaration.Operation<&SoundSource::Stop>("Stop").Means(
            "stop the own clip; one-off sounds play on to their end");
    }

    // The source's own clip; null plays nothing.
    const SoundClip* Clip() const { return clip_; }
    void SetClip(const SoundClip* clip) { clip_ = clip; }
    // Loudness, 0 (silent) to 1 (as recorded); the own clip, playing, follows it. A value written into the
    // declared field from outside the range is brought within it when read.
    float Volume() const;
    void SetVolume(float volume);
    // Playback speed factor, 1 as recorded; it also shifts the tone.
    float Pitch() const { return pitch_; }
    void SetPitch(float pitch) { pitch_ = pitch; }
    // Whether the own clip starts over when it ends.
    bool Loop() const { return loop_; }
    void SetLoop(bool loop) { loop_ = loop; }

    // Plays the own clip from its start, ending what it played before; it counts as playing until Stop.
    void Play();
    // Plays `clip` once over whatever plays, at Volume() * volumeScale (within 0..1); a null clip does
    // nothing. One-shots leave IsPlaying alone.
    void PlayOneShot(const SoundClip* clip, float volumeScale = 1.0f);
    // The own clip as a one-shot: a sound that must outlive its scene, such as a cheer just before the
    // scene changes, since the own clip ends with its object.
    void PlayOwnClipOnce() { PlayOneShot(clip_); }
    // Ends the own clip; one-shots play on to their end.
    void Stop();
    bool IsPlaying() const { return playing_; }

    // The sounds handed on, oldest first: all of them, or at least the last kKeptRecords.
    const std::vector<SoundPlay>& Plays() const { return plays_; }

protected:
    void OnEnabledChanged() override;
    void OnObjectActiveChanged() override;

private:
    // False, with a warning, when the source is silent.
    bool CanPlay() const;
    VoiceId Emit(const SoundClip& clip, float volume, SoundPlayKind kind);
    void EndOwnVoice();
    bool OwnVoiceHasEnded() const;

    const SoundClip* clip_ = nullptr;
    float volume_ = 1.0f;
    float pitch_ = 1.0f;
    bool loop_ = false;
    bool playing_ = false;
    // The device's voice of the own clip, and what it was started with: whether it ends by itself.
    VoiceId ownVoice_ = 0;
    const SoundClip* ownClip_ = nullptr;
    double ownStartedAt_ = 0.0;
    bool ownLoops_ = false;
    float ownPitch_ = 1.0f;
    std::vector<SoundPlay> plays_;
};

}  // namespace platform
