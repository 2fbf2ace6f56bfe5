// Voices on mixer channels, their gains and the post-mix limiter; clip loading through the session.
// Nothing here waits on a fade or opens a window.
#include "platform/devices/sdl_audio/sdl_audio_device.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/files/game_folder.h"
#include "platform/runtime/assets.h"

namespace platform {

namespace {

// A request to play becomes samples, then an idle mixer channel, then a voice number by which the
// later calls find that channel again. Volumes skip the mixer's own channel volume: the game's
// side stores them in atomics, ApplyGain reads them on the mixer's thread, and FinishMix then
// limits the sum and counts the frames. The mixer plays straight from the stored samples, so
// channels are halted before samples are replaced or freed. At start-up the device is opened and
// then given its clips; with no output the clips are only decoded for their lengths.
constexpr int kFirstChannels = 16;
// Samples made for pitches other than 1, over all clips; past this a new pitch plays at the nearest one
// made already, so that a scene sweeping the pitch cannot fill the memory.
constexpr size_t kMaxPitchedBytes = 64u << 20;
// Pitches this close share their samples.
constexpr float kPitchStep = 0.001f;
// The low bound limits how far one clip can grow: at 1/16 its resampled copy holds about sixteen
// times the frames.
constexpr float kMinPitch = 1.0f / 16.0f;
constexpr float kMaxPitch = 16.0f;
// Fades longer than an hour are taken as an hour (the mixer counts milliseconds in an int).
constexpr float kMaxFadeSeconds = 3600.0f;

// A volume can only lower the level: 1.5 gives 1 and -0.2 gives 0. ApplyGain relies on this to
// stay within 16 bits.
float ClampVolume(float volume) {
    return volume > 0.0f ? std::min(volume, 1.0f) : 0.0f;  // NaN too is silent
}

float CleanPitch(float pitch) {
    if (!(pitch > 0.0f) || !std::isfinite(pitch)) {
        return 1.0f;
    }
    return std::round(std::clamp(pitch, kMinPitch, kMaxPitch) / kPitchStep) * kPitchStep;
}

// A result of 0 means no fade: that covers zero, negative and NaN, and also anything that rounds
// to nothing, such as 0.0004 s. 0.25 s gives 250.
int FadeMilliseconds(float seconds) {
    return seconds > 0.0f ? static_cast<int>(std::lround(std::min(seconds, kMaxFadeSeconds) * 1000.0f)) : 0;
}

using KeepSamples = std::function<void(const GameSoundClip&, std::unique_ptr<ClipSamples>)>;

// Decodes every clip that names a file and sets its length; `keep` gets the samples of each one decoded.
std::vector<Problem> DecodeClipFiles(std::vector<GameSoundClip>& clips, const MixerSession& session,
                                     const KeepSamples& keep) {
    std::vector<Problem> problems;
    for (GameSoundClip& clip : clips) {
        if (clip.path.empty()) {
            continue;
        }
        // Read once, beneath the game's folder, and decoded from the bytes read.
        std::string bytes;
        std::string error;
        const ReadOutcome read = ReadFileOf(clip.folder.get(), clip.path, kMaxClipFileBytes, bytes, error);
        if (read != ReadOutcome::Read) {
            error = read == ReadOutcome::Missing ? "the file is missing" : "the file " + error;
        }
        std::unique_ptr<ClipSamples> samples =
            read == ReadOutcome::Read
                ? session.DecodeBytes(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), error)
                : nullptr;
        // Null stands for a failed read as well as a failed decode, with the reason in `error`
        // either way. The clip keeps the length it came with and the loop goes on, so one bad file
        // costs one sound.
        if (samples == nullptr) {
            problems.push_back(
                {clip.file, 0, 0, {}, "sound clip " + Quoted(clip.id) + ": " + error + "; it plays silent"});
            continue;
        }
        clip.lengthSeconds = static_cast<float>(samples->Seconds());
        keep(clip, std::move(samples));
    }
    return problems;
}

}  // namespace

std::unique_ptr<SdlAudioDevice> SdlAudioDevice::Open(AudioOutput output, Warn warn) {
    std::string error;
    std::unique_ptr<MixerSession> session = MixerSession::Open(output, error);
    if (session == nullptr) {
        warn("no sound output (" + error + "); the game plays silent");
        return nullptr;
    }
    return std::unique_ptr<SdlAudioDevice>(new SdlAudioDevice(std::move(session), std::move(warn)));
}

