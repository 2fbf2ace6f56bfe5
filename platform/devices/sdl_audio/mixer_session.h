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
class MixerSession {
public:
    // Null, with the reason in `error`, when the output cannot be opened or a session is open already.
    static std::unique_ptr<MixerSession> Open(AudioOutput output, std::string& error);
    ~MixerSession();
    MixerSession(const MixerSession&) = delete;
    MixerSession& operator=(const MixerSession&) = delete;

    // A WAV or OGG file converted to the mixer's format; null, with the reason, when it is missing, too
    // big, or cannot be decoded.
    std::unique_ptr<ClipSamples> Decode(const std::filesystem::path& file, std::string& error) const;
    // The same from a file's bytes in memory.
    std::unique_ptr<ClipSamples> DecodeBytes(const uint8_t* bytes, size_t size, std::string& error) const;

private:
    MixerSession() = default;
};

}  // namespace platform
