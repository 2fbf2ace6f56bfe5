#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace pimo {

struct ListedScene {
    std::string name;
    std::filesystem::path file;
};

// The scene of that name (empty: the one of index 0) as the game file lists it, read without checking
// anything else: how the editor still finds a scene's file to show read-only when the game does not
// read. Nothing when the game file is not JSON, lists no such scene, or gives a file outside its folder.
std::optional<ListedScene> FindListedScene(const std::filesystem::path& gameFile, const std::string& name);

}  // namespace pimo
