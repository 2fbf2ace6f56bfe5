/*
 * Gives the edit tests their files: temporary folders, whole-file reads and writes, a line by line
 * comparison, and opened copies of demo scenes, so that edits land in the copy.
 */
#include "tests/edit/edit_fixture.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace pimo::testing {

std::filesystem::path SourceDir() {
    const char* given = std::getenv("PIMO_SOURCE_DIR");
    return given != nullptr ? given : PIMO_SOURCE_FALLBACK;
}

// The process id keeps test processes that run at once apart. A second folder of the same name in
// one process gets the same path and empties the first.
ScratchFolder::ScratchFolder(const std::string& name)
    : path_(std::filesystem::temp_directory_path() / ("pimo-" + name + "-" + std::to_string(getpid()))) {
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
}

ScratchFolder::~ScratchFolder() {
    // The overload with an error code reports a failed removal without throwing; an exception
    // leaving a destructor would end the program.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

// A file that cannot be opened reads as an empty string.
std::string ReadBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteBytes(const std::filesystem::path& file, const std::string& text) {
    // The temporary stream is closed at the end of the statement, so the text can be read back at
    // once.
    std::ofstream(file, std::ios::binary) << text;
}

namespace {
// getline drops the line ends, so "a" and "a\n" both give one line and ChangedLines sees no
// difference.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}
}  // namespace

std::vector<std::string> ChangedLines(const std::string& before, const std::string& after) {
    const std::vector<std::string> old = Lines(before);
    const std::vector<std::string> now = Lines(after);
    std::vector<std::string> changed;
    if (old.size() != now.size()) {
        for (const std::string& line : old) {
            changed.push_back("-" + line);
        }
        for (const std::string& line : now) {
            changed.push_back("+" + line);
        }
        return changed;
    }
    for (size_t index = 0; index < old.size(); ++index) {
        if (old[index] != now[index]) {
            changed.push_back("-" + old[index]);
            changed.push_back("+" + now[index]);
        }
    }
    return changed;
}

std::optional<SceneDocument> OpenDemoCopy(const ScratchFolder& folder, const std::string& scene) {
    const std::filesystem::path copy = folder.Path() / scene;
    std::filesystem::copy_file(SourceDir() / "games/pimo/scenes" / scene, copy,
                               std::filesystem::copy_options::overwrite_existing);
    std::string problem;
    std::optional<SceneDocument> document = SceneDocument::Open(copy, problem);
    // ASSERT cannot be used in a function that returns a value, so the caller must expect an empty
    // optional after a failure.
    EXPECT_TRUE(document) << problem;
    return document;
}

}  // namespace pimo::testing
