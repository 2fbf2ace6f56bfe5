// The open sound output: SDL's audio subsystem and the mixer, and decoding bytes into clips. It plays
// no voices (the audio device does) and leaves every other SDL subsystem alone.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/devices/sdl_audio/clip_samples.h"

namespace platform {

enum class AudioOutput {
    Speakers,  // the system's sound output (or the one SDL_AUDIODRIVER names)
    Silent,    // SDL's dummy output, which plays nothing: for decoding without a sound card
};

// SDL's audio and the mixer, opened in the mixer's one format and closed again. The mixer is one per
// program, so one session at a time.
// A clip file bigger than this is a mistake (or hostile), not a sound for a children's game.
inline constexpr size_t kMaxClipFileBytes = size_t{32} << 20;

class MixerSession {
public:
    // Null, with the reason in `error`, when the output cannot be opened or a session is open already.
    static std::unique_ptr<MixerSession> Open(AudioOutput output, std::string& error);
    ~MixerSession();
    MixerSession(const MixerSession&) = delete;
    MixerSession& operator=(const MixerSession&) = delete;

    // A WAV or OGG file's bytes converted to the mixer's format; null, with the reason, when they are too
    // many or cannot be decoded.
    std::unique_ptr<ClipSamples> DecodeBytes(const uint8_t* bytes, size_t size, std::string& error) const;

private:
    MixerSession() = default;
};

}  // namespace platform
