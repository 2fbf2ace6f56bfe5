#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/runtime/assets.h"

namespace platform {

class AudioDevice;
class Time;

// Names one sound the sound manager started; empty (id 0) names none.
struct SoundHandle {
    int32_t id = 0;
    bool IsSet() const { return id != 0; }
    friend bool operator==(const SoundHandle&, const SoundHandle&) = default;
};

enum class ManagedSoundKind { Music, Sound };

// A sound the manager started and has not ended.
struct ManagedSound {
    int32_t id = 0;
    const SoundClip* clip = nullptr;
    ManagedSoundKind kind = ManagedSoundKind::Sound;
    float volume = 1.0f;
    bool loop = false;
    bool persist = false;  // keeps playing when a new scene replaces the current one
    float fadeInSeconds = 0.0f;
    float fadeOutSeconds = 0.0f;
    double startedAt = 0.0;  // real seconds since the run began
    uint32_t voice = 0;      // the audio device's name for it; 0 without a device
};

// Whether music starts again when it ends, and whether it keeps playing when a new scene replaces the
// current one.
enum class Looping { Once, Repeat };
enum class AcrossScenes { Stop, Persist };

// Plays clips as music (volume, looping, kept across scene loads, fade-in and fade-out seconds) or as
// one-shot sounds (volume), each under a fresh identifier, through the audio device. Every request is
// recorded as it was asked, so what the game asked for can be checked.
//
// Music tracks do not replace one another: each plays until stopped. A sound that does not loop counts as
// playing until stopped, or until its clip's length (when known) has passed. How fades are shaped is the
// audio device's; the manager hands on their lengths: the fade-in when a track starts, the fade-out when
// it is stopped or a scene load ends it.
class SoundManager {
public:
    static constexpr float kDefaultFadeSeconds = 1.0f;

    SoundManager(AudioDevice* audio, const Time& time) : audio_(audio), time_(time) {}
    SoundManager(const SoundManager&) = delete;
    SoundManager& operator=(const SoundManager&) = delete;

    // Identifiers start at 1. A null clip plays nothing and gives 0, which names no sound.
    int32_t PlayMusic(const SoundClip* clip, float volume, Looping looping, AcrossScenes acrossScenes,
                      float fadeInSeconds = kDefaultFadeSeconds, float fadeOutSeconds = kDefaultFadeSeconds);
    int32_t PlaySound(const SoundClip* clip, float volume);

    // The handle of the playing sound with that identifier; empty when none plays under it.
    SoundHandle GetAudio(int32_t id);
    // Ends the sound; a handle of a sound that has ended does nothing.
    void Stop(SoundHandle handle);
    void StopAll();

    bool IsPlaying(SoundHandle handle);
    // What plays now, oldest first.
    const std::vector<ManagedSound>& Playing();

    struct Request {
        enum class Kind { PlayMusic, PlaySound, Stop, StopAll };
        Kind kind = Kind::PlayMusic;
        std::string clip{};  // empty for stops and for a null clip
        float volume = 0.0f;
        bool loop = false;
        bool persist = false;
        float fadeInSeconds = 0.0f;
        float fadeOutSeconds = 0.0f;
        int32_t id = 0;  // given out, or stopped
    };
    // What was asked, oldest first: all of it, or at least the last kKeptRecords requests.
    const std::vector<Request>& Requests() const { return requests_; }

    // The runtime calls this when a new scene replaces the current one: what does not persist ends.
    void OnSceneLoad();

    // Scales everything heard, music and sounds, playing or started later: 0 (silent) to 1, where it
    // starts; NaN counts as 1, so that a damaged setting never mutes the game for good.
    void SetMasterVolume(float volume);
    float MasterVolume() const { return masterVolume_; }

private:
    int32_t Start(const SoundClip* clip, ManagedSound sound, Request request);
    void Record(Request request);
    // Tells the device to end the sound's voice, with the sound's own fade-out.
    void EndVoice(const ManagedSound& sound);
    // Drops one-shots whose clip has run out.
    void ForgetFinished();

    AudioDevice* audio_;
    const Time& time_;
    std::vector<ManagedSound> playing_;
    std::vector<Request> requests_;
    int32_t nextId_ = 1;
    float masterVolume_ = 1.0f;  // as the device has it
};

}  // namespace platform
