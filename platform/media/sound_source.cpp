/*
 * Plays a source's own clip and one-shots through the audio device, keeping a voice id for the own
 * clip only. Play records what that voice started with, so SetVolume and Stop can later work out
 * from unscaled time whether it has run out. One-shot ids are dropped, so Stop cannot reach them.
 */
#include "platform/media/sound_source.h"

#include <algorithm>

#include "platform/objects/game_object.h"
#include "platform/objects/recent.h"
#include "platform/runtime/runtime.h"
#include "platform/text/text_format.h"

namespace platform {

float SoundSource::Volume() const {
    return std::clamp(volume_, 0.0f, 1.0f);
}

void SoundSource::SetVolume(float volume) {
    volume_ = std::clamp(volume, 0.0f, 1.0f);
    if (ownVoice_ != 0 && !OwnVoiceHasEnded()) {
        if (AudioDevice* audio = GetRuntime().GetDevices().audio) {
            audio->SetVolume(ownVoice_, volume_);
        }
    }
}

void SoundSource::Play() {
    if (clip_ == nullptr || !CanPlay()) {
        return;
    }
    // The old voice must end before its id is overwritten, or nothing here could stop it.
    EndOwnVoice();
    ownVoice_ = Emit(*clip_, Volume(), SoundPlayKind::Clip);
    ownClip_ = clip_;
    ownStartedAt_ = GetRuntime().GetTime().UnscaledElapsed();
    ownLoops_ = loop_;
    ownPitch_ = pitch_;
    playing_ = true;
}

void SoundSource::Stop() {
    playing_ = false;
    EndOwnVoice();
}

void SoundSource::EndOwnVoice() {
    if (ownVoice_ == 0) {
        return;
    }
    AudioDevice* audio = GetRuntime().GetDevices().audio;
    if (audio != nullptr && !OwnVoiceHasEnded()) {
        audio->Stop(ownVoice_, 0.0f);
    }
    ownVoice_ = 0;
}

// Call only with ownVoice_ set, since ownClip_ is null before the first Play.
bool SoundSource::OwnVoiceHasEnded() const {
    return ownClip_->HasRunOut(ownLoops_, ownPitch_, ownStartedAt_, GetRuntime().GetTime().UnscaledElapsed());
}

void SoundSource::OnObjectActiveChanged() {
    // An inactive or destroyed speaker is silent, like one switched off.
    if (!Object().ActiveInHierarchy()) {
        Stop();
    }
}

void SoundSource::PlayOneShot(const SoundClip* clip, float volumeScale) {
    if (clip == nullptr || !CanPlay()) {
        return;
    }
    // Volume 0.5 with scale 3 gives 1.5, clamped to 1.
    Emit(*clip, std::clamp(Volume() * volumeScale, 0.0f, 1.0f), SoundPlayKind::OneShot);
}

void SoundSource::OnEnabledChanged() {
    // Switching a source off silences it; switching it back on does not resume.
    if (!Enabled()) {
        Stop();
    }
}

bool SoundSource::CanPlay() const {
    if (Object().ActiveInHierarchy() && Enabled()) {
        return true;
    }
    GetRuntime().GetLog().Warning(FormatText(
        "SoundSource on \"{0}\" cannot play: it is switched off or its object is inactive", Object().Name()));
    return false;
}

VoiceId SoundSource::Emit(const SoundClip& clip, float volume, SoundPlayKind kind) {
    // Recorded first, so a play is listed even without an audio device, where 0 comes back as no
    // voice.
    AppendRecent(plays_, {clip.name, volume, pitch_, kind}, kKeptRecords);
    AudioDevice* audio = GetRuntime().GetDevices().audio;
    if (audio == nullptr) {
        return 0;
    }
    // One-shots never loop: no id is kept to stop them.
    const bool loops = kind == SoundPlayKind::Clip && loop_;
    return audio->Play(clip, VoiceSettings{.volume = volume, .pitch = pitch_, .loop = loops});
}

}  // namespace platform
