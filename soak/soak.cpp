// pimo_soak: plays every scene of a game for a long game time under random input (taps, drags, keys,
// named buttons, touches, at random frames and places, from a seed) and checks that nothing breaks, that
// two runs of the same seed write the same transcript byte for byte, and that the heap in use at the end of
// a long run is no larger than at the end of a run a quarter as long, within a small allowance for the
// records that fill up to their bounds. A crash or sanitizer report ends the program itself.
// Usage: pimo_soak GAME MINUTES [SEED]   (MINUTES of game time for each scene's long run, at 60 frames/s)

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define PIMO_SOAK_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define PIMO_SOAK_ASAN 1
#endif
#ifdef PIMO_SOAK_ASAN
// The sanitizer runtime's count of bytes the program holds (its header is not always installed with GCC).
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#else
#include <malloc.h>
#endif

#include "app/commands.h"
#include "app/temporary_folder.h"

namespace {

constexpr double kFrameSeconds = 1.0 / 60.0;

size_t HeapInUse() {
#ifdef PIMO_SOAK_ASAN
    return __sanitizer_get_current_allocated_bytes();
#else
    return mallinfo2().uordblks;
#endif
}

// Takes the transcript without keeping it: a hash and a length to compare runs by, the heap in use when
// the last line (the end of the run, before the runtime goes) was written, and the last line itself.
class TranscriptDigest : public std::streambuf {
public:
    uint64_t Hash() const { return hash_; }
    uint64_t Bytes() const { return bytes_; }
    size_t HeapAtLastLine() const { return heapAtLastLine_; }
    const std::string& LastLine() const { return lastLine_; }

protected:
    int_type overflow(int_type character) override {
        if (character != traits_type::eof()) {
            Take(static_cast<char>(character));
        }
        return character;
    }
    std::streamsize xsputn(const char* text, std::streamsize count) override {
        for (std::streamsize index = 0; index < count; ++index) {
            Take(text[index]);
        }
        return count;
    }

private:
    void Take(char character) {
        hash_ = (hash_ ^ static_cast<unsigned char>(character)) * 0x100000001b3ULL;  // FNV-1a
        ++bytes_;
        if (character == '\n') {
            lastLine_.swap(line_);
            line_.clear();
            heapAtLastLine_ = HeapInUse();
        } else if (line_.size() < 512) {
            line_ += character;
        }
    }

