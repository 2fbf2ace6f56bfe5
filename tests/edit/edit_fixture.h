#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/edit/scene_document.h"

namespace pimo::testing {

// The project's own folder, for the demo games.
std::filesystem::path SourceDir();

// A private folder under the temporary folder, removed with what it holds.
class ScratchFolder {
public:
    explicit ScratchFolder(const std::string& name);
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

std::string ReadBytes(const std::filesystem::path& file);
void WriteBytes(const std::filesystem::path& file, const std::string& text);
// The lines of `before` that `after` changed, as "-old" and "+new", when both have the same number of
// lines; every line of both otherwise.
std::vector<std::string> ChangedLines(const std::string& before, const std::string& after);
// A demo scene file copied into the folder and opened there, so that a save never touches the demo's.
std::optional<SceneDocument> OpenDemoCopy(const ScratchFolder& folder, const std::string& scene);

}  // namespace pimo::testing
