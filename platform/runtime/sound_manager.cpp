/*
 * Tracks which sounds are playing by the clock rather than by asking the audio device, so ids and
 * queries work without a device too. Both play methods describe a sound and a request, and Start
 * gives the two one id. Finished sounds are dropped only when a later call needs the list, so
 * methods that read it call ForgetFinished first. Requests are also logged, in a list that keeps
 * the recent ones.
 */
#include "platform/runtime/sound_manager.h"

#include <algorithm>
#include <cmath>

#include "platform/input/time.h"
#include "platform/objects/recent.h"
#include "platform/runtime/devices.h"

namespace platform {

int32_t SoundManager::PlayMusic(const SoundClip* clip, float volume, Looping looping,
                                AcrossScenes acrossScenes, float fadeInSeconds, float fadeOutSeconds) {
    const bool loop = looping == Looping::Repeat;
    const bool persist = acrossScenes == AcrossScenes::Persist;
    ManagedSound sound{.kind = ManagedSoundKind::Music,
                       .volume = volume,
                       .loop = loop,
                       .persist = persist,
                       .fadeInSeconds = fadeInSeconds,
                       .fadeOutSeconds = fadeOutSeconds};
    Request request{.kind = Request::Kind::PlayMusic,
                    .volume = volume,
                    .loop = loop,
                    .persist = persist,
                    .fadeInSeconds = fadeInSeconds,
                    .fadeOutSeconds = fadeOutSeconds};
    return Start(clip, sound, std::move(request));
}

int32_t SoundManager::PlaySound(const SoundClip* clip, float volume) {
    ManagedSound sound{.kind = ManagedSoundKind::Sound, .volume = volume};
    return Start(clip, sound, Request{.kind = Request::Kind::PlaySound, .volume = volume});
}

int32_t SoundManager::Start(const SoundClip* clip, ManagedSound sound, Request request) {
    ForgetFinished();
    if (clip == nullptr) {
        // A null clip still leaves a record of the request, but uses up no id.
        Record(std::move(request));
        return 0;
    }
    request.clip = clip->name;
    request.id = nextId_++;
    sound.id = request.id;
    sound.clip = clip;
    sound.startedAt = time_.UnscaledElapsed();
    if (audio_ != nullptr) {
        // Only the device gets the clamped volume: a sound asked for at 1.5 plays at 1, while its
        // entry and its record keep 1.5.
        sound.voice = audio_->Play(*clip, VoiceSettings{.volume = std::clamp(sound.volume, 0.0f, 1.0f),
                                                        .loop = sound.loop,
                                                        .fadeInSeconds = sound.fadeInSeconds});
    }
    playing_.push_back(sound);
    Record(std::move(request));
    return sound.id;
}

void SoundManager::Record(Request request) {
    AppendRecent(requests_, std::move(request), kKeptRecords);
}

void SoundManager::ForgetFinished() {
    // Unscaled time, as in startedAt, so the game's time scale does not change when a sound counts
    // as finished.
    const double now = time_.UnscaledElapsed();
    std::erase_if(playing_, [now](const ManagedSound& sound) {
        return sound.clip->HasRunOut(sound.loop, 1.0f, sound.startedAt, now);
    });
}

SoundHandle SoundManager::GetAudio(int32_t id) {
    return IsPlaying(SoundHandle{id}) ? SoundHandle{id} : SoundHandle{};
}

bool SoundManager::IsPlaying(SoundHandle handle) {
    if (!handle.IsSet()) {
        return false;
    }
    ForgetFinished();
    return std::any_of(playing_.begin(), playing_.end(),
                       [&](const ManagedSound& sound) { return sound.id == handle.id; });
}

// The reference is to the live list, which later plays, stops and queries change.
const std::vector<ManagedSound>& SoundManager::Playing() {
    ForgetFinished();
    return playing_;
}

void SoundManager::EndVoice(const ManagedSound& sound) {
    if (audio_ != nullptr) {
        audio_->Stop(sound.voice, sound.fadeOutSeconds);
    }
}

void SoundManager::Stop(SoundHandle handle) {
    // Recorded before the search, so a stop that matches nothing is in the records too.
    Record(Request{.kind = Request::Kind::Stop, .id = handle.id});
    ForgetFinished();
    std::erase_if(playing_, [&](const ManagedSound& sound) {
        if (!handle.IsSet() || sound.id != handle.id) {
            return false;
        }
        // The entry holds the voice, so the voice is ended before the entry goes. The predicate
        // runs once per sound, so each voice is stopped once.
        EndVoice(sound);
        return true;
    });
}

void SoundManager::StopAll() {
    Record(Request{.kind = Request::Kind::StopAll});
    ForgetFinished();
    for (const ManagedSound& sound : playing_) {
        EndVoice(sound);
    }
    playing_.clear();
}

// Runs before the old scene is destroyed and the new one is built, so sounds the new scene starts
// are not cut. Unlike StopAll, it adds no record.
void SoundManager::OnSceneLoad() {
    ForgetFinished();
    std::erase_if(playing_, [&](const ManagedSound& sound) {
        if (sound.persist) {
            return false;
        }
        EndVoice(sound);
        return true;
    });
}

void SoundManager::SetMasterVolume(float volume) {
    // NaN is tested first because clamp would let it through, and it would then never equal the
    // stored volume. So 1.7 gives 1, -0.2 gives 0 and NaN gives 1.
    const float clean = std::isnan(volume) ? 1.0f : std::clamp(volume, 0.0f, 1.0f);
    if (clean == masterVolume_) {
        return;
    }
    masterVolume_ = clean;
    if (audio_ != nullptr) {
        audio_->SetMasterVolume(clean);
    }
}

}  // namespace platform
