// Desktop audio device: the game's voices on SDL_mixer channels, with loops, fades, volume, pitch and a
// limiter. It reads clip files only when told to load them, and knows nothing of windows.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/devices/sdl_audio/clip_samples.h"
#include "platform/devices/sdl_audio/mix_limiter.h"
#include "platform/devices/sdl_audio/mixer_session.h"
#include "platform/files/game_sound_clip.h"
#include "platform/files/problem.h"
#include "platform/runtime/devices.h"

namespace platform {

// Plays the game's clips on the sound output through SDL_mixer: each voice on a mixer channel of its own,
// with its loop, fades, volume and pitch. Fades run on the mixer's clock, in its own thread; nothing here
// waits for one. Voices are mixed with headroom and the sum goes through a limiter (MixLimiter), so the
// output never clips however many loud voices play at once.
class SdlAudioDevice final : public AudioDevice {
public:
    using Warn = std::function<void(std::string_view)>;

    // Null, after one warning, when the output cannot be opened (no sound card).
    static std::unique_ptr<SdlAudioDevice> Open(AudioOutput output, Warn warn);
    ~SdlAudioDevice() override;
    SdlAudioDevice(const SdlAudioDevice&) = delete;
    SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

    // Decodes each clip's file and sets the clip's length from its samples. A file that is missing or
    // cannot be decoded is a problem, and its clip plays silent. Whatever plays is stopped first.
    std::vector<Problem> LoadClips(std::vector<GameSoundClip>& clips);

    // AudioDevice. Volumes outside 0..1 (NaN included) are brought within; a pitch that is not above 0
    // plays as 1.
    VoiceId Play(const SoundClip& clip, const VoiceSettings& settings) override;
    void Stop(VoiceId voice, float fadeOutSeconds) override;
    void SetVolume(VoiceId voice, float volume) override;

    // Until it is stopped or has ended by itself.
    bool IsPlaying(VoiceId voice) const;

    // Everything heard is scaled by the master volume (0 to 1, 1 at first); muting silences it all and
    // unmuting brings the master volume back.
    void SetMasterVolume(float volume) override;
    void SetMuted(bool muted);
    // Holds every voice where it is (the window lost the focus or was minimised), and lets them go on.
    // Voices started while paused wait too; one stopped while paused ends at once, without its fade. Fades
    // run on real time, so one under way when paused may have ended by the resume.
    void Pause();
    void Resume();
    bool Paused() const { return paused_; }

    // Seconds of sound the mixer has produced since the device opened: the clock a run with sound keeps
    // pace with.
    double OutputSeconds() const;
    // Returns once OutputSeconds() reaches `seconds`, or when the output has stalled for a second.
    void WaitForOutput(double seconds) const;

private:
    // A clip's own samples and those made for other pitches, each made once.
    struct Clip {
        std::string name;
        std::unique_ptr<ClipSamples> samples;  // null: the clip plays silent
        std::vector<std::pair<float, std::unique_ptr<ClipSamples>>> pitched;
        bool warned = false;
    };
    // One mixer channel: the voice on it, and the gain its effect applies as the mixer mixes.
    struct Channel {
        VoiceId voice = 0;
        std::atomic<float> gain{0.0f};
    };
    static constexpr int kMaxChannels = 256;

    SdlAudioDevice(std::unique_ptr<MixerSession> session, Warn warn);
    Clip& ClipFor(const SoundClip& clip);
    ClipSamples* SamplesFor(Clip& clip, float pitch);
    int FreeChannel();
    int ChannelOf(VoiceId voice) const;  // -1 when the voice has ended
    void WarnOnce(bool& warned, std::string_view message);

    static void ApplyGain(int channel, void* stream, int bytes, void* device);
    static void FinishMix(void* device, Uint8* stream, int bytes);

    Warn warn_;
    std::unordered_map<std::string, std::unique_ptr<Clip>> clipsByName_;
    std::unordered_map<const SoundClip*, Clip*> clips_;  // each asset resolved once
    size_t pitchedBytes_ = 0;
    std::array<Channel, kMaxChannels> channels_;
    int allocatedChannels_ = 0;
    VoiceId nextVoice_ = 1;
    std::atomic<float> master_{1.0f};
    float masterVolume_ = 1.0f;
    bool muted_ = false;
    bool paused_ = false;
    bool warnedFull_ = false;
    std::atomic<uint64_t> outputFrames_{0};
    MixLimiter limiter_{kMixRate};  // the mixer thread's own
    // Last: the mixer stops before the samples it plays and the channels it reads go.
    std::unique_ptr<MixerSession> session_;
};

// Decodes the clip files on a silent mixer, only to set each clip's length from its samples (a run
// without sound still needs to know when a sound has ended). The problems are those LoadClips reports.
std::vector<Problem> MeasureClipFiles(std::vector<GameSoundClip>& clips);

// The one call that gives a game its sound: opens the sound output and loads the game's clips into it,
// warning of each problem. With no sound output: one warning, the clips' lengths still measured, and
// null, so that the game runs silent.
std::unique_ptr<SdlAudioDevice> MakeGameAudio(std::vector<GameSoundClip>& clips,
                                              const SdlAudioDevice::Warn& warn);

}  // namespace platform
