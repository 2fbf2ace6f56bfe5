#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

namespace platform::testing {

// What the game's mixer handed to SDL's disk driver, read back: 44.1 kHz, signed 16-bit, stereo,
// interleaved. Times are seconds from the file's start; a range past the end stops at the end.
class PcmRecording {
public:
    static constexpr int kRate = 44100;
    static constexpr int kChannels = 2;
    static constexpr int kFullScale = 32767;
    static constexpr int kMinusOneDbfs = 29204;  // 10^(-1/20) of full scale

    // A missing or unreadable file is an empty recording.
    static PcmRecording Read(const std::filesystem::path& rawFile);
    explicit PcmRecording(std::vector<int16_t> interleaved) : samples_(std::move(interleaved)) {}

    double Seconds() const { return static_cast<double>(Frames()) / kRate; }
    size_t Frames() const { return samples_.size() / kChannels; }
    const std::vector<int16_t>& Interleaved() const { return samples_; }

    // The largest |sample| over both channels, in 16-bit units.
    int Peak(double from = 0.0, double to = 1e9) const;
    // How many samples (either channel) have |sample| >= level; CountAtLeast(kFullScale) counts clipping.
    size_t CountAtLeast(int level, double from = 0.0, double to = 1e9) const;
    // The RMS of both channels, 0 to 1 of full scale, over the window from `at` for `seconds`.
    double Rms(double at, double seconds = 0.01) const;
    // One RMS a window of `seconds` (10 ms by default), back to back from the start.
    std::vector<double> RmsPerWindow(double seconds = 0.01) const;
    // The start of the first 10 ms window beginning at or after `at` whose RMS passes `above` (0 to 1 of
    // full scale); none before `until`. Above a background (music), pass its RMS with a margin.
    std::optional<double> FirstSoundAfter(double at, double above = 0.003, double until = 1e9) const;

private:
    size_t Index(double seconds) const;  // a sample index at a frame's start, within the recording

    std::vector<int16_t> samples_;
};

}  // namespace platform::testing
