#include "platform/media/sound_source.h"

#include <algorithm>

#include "platform/game_object.h"
#include "platform/recent.h"
#include "platform/runtime.h"
#include "platform/text_format.h"

namespace platform {

float SoundSource::Volume() const {
    return std::clamp(volume_, 0.0f, 1.0f);
}

void SoundSource::SetVolume(float volume) {
    volume_ = std::clamp(volume, 0.0f, 1.0f);
}

void SoundSource::Play() {
    if (clip_ == nullptr || !CanPlay()) {
        return;
    }
    Emit(*clip_, Volume(), SoundPlayKind::Clip);
    playing_ = true;
}

void SoundSource::PlayOneShot(const SoundClip* clip, float volumeScale) {
    if (clip == nullptr || !CanPlay()) {
        return;
    }
    Emit(*clip, std::clamp(Volume() * volumeScale, 0.0f, 1.0f), SoundPlayKind::OneShot);
}

void SoundSource::OnEnabledChanged() {
    // Switching a source off silences it; switching it back on does not resume.
    if (!Enabled()) {
        playing_ = false;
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

void SoundSource::Emit(const SoundClip& clip, float volume, SoundPlayKind kind) {
    KeepRecent(plays_, kKeptRecords);
    plays_.push_back({clip.name, volume, pitch_, kind});
    if (AudioDevice* audio = GetRuntime().GetDevices().audio) {
        audio->Play(clip, volume, pitch_);
    }
}

}  // namespace platform
