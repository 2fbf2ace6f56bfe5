/*
 * Reads raw 16-bit stereo output into memory and measures how loud it is over stretches of time.
 * Index turns seconds into a position in the interleaved samples, and the peak, count and RMS
 * measures use it for both ends of their range. RmsPerWindow and FirstSoundAfter are built on Rms
 * in turn, so a change to Index shifts every measure.
 */
#include "tests/support/pcm_measures.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>

namespace platform::testing {

PcmRecording PcmRecording::Read(const std::filesystem::path& rawFile) {
    std::ifstream in(rawFile, std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<int16_t> samples;
    samples.reserve(bytes.size() / 2);
    // An odd byte at the end is left out.
    for (size_t at = 0; at + 2 <= bytes.size(); at += 2) {
        const auto low = static_cast<uint8_t>(bytes[at]);
        const auto high = static_cast<uint8_t>(bytes[at + 1]);
        // Low byte first; the cast restores the sign, so FF FF reads as -1.
        samples.push_back(static_cast<int16_t>(low | (high << 8)));
    }
    return PcmRecording(std::move(samples));
}

size_t PcmRecording::Index(double seconds) const {
    // Negative times count as 0, and the cap below keeps a huge time within what the cast and the
    // multiplication can hold. 0.5 s is frame 22050, index 44100.
    const double frame = std::floor(std::max(0.0, seconds) * kRate);
    return std::min(samples_.size(), static_cast<size_t>(std::min(frame, 1e15)) * kChannels);
}

int PcmRecording::Peak(double from, double to) const {
    int peak = 0;
    for (size_t index = Index(from); index < Index(to); ++index) {
        // Widened to int first, since 32768, the magnitude of the lowest sample, does not fit 16
        // bits.
        peak = std::max(peak, std::abs(static_cast<int>(samples_[index])));
    }
    return peak;
}

size_t PcmRecording::CountAtLeast(int level, double from, double to) const {
    size_t count = 0;
    for (size_t index = Index(from); index < Index(to); ++index) {
        count += std::abs(static_cast<int>(samples_[index])) >= level ? 1 : 0;
    }
    return count;
}

double PcmRecording::Rms(double at, double seconds) const {
    const size_t begin = Index(at);
    const size_t end = Index(at + seconds);
    // An empty range would otherwise divide by zero below.
    if (end <= begin) {
        return 0.0;
    }
    double sum = 0.0;
    for (size_t index = begin; index < end; ++index) {
        const double value = samples_[index] / 32768.0;
        sum += value * value;
    }
    return std::sqrt(sum / static_cast<double>(end - begin));
}

std::vector<double> PcmRecording::RmsPerWindow(double seconds) const {
    std::vector<double> windows;
    // At least one frame, or the loop would never advance. A partial window at the end is left
    // out.
    const auto frames = static_cast<size_t>(std::max(1.0, std::round(seconds * kRate)));
    for (size_t frame = 0; frame + frames <= Frames(); frame += frames) {
        windows.push_back(Rms(static_cast<double>(frame) / kRate, seconds));
    }
    return windows;
}

std::optional<double> PcmRecording::FirstSoundAfter(double at, double above, double until) const {
    constexpr double kWindow = 0.01;
    // The small tolerance keeps rounding in the repeated additions from losing a last window that
    // ends exactly at the limit.
    for (double start = std::max(0.0, at); start + kWindow <= std::min(until, Seconds()) + 1e-9;
         start += kWindow) {
        if (Rms(start, kWindow) > above) {
            return start;
        }
    }
    return std::nullopt;
}

}  // namespace platform::testing
