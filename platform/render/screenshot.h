#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace platform {

// The pixels of the frame just drawn, read from the back buffer before it is shown: RGB rows from the top.
struct FramePixels {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint8_t> rgb;

    // Pixel (x, y) from the top-left corner; black outside.
    void At(int32_t x, int32_t y, uint8_t out[3]) const;
};

class GpuDevice;

FramePixels ReadFramePixels(GpuDevice& device, int32_t width, int32_t height);
// From the current GL context's drawable.
FramePixels ReadFramePixels(int32_t width, int32_t height);
// Writes a PNG; false with the reason in `error` when the file cannot be written.
bool SavePng(const FramePixels& pixels, const std::filesystem::path& file, std::string& error);

}  // namespace platform
