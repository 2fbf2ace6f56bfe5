// The replay reader: any bytes give a replay in frame order or printable problems; an accepted replay
// drives a short run of the tour game, whose transcript stays printable.

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <string_view>

#include "app/commands.h"
#include "app/replay.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace pimo::fuzz;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    constexpr float frameSeconds = 1.0f / 60.0f;
    const pimo::ReplayResult result = pimo::ParseReplayText(std::string(bytes), "fuzzed.json", frameSeconds);
    Require(result.replay.has_value() == result.problems.empty(), "a replay, or else problems");
    RequireProblemsPrintable(result.problems);
    if (!result.replay) {
        return 0;
    }
    uint64_t lastFrame = 0;
    for (const pimo::ReplayInput& input : result.replay->inputs) {
        Require(input.frame >= lastFrame && input.frame >= 1, "input comes in frame order, from frame 1");
        lastFrame = input.frame;
    }
    const std::filesystem::path file = ScratchFolder() / "replay.json";
    WriteFile(file, bytes);
    pimo::RunOptions options;
    options.gameFile = SourceFolder() / "games/tour/game.json";
    options.replayFile = file;
    options.frameSeconds = frameSeconds;
    // To just past the last entry, but never a long run for one input.
    options.frames = std::min<uint64_t>(lastFrame + 2, 240);
    options.settingsFile = ScratchFolder() / "replay-settings.json";
    std::error_code error;
    std::filesystem::remove(options.settingsFile, error);
    std::ostringstream out;
    std::ostringstream problems;
    Require(pimo::RunGame(options, out, problems) == 0, "an accepted replay plays");
    RequirePrintable(out.str(), "the transcript is printable text");
    return 0;
}
