// Saving the stored settings (temporary file, fsync, rename, fsync of the folder) against writing the same
// bytes over the file in place with one fsync; and, to show where the floor of a safe save lies, against
// the same four steps made bare, with the bytes already serialised.

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "bench/suite.h"
#include "platform/settings/stored_settings.h"

namespace {

std::filesystem::path Folder() {
    std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("pimo-bench-settings-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    return folder;
}

// A store of a game's usual size: a few dozen levels and volumes.
void Fill(platform::StoredSettings& settings) {
    for (int i = 0; i < 40; ++i) {
        settings.SetInt("level" + std::to_string(i) + "Stars", i % 4);
    }
    settings.SetFloat("musicVolume", 0.8f);
    settings.SetFloat("effectsVolume", 0.6f);
}

// The bytes the store writes for the usual settings, as it left them in the file.
std::string SavedBytes(const std::filesystem::path& file) {
    {
        platform::StoredSettings settings(file);
        Fill(settings);
    }
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void InPlace(benchmark::State& state) {
    const std::filesystem::path folder = Folder();
    const std::filesystem::path file = folder / "settings.json";
    const std::string bytes = SavedBytes(file);
    for (auto _ : state) {
        const int descriptor = ::open(file.c_str(), O_WRONLY);
        if (descriptor < 0 || ::pwrite(descriptor, bytes.data(), bytes.size(), 0) < 0 ||
            ::fsync(descriptor) != 0) {
            state.SkipWithError("cannot write the file");
        }
        if (descriptor >= 0) {
            ::close(descriptor);
        }
    }
    std::filesystem::remove_all(folder);
}

// The system calls of a safe save and nothing else: what any save that survives a power cut pays here.
void BareSafeSteps(benchmark::State& state) {
    const std::filesystem::path folder = Folder();
    const std::filesystem::path file = folder / "settings.json";
    const std::filesystem::path temporary = folder / "settings.json.tmp";
    const std::string bytes = SavedBytes(file);
    for (auto _ : state) {
        const int descriptor = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        const bool written = descriptor >= 0 && ::write(descriptor, bytes.data(), bytes.size()) >= 0 &&
                             ::fsync(descriptor) == 0;
        if (descriptor >= 0) {
            ::close(descriptor);
        }
        const int folderDescriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (!written || ::rename(temporary.c_str(), file.c_str()) != 0 || folderDescriptor < 0 ||
            ::fsync(folderDescriptor) != 0) {
            state.SkipWithError("cannot save the file");
        }
        if (folderDescriptor >= 0) {
            ::close(folderDescriptor);
        }
    }
    std::filesystem::remove_all(folder);
}

void Save(benchmark::State& state) {
    const std::filesystem::path folder = Folder();
    {
        platform::StoredSettings settings(folder / "settings.json");
        Fill(settings);
        int32_t value = 0;
        for (auto _ : state) {
            // A value of the same width each time, so the bytes written stay the same size.
            settings.SetInt("level0Stars", value);
            value = (value + 1) % 4;
        }
    }
    std::filesystem::remove_all(folder);
}

const bool added = (bench::Add({"settings save", "<= 2x", 2.0, InPlace, Save}),
                    bench::Add({"settings save, bare safe steps", "", 0.0, BareSafeSteps, Save}), true);

}  // namespace
