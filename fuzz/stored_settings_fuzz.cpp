// The stored-settings reader: whatever file it finds, it starts without a fault, and what it then saves
// reads back as the same values: saving what was read back gives the very same bytes.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "fuzz/fuzz_support.h"
#include "platform/settings/stored_settings.h"
#include "platform/text/log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace pimo::fuzz;
    const std::filesystem::path folder = ScratchFolder() / "settings";
    std::error_code error;
    std::filesystem::remove_all(folder, error);
    std::filesystem::create_directories(folder);
    const std::filesystem::path file = folder / "settings.json";
    WriteFile(file, std::string_view(reinterpret_cast<const char*>(data), size));

    constexpr std::string_view probe = "fuzz probe";
    platform::Log log;
    {
        platform::StoredSettings settings(file, &log);
        for (const platform::LogLine& line : log.Lines()) {
            RequirePrintable(line.text, "warnings are printable text");
        }
        log.ClearLines();
        settings.SetInt(probe, 1);
        if (!log.Lines().empty()) {
            // Refused (past the size limit once written out); the file must still be one that reads.
            platform::Log again;
            platform::StoredSettings(file, &again);
            Require(again.Lines().empty(), "a refused save leaves a file that reads clean");
            return 0;
        }
    }
    const std::string saved = ReadFile(file);
    platform::Log readBack;
    platform::StoredSettings settings(file, &readBack);
    Require(readBack.Lines().empty(), "a saved store reads back without a warning");
    Require(settings.GetInt(probe) == 1, "the saved value reads back");
    settings.SetInt(probe, 2);
    settings.SetInt(probe, 1);
    Require(readBack.Lines().empty(), "a saved store saves again");
    Require(ReadFile(file) == saved, "what was read back saves as the same bytes");
    return 0;
}
