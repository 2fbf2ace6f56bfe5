// Starts and quits only SDL's audio, opens the mixer, decodes WAV and OGG bytes with size guards.
// Never calls SDL_Quit.
#include "platform/devices/sdl_audio/mixer_session.h"

#include <SDL2/SDL.h>

#include <cstring>

#include "platform/devices/sdl_audio/wav_header.h"

namespace platform {

namespace {

// Frames the mixer fills at a time: about 23 ms, short enough that a pad's note follows the press.
constexpr int kChunkFrames = 1024;
// Nor is a clip longer than this once decoded (about 100 MiB in the mixer's format).
constexpr uint64_t kMaxClipMinutes = 10;
constexpr uint64_t kMaxClipFrames = kMaxClipMinutes * 60 * kMixRate;
// The lowest rate of a WAV file: telephone sound is 8000 frames a second.
constexpr uint32_t kMinWavRate = 1000;

bool sessionOpen = false;

std::string TooBig() {
    return "the file is bigger than " + std::to_string(kMaxClipFileBytes >> 20) + " MiB";
}

std::string TooLong() {
    return "it plays longer than the " + std::to_string(kMaxClipMinutes) + " minutes a sound may";
}

}  // namespace

std::unique_ptr<MixerSession> MixerSession::Open(AudioOutput output, std::string& error) {
    if (sessionOpen) {
        error = "the sound mixer is in use already";
        return nullptr;
    }
    if (output == AudioOutput::Silent) {
        // Overrides SDL_AUDIODRIVER too: decoding must never sound, nor fail for want of a sound card.
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    }
    const int initialised = SDL_InitSubSystem(SDL_INIT_AUDIO);
    if (output == AudioOutput::Silent) {
        SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    }
    if (initialised != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    Mix_Init(MIX_INIT_OGG);
    // No format changes allowed: SDL converts to the output's own, and every clip stays in one format.
    if (Mix_OpenAudioDevice(kMixRate, AUDIO_S16SYS, kMixChannels, kChunkFrames, nullptr, 0) != 0) {
        error = std::string("the sound output does not open: ") + Mix_GetError();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    sessionOpen = true;
    return std::unique_ptr<MixerSession>(new MixerSession());
}

MixerSession::~MixerSession() {
    Mix_HaltChannel(-1);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    sessionOpen = false;
}

std::unique_ptr<ClipSamples> MixerSession::DecodeBytes(const uint8_t* bytes, size_t size,
                                                       std::string& error) const {
    if (size == 0) {
        error = "the file is empty";
        return nullptr;
    }
    if (size > kMaxClipFileBytes) {
        error = TooBig();
        return nullptr;
    }
    // A WAV file is judged by its headers before the decoder allocates what they claim. A chunk that claims
    // more than the file holds is read as holding what it does, as a cut-short recording plays.
    std::vector<uint8_t> mended;
    WavHeader wav;
    const bool isWav = ReadWavHeader(bytes, size, wav);
    // Only the two formats a game's sounds come in: the mixer would also read others, each with headers
    // of its own that could claim gigabytes.
    if (!isWav && (size < 4 || std::memcmp(bytes, "OggS", 4) != 0)) {
        error = "it cannot be decoded as WAV or OGG: it starts as neither";
        return nullptr;
    }
    if (isWav) {
        // Converting from a rate this low costs many times the memory of what it gives.
        if (wav.rate != 0 && wav.rate < kMinWavRate) {
            error = "it gives " + std::to_string(wav.rate) + " frames a second, fewer than the " +
                    std::to_string(kMinWavRate) + " a sound needs";
            return nullptr;
        }
        if (wav.FramesAt(kMixRate) > kMaxClipFrames) {
            error = TooLong();
            return nullptr;
        }
        if (wav.overlongAt != 0) {
            mended.assign(bytes, bytes + size);
            for (size_t index = 0; index < 4; ++index) {
                mended[wav.overlongAt + index] = static_cast<uint8_t>(wav.heldLength >> (8 * index));
            }
            bytes = mended.data();
        }
    }
    SDL_RWops* source = SDL_RWFromConstMem(bytes, static_cast<int>(size));
    if (source == nullptr) {
        error = SDL_GetError();
        return nullptr;
    }
    // Closed here, not by the mixer: it leaves the source open on some refusals.
    Mix_Chunk* chunk = Mix_LoadWAV_RW(source, 0);
    SDL_RWclose(source);
    if (chunk == nullptr) {
        error = std::string("it cannot be decoded as WAV or OGG: ") + Mix_GetError();
        return nullptr;
    }
    // Whole frames only: a part frame at the end would shift every channel of what plays after it.
    constexpr size_t kFrameBytes = kMixChannels * sizeof(MixSample);
    const size_t frames = chunk->abuf == nullptr ? 0 : chunk->alen / kFrameBytes;
    if (frames == 0 || frames > kMaxClipFrames) {
        Mix_FreeChunk(chunk);
        error = frames == 0 ? "it holds no sound" : TooLong();  // the length of an OGG only its decode tells
        return nullptr;
    }
    std::vector<MixSample> samples(frames * kMixChannels);
    std::memcpy(samples.data(), chunk->abuf, frames * kFrameBytes);
    Mix_FreeChunk(chunk);
    return std::make_unique<ClipSamples>(std::move(samples));
}

}  // namespace platform