SdlAudioDevice::SdlAudioDevice(std::unique_ptr<MixerSession> session, Warn warn)
    : warn_(std::move(warn)), session_(std::move(session)) {
    // The mixer answers with the number of channels it really has, and the loops over channels
    // trust that number.
    allocatedChannels_ = Mix_AllocateChannels(kFirstChannels);
    Mix_SetPostMix(&SdlAudioDevice::FinishMix, this);
}

SdlAudioDevice::~SdlAudioDevice() {
    // The callback goes first, as it uses this object from the mixer's thread. The session is
    // closed here by hand so that the mixer has ended before the samples and gains it reads are
    // destroyed.
    Mix_SetPostMix(nullptr, nullptr);
    Mix_HaltChannel(-1);
    session_.reset();
}

std::vector<Problem> SdlAudioDevice::LoadClips(std::vector<GameSoundClip>& clips) {
    // Samples about to be replaced may be in the mixer's hands.
    Mix_HaltChannel(-1);
    return DecodeClipFiles(clips, *session_,
                           [&](const GameSoundClip& clip, std::unique_ptr<ClipSamples> samples) {
                               // The entry itself stays: assets already resolved to it keep pointing at it.
                               std::unique_ptr<Clip>& entry = clipsByName_[clip.id];
                               if (entry == nullptr) {
                                   entry = std::make_unique<Clip>();
                                   entry->name = clip.id;
                               }
                               // The pitched copies were made from the old samples, so they go
                               // too. Their bytes are given back first, or the total would count
                               // memory no longer held and reach its cap too early.
                               for (const auto& made : entry->pitched) {
                                   pitchedBytes_ -= made.second->Interleaved().size() * sizeof(MixSample);
                               }
                               entry->pitched.clear();
                               entry->samples = std::move(samples);
                           });
}

// Looks up by the asset's address first and by name only the first time, so an address must go on
// meaning the same clip. A name not loaded gets an entry without samples, which a later LoadClips
// can fill.
SdlAudioDevice::Clip& SdlAudioDevice::ClipFor(const SoundClip& clip) {
    if (auto found = clips_.find(&clip); found != clips_.end()) {
        return *found->second;
    }
    std::unique_ptr<Clip>& entry = clipsByName_[clip.name];
    if (entry == nullptr) {
        entry = std::make_unique<Clip>();
        entry->name = clip.name;
    }
    clips_.emplace(&clip, entry.get());
    return *entry;
}

// Gives null when the clip has no samples. An exact pitch wins; otherwise the nearest is kept in
// case the memory is used up. With copies at 1.5 and 2, a pitch of 1.8 would fall back to 2.
ClipSamples* SdlAudioDevice::SamplesFor(Clip& clip, float pitch) {
    if (clip.samples == nullptr || pitch == 1.0f) {
        return clip.samples.get();
    }
    ClipSamples* nearest = clip.samples.get();
    float nearestDistance = std::abs(pitch - 1.0f);
    for (auto& [madeFor, samples] : clip.pitched) {
        if (madeFor == pitch) {
            return samples.get();
        }
        if (std::abs(pitch - madeFor) < nearestDistance) {
            nearest = samples.get();
            nearestDistance = std::abs(pitch - madeFor);
        }
    }
    if (pitchedBytes_ >= kMaxPitchedBytes) {
        return nearest;
    }
    std::unique_ptr<ClipSamples> made = Resample(*clip.samples, pitch);
    pitchedBytes_ += made->Interleaved().size() * sizeof(MixSample);
    // Adding to the list moves at most the owning pointers, so a chunk the mixer is already
    // playing stays where it is.
    return clip.pitched.emplace_back(pitch, std::move(made)).second.get();
}

int SdlAudioDevice::FreeChannel() {
    for (int channel = 0; channel < allocatedChannels_; ++channel) {
        // A paused channel still counts as playing, so a pause never gives a voice's channel away.
        if (Mix_Playing(channel) == 0) {
            return channel;
        }
    }
    if (allocatedChannels_ >= kMaxChannels) {
        return -1;
    }
    // Growing keeps the old channels and their voices. From 16 to 32, the first new channel is 16,
    // which is idle.
    const int first = allocatedChannels_;
    allocatedChannels_ = Mix_AllocateChannels(std::min(allocatedChannels_ * 2, kMaxChannels));
    return allocatedChannels_ > first ? first : -1;
}

