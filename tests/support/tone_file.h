#pragma once

#include <filesystem>

namespace platform::testing {

// Writes a WAV file of one sine tone: 16-bit mono at 44.1 kHz, `amplitude` of full scale, exactly
// round(seconds * 44100) frames, with no fade, so that its start and end show sharply in what is mixed.
void WriteToneFile(const std::filesystem::path& path, double seconds, double frequency,
                   double amplitude = 0.5);

}  // namespace platform::testing
