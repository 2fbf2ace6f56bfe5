/*
 * Sends the audio device's output to a file through SDL's disk driver and measures what was
 * written. The constructor points SDL at a file in the object's own folder, so it must run before
 * Open; Samples and Recording then read that file back. The free functions take times in seconds
 * and search the samples for sound, loudness or one frequency.
 */
#include "tests/sdl_audio/disk_output.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <numbers>

namespace platform::testing {

namespace {

// Clamps to 0 and the sample count, so ranges built from two results stay inside the vector.
// Negative times become 0 before the cast, which is undefined for them.
size_t Index(const std::vector<float>& samples, double seconds) {
    return std::min(samples.size(), static_cast<size_t>(std::max(0.0, seconds * kRate)));
}

std::filesystem::path OutputFile(const std::filesystem::path& folder) {
    return folder / "output.raw";
}

}  // namespace

DiskOutput::DiskOutput() {
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", OutputFile(folder_.Path()).c_str(), 1);
}

std::unique_ptr<SdlAudioDevice> DiskOutput::Open() {
    // The callback captures this, so the DiskOutput must outlive anything that may still call it.
    return SdlAudioDevice::Open(AudioOutput::Speakers,
                                [this](std::string_view warning) { warnings_.emplace_back(warning); });
}

std::vector<float> DiskOutput::Samples() const {
    std::ifstream in(OutputFile(folder_.Path()), std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<float> left;
    left.reserve(bytes.size() / 4);
    // Takes the first 16-bit value of each 4-byte frame and drops an incomplete last one: 10 bytes
    // give two samples. A file that cannot be opened gives none.
    for (size_t at = 0; at + 4 <= bytes.size(); at += 4) {
        const auto low = static_cast<uint8_t>(bytes[at]);
        const auto high = static_cast<uint8_t>(bytes[at + 1]);
        // Low byte first: 0x00, 0x40 is 16384, which becomes 0.5.
        left.push_back(static_cast<float>(static_cast<int16_t>(low | (high << 8))) / 32768.0f);
    }
    return left;
}

PcmRecording DiskOutput::Recording() const {
    return PcmRecording::Read(OutputFile(folder_.Path()));
}

std::optional<Sounding> FindSound(const std::vector<float>& samples, double from, double to,
                                  float threshold) {
    const size_t begin = Index(samples, from);
    const size_t end = Index(samples, to);
    std::optional<Sounding> found;
    for (size_t index = begin; index < end; ++index) {
        if (std::abs(samples[index]) > threshold) {
            const double at = static_cast<double>(index) / kRate;
            // Keeps the first start and moves the end along, so quiet gaps between loud samples
            // are bridged.
            found = Sounding{found ? found->start : at, at};
        }
    }
    return found;
}

float Peak(const std::vector<float>& samples, double from, double to) {
    float peak = 0.0f;
    for (size_t index = Index(samples, from); index < Index(samples, to); ++index) {
        peak = std::max(peak, std::abs(samples[index]));
    }
    return peak;
}

// Goertzel's filter over a Hann window: one frequency's strength without a whole transform.
double ToneAmplitude(const std::vector<float>& samples, double at, double seconds, double frequency) {
    const size_t begin = Index(samples, at);
    const size_t count = Index(samples, at + seconds) - begin;
    // One sample would make the window divide by count - 1 = 0.
    if (count < 2) {
        return 0.0;
    }
    const double coefficient = 2.0 * std::cos(2.0 * std::numbers::pi * frequency / kRate);
    double previous = 0.0;
    double beforePrevious = 0.0;
    double windowSum = 0.0;
    for (size_t index = 0; index < count; ++index) {
        const double window =
            0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * static_cast<double>(index) / (count - 1));
        const double value = samples[begin + index] * window + coefficient * previous - beforePrevious;
        beforePrevious = previous;
        previous = value;
        windowSum += window;
    }
    const double power =
        previous * previous + beforePrevious * beforePrevious - coefficient * previous * beforePrevious;
    // A steady tone of amplitude A yields about A * windowSum / 2, so this scaling gives back A.
    // Rounding can push the power just below zero, hence the max.
    return 2.0 * std::sqrt(std::max(power, 0.0)) / windowSum;
}

}  // namespace platform::testing