int SdlAudioDevice::ChannelOf(VoiceId voice) const {
    if (voice == 0) {
        return -1;
    }
    for (int channel = 0; channel < allocatedChannels_; ++channel) {
        // A channel is reused only once its voice has ended, so an old voice never finds the new one.
        if (channels_[channel].voice == voice) {
            // A channel remembers its last voice after that voice has ended, so the number alone
            // does not prove it still plays.
            return Mix_Playing(channel) != 0 ? channel : -1;
        }
    }
    return -1;
}

// Gives 0 when nothing was started. The other voice calls accept 0 and do nothing with it.
VoiceId SdlAudioDevice::Play(const SoundClip& clip, const VoiceSettings& settings) {
    Clip& entry = ClipFor(clip);
    ClipSamples* samples = SamplesFor(entry, CleanPitch(settings.pitch));
    if (samples == nullptr) {
        WarnOnce(entry.warned, "sound clip " + Quoted(clip.name) + " has no sound file; it plays silent");
        return 0;
    }
    const int channel = FreeChannel();
    if (channel < 0) {
        WarnOnce(warnedFull_,
                 "more than " + std::to_string(kMaxChannels) + " sounds at once; the newest are not played");
        return 0;
    }
    Channel& slot = channels_[channel];
    slot.gain.store(ClampVolume(settings.volume), std::memory_order_relaxed);
    // The gain is in place before the first frame is mixed; the channel's own volume is left to fades.
    Mix_UnregisterAllEffects(channel);
    // Just one ApplyGain may sit on a channel: a second would apply the headroom twice, 0.25
    // becoming 0.0625.
    Mix_RegisterEffect(channel, &SdlAudioDevice::ApplyGain, nullptr, this);
    Mix_Volume(channel, MIX_MAX_VOLUME);
    const int loops = settings.loop ? -1 : 0;
    const int fadeIn = FadeMilliseconds(settings.fadeInSeconds);
    const int started = fadeIn > 0 ? Mix_FadeInChannel(channel, samples->Chunk(), loops, fadeIn)
                                   : Mix_PlayChannel(channel, samples->Chunk(), loops);
    if (started < 0) {
        warn_(std::string("sound clip ") + Quoted(clip.name) + " did not play: " + Mix_GetError());
        return 0;
    }
    // Pausing reached only the channels playing at that moment, so a voice started during a pause
    // must be paused by itself.
    if (paused_) {
        Mix_Pause(channel);
    }
    slot.voice = nextVoice_++;
    // When the counter wraps it skips 0, which means no voice.
    if (nextVoice_ == 0) {
        nextVoice_ = 1;
    }
    return slot.voice;
}

void SdlAudioDevice::Stop(VoiceId voice, float fadeOutSeconds) {
    const int channel = ChannelOf(voice);
    if (channel < 0) {
        return;
    }
    const int fadeOut = FadeMilliseconds(fadeOutSeconds);
    // A paused channel is not mixed, so a fade could not finish and the voice would hold its
    // channel until Resume. It is cut at once instead.
    if (fadeOut > 0 && !paused_) {
        Mix_FadeOutChannel(channel, fadeOut);
    } else {
        Mix_HaltChannel(channel);
    }
}

void SdlAudioDevice::SetVolume(VoiceId voice, float volume) {
    const int channel = ChannelOf(voice);
    if (channel >= 0) {
        channels_[channel].gain.store(ClampVolume(volume), std::memory_order_relaxed);
    }
}

bool SdlAudioDevice::IsPlaying(VoiceId voice) const {
    return ChannelOf(voice) >= 0;
}

void SdlAudioDevice::SetMasterVolume(float volume) {
    masterVolume_ = ClampVolume(volume);
    master_.store(muted_ ? 0.0f : masterVolume_, std::memory_order_relaxed);
}

// The master volume is kept apart from the muting, so a volume set while muted is heard once the
// sound is back.
void SdlAudioDevice::SetMuted(bool muted) {
    muted_ = muted;
    master_.store(muted_ ? 0.0f : masterVolume_, std::memory_order_relaxed);
}

// A flag, not a count: losing the focus and being minimised may both pause, and a single Resume
// ends it.
void SdlAudioDevice::Pause() {
    if (!paused_) {
        paused_ = true;
        Mix_Pause(-1);
    }
}

