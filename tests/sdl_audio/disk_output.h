#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/temporary_folder.h"
#include "platform/devices/sdl_audio/sdl_audio_device.h"
#include "tests/support/pcm_measures.h"

namespace platform::testing {

// SDL's disk driver writes what the mixer produces to a file, at the pace it would be heard. A DiskOutput
// points the devices it opens at a fresh file, and reads the samples back once the device has closed.
class DiskOutput {
public:
    DiskOutput();

    // Warnings go to Warnings().
    std::unique_ptr<SdlAudioDevice> Open();
    const std::vector<std::string>& Warnings() const { return warnings_; }

    // The left channel of all that was written since the device opened, -1 to 1, one value a frame.
    std::vector<float> Samples() const;
    // Both channels of the same, as 16-bit samples, for peaks, clipping and loudness over time.
    PcmRecording Recording() const;
    const std::filesystem::path& Folder() const { return folder_.Path(); }

private:
    pimo::TemporaryFolder folder_;
    std::vector<std::string> warnings_;
};

inline constexpr double kRate = 44100.0;

// From the first to the last sample louder than `threshold` between the two times (seconds from the
// device's opening); none when all is quieter.
struct Sounding {
    double start;
    double end;
    friend bool operator==(const Sounding&, const Sounding&) = default;
};
std::optional<Sounding> FindSound(const std::vector<float>& samples, double from, double to,
                                  float threshold = 0.002f);
// The loudest sample between the two times.
float Peak(const std::vector<float>& samples, double from, double to);
// How strong a sine of `frequency` is in the window from `at` for `seconds` (its amplitude, 0 to 1).
double ToneAmplitude(const std::vector<float>& samples, double at, double seconds, double frequency);

}  // namespace platform::testing