    uint64_t hash_ = 0xcbf29ce484222325ULL;
    uint64_t bytes_ = 0;
    size_t heapAtLastLine_ = 0;
    std::string line_;
    std::string lastLine_;
};

std::string Point(std::mt19937_64& random) {
    std::uniform_real_distribution<double> x(0.0, 1080.0);
    std::uniform_real_distribution<double> y(0.0, 1920.0);
    char text[64];
    std::snprintf(text, sizeof text, "[%.1f, %.1f]", x(random), y(random));
    return text;
}

// A replay of random gestures, one after another with random pauses, up to `frames`.
std::string RandomReplay(uint64_t seed, uint64_t frames) {
    static const char* const keys[] = {"Space",     "Return", "Escape", "LeftArrow", "RightArrow", "UpArrow",
                                       "DownArrow", "A",      "D",      "S",         "W",          "Alpha1"};
    std::mt19937_64 random(seed);
    std::uniform_int_distribution<uint64_t> pause(1, 45);
    std::uniform_int_distribution<int> gesture(0, 99);
    std::uniform_int_distribution<int> steps(2, 12);
    std::string text = "{\"input\": [\n";
    bool first = true;
    const auto add = [&](uint64_t frame, const std::string& entry) {
        text += (first ? "  {\"frame\": " : ",\n  {\"frame\": ") + std::to_string(frame) + ", " + entry + "}";
        first = false;
    };
    for (uint64_t frame = pause(random); frame < frames; frame += pause(random)) {
        const int kind = gesture(random);
        if (kind < 30) {
            add(frame, "\"tap\": " + Point(random));
        } else if (kind < 50) {
            add(frame, "\"press\": " + Point(random));
            for (int step = steps(random); step > 0; --step) {
                add(++frame, "\"move\": " + Point(random));
            }
            add(++frame, "\"release\": " + Point(random));
        } else if (kind < 62) {
            add(frame, std::string("\"key\": \"") + keys[random() % std::size(keys)] + "\"");
        } else if (kind < 70) {
            add(frame, random() % 2 ? "\"button\": \"Submit\"" : "\"button\": \"Cancel\"");
        } else {
            const std::string finger = ", \"finger\": " + std::to_string(random() % 2);
            add(frame,
                "\"touch\": {\"position\": " + Point(random) + ", \"phase\": \"Began\"" + finger + "}");
            for (int step = steps(random); step > 0; --step) {
                add(++frame,
                    "\"touch\": {\"position\": " + Point(random) + ", \"phase\": \"Moved\"" + finger + "}");
            }
            add(++frame,
                "\"touch\": {\"position\": " + Point(random) + ", \"phase\": \"Ended\"" + finger + "}");
        }
    }
    return text + "\n]}\n";
}

struct Run {
    int result = 0;
    uint64_t hash = 0;
    uint64_t bytes = 0;
    size_t heap = 0;
    std::string lastLine;
    std::string problems;
};

Run Play(const std::filesystem::path& game, const std::string& scene, const std::filesystem::path& replay,
         uint64_t frames, uint64_t seed) {
    pimo::RunOptions options;
    options.gameFile = game;
    options.scene = scene;
    options.replayFile = replay;
    options.frames = frames;
    options.frameSeconds = kFrameSeconds;
    options.seed = seed;
    TranscriptDigest digest;
    std::ostream out(&digest);
    std::ostringstream problems;
    Run run;
    run.result = pimo::RunGame(options, out, problems);
    run.hash = digest.Hash();
    run.bytes = digest.Bytes();
    run.heap = digest.HeapAtLastLine();
    run.lastLine = digest.LastLine();
    run.problems = problems.str();
    return run;
}

std::vector<std::string> SceneNames(const std::filesystem::path& game) {
    // The game file's scene names, in its own order, read the way the runner's problems would name them.
    std::ifstream stream(game);
    const std::string text((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
    std::vector<std::string> names;
    const std::string key = "\"name\": \"";
    for (size_t at = text.find(key); at != std::string::npos; at = text.find(key, at + 1)) {
        const size_t begin = at + key.size();
        names.push_back(text.substr(begin, text.find('"', begin) - begin));
    }
    return names;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: pimo_soak GAME MINUTES [SEED]\n");
        return 2;
    }
    const std::filesystem::path game = argv[1];
    const double minutes = std::atof(argv[2]);
    const uint64_t seed = argc > 3 ? std::strtoull(argv[3], nullptr, 10) : 24301;
    const auto longFrames = static_cast<uint64_t>(std::max(1.0, minutes * 60.0 / kFrameSeconds));
    const uint64_t shortFrames = std::max<uint64_t>(1, longFrames / 4);
    // Room for the records that fill up to their bounds between the two ends (the log's lines the most,
    // up to about a megabyte), on top of a tenth. A slower leak shows in a longer soak.
    constexpr size_t kAllowance = 3u << 19;

    pimo::TemporaryFolder folder;
    int failures = 0;
    const std::vector<std::string> scenes = SceneNames(game);
    for (size_t index = 0; index < scenes.size(); ++index) {
        const std::string& scene = scenes[index];
        const uint64_t sceneSeed = seed * 1000003 + index;
        const std::filesystem::path replay = folder.Path() / (scene + ".json");
        std::ofstream(replay) << RandomReplay(sceneSeed, longFrames);

        const Run first = Play(game, scene, replay, shortFrames, sceneSeed);
        const Run again = Play(game, scene, replay, shortFrames, sceneSeed);
        const Run whole = Play(game, scene, replay, longFrames, sceneSeed);
        std::printf(
            "%-20s %8.1f min: transcript %llu bytes; heap in use at the end %zu KiB after %.1f min, "
            "%zu KiB after %.1f min\n",
            scene.c_str(), minutes, static_cast<unsigned long long>(whole.bytes), first.heap / 1024,
            static_cast<double>(shortFrames) * kFrameSeconds / 60.0, whole.heap / 1024,
            static_cast<double>(longFrames) * kFrameSeconds / 60.0);
        std::printf("%-20s last line: %s\n", "", whole.lastLine.c_str());
        const auto fail = [&](const std::string& what) {
            std::printf("soak: %s: %s\n", scene.c_str(), what.c_str());
            ++failures;
        };
        for (const Run* run : {&first, &again, &whole}) {
            if (run->result != 0 || !run->problems.empty()) {
                fail("the run failed (" + std::to_string(run->result) + "): " + run->problems);
            }
        }
        if (first.hash != again.hash || first.bytes != again.bytes) {
            fail("two runs of the same seed wrote different transcripts");
        }
        // A scene that quit early played no long run to compare.
        const bool playedLong =
            whole.lastLine.find("end of the run") != std::string::npos && whole.bytes > first.bytes;
        if (playedLong && whole.heap > first.heap + first.heap / 10 + kAllowance) {
            fail("the heap grew from " + std::to_string(first.heap) + " to " + std::to_string(whole.heap) +
                 " bytes between a run and one four times as long");
        }
    }
    if (scenes.empty()) {
        std::printf("soak: no scenes in %s\n", game.c_str());
        return 1;
    }
    std::printf("soak: %zu scenes, %s\n", scenes.size(), failures == 0 ? "no failure" : "FAILED");
    return failures == 0 ? 0 : 1;
}