void SdlAudioDevice::Resume() {
    if (paused_) {
        paused_ = false;
        Mix_Resume(-1);
    }
}

double SdlAudioDevice::OutputSeconds() const {
    return static_cast<double>(outputFrames_.load(std::memory_order_acquire)) / kMixRate;
}

// `seconds` is a point on the output's running total, not a duration: with 7 s already put out,
// waiting for 5 returns at once. If the total stands still for over a second the wait gives up, so
// a stalled output cannot hang the caller.
void SdlAudioDevice::WaitForOutput(double seconds) const {
    double last = OutputSeconds();
    Uint64 lastMoved = SDL_GetTicks64();
    for (double now = last; now < seconds; now = OutputSeconds()) {
        if (now != last) {
            last = now;
            lastMoved = SDL_GetTicks64();
        } else if (SDL_GetTicks64() - lastMoved > 1000) {
            return;
        }
        SDL_Delay(1);
    }
}

// The caller's flag sets the scope: one warning for each clip entry without samples, one for the
// whole device when channels run out.
void SdlAudioDevice::WarnOnce(bool& warned, std::string_view message) {
    if (!warned) {
        warned = true;
        warn_(message);
    }
}

// On the mixer's thread: the voice's volume, the master volume and the mix's headroom, on a copy of the
// voice's samples.
void SdlAudioDevice::ApplyGain(int channel, void* stream, int bytes, void* device) {
    const auto& self = *static_cast<const SdlAudioDevice*>(device);
    // With both volumes at most 1 the product is at most 0.25. A full-scale 32767 becomes 8191,
    // and four such voices add up to 32764, which still fits 16 bits.
    const float gain = self.channels_[channel].gain.load(std::memory_order_relaxed) *
                       self.master_.load(std::memory_order_relaxed) * MixLimiter::kVoiceHeadroom;
    auto* samples = static_cast<MixSample*>(stream);
    const size_t count = static_cast<size_t>(bytes) / sizeof(MixSample);
    for (size_t index = 0; index < count; ++index) {
        samples[index] = static_cast<MixSample>(static_cast<float>(samples[index]) * gain);
    }
}

// On the mixer's thread, after each mix: the level given back under the ceiling, and what has been handed
// to the output counted.
void SdlAudioDevice::FinishMix(void* device, Uint8* stream, int bytes) {
    auto& self = *static_cast<SdlAudioDevice*>(device);
    // A frame is two 16-bit samples, 4 bytes, so a buffer of 4096 bytes is 1024 frames.
    self.limiter_.Process(reinterpret_cast<MixSample*>(stream),
                          static_cast<size_t>(bytes) / (kMixChannels * sizeof(MixSample)));
    self.outputFrames_.fetch_add(static_cast<uint64_t>(bytes) / (kMixChannels * sizeof(MixSample)),
                                 std::memory_order_release);
}

std::vector<Problem> MeasureClipFiles(std::vector<GameSoundClip>& clips) {
    const bool anyFile =
        std::any_of(clips.begin(), clips.end(), [](const GameSoundClip& clip) { return !clip.path.empty(); });
    if (!anyFile) {
        return {};
    }
    std::string error;
    // This takes the program's one mixer session until it returns, so it fails while an audio
    // device is open.
    std::unique_ptr<MixerSession> session = MixerSession::Open(AudioOutput::Silent, error);
    if (session == nullptr) {
        return {{"", 0, 0, {}, "the sound files cannot be decoded: " + error}};
    }
    return DecodeClipFiles(clips, *session, [](const GameSoundClip&, std::unique_ptr<ClipSamples>) {});
}

std::unique_ptr<SdlAudioDevice> MakeGameAudio(std::vector<GameSoundClip>& clips,
                                              const SdlAudioDevice::Warn& warn) {
    std::unique_ptr<SdlAudioDevice> device = SdlAudioDevice::Open(AudioOutput::Speakers, warn);
    // Lengths are filled in either way, so a game without sound output still knows how long its
    // clips last. The device returned may be null.
    const std::vector<Problem> problems = device ? device->LoadClips(clips) : MeasureClipFiles(clips);
    for (const Problem& problem : problems) {
        warn(FormatProblem(problem));
    }
    return device;
}

}  // namespace platform
