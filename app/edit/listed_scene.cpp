/*
 * Looks one scene up in the game file's list, asking as little of the file as it can. Entries
 * without a text name and file are passed over, and the first match decides the result.
 */
#include "app/edit/listed_scene.h"

#include <nlohmann/json.hpp>

#include "platform/files/whole_file.h"
#include "platform/scene_files/json_document.h"

namespace pimo {

std::optional<ListedScene> FindListedScene(const std::filesystem::path& gameFile, const std::string& name) {
    std::string text;
    std::string why;
    if (platform::ReadWholeFile(gameFile, platform::kMaxJsonFileBytes, text, why) !=
        platform::ReadOutcome::Read) {
        return std::nullopt;
    }
    // With exceptions off, a text that does not parse gives a discarded value, which fails the
    // object check below.
    const nlohmann::json game = nlohmann::json::parse(text, nullptr, false);
    if (!game.is_object() || !game.contains("scenes") || !game["scenes"].is_array()) {
        return std::nullopt;
    }
    for (const nlohmann::json& scene : game["scenes"]) {
        if (!scene.is_object() || !scene.contains("name") || !scene["name"].is_string() ||
            !scene.contains("file") || !scene["file"].is_string()) {
            continue;
        }
        // An entry without an index yields null, which does not equal 0, so it is not taken for
        // the first scene.
        const bool wanted = name.empty() ? scene.value("index", nlohmann::json()) == 0
                                         : scene["name"].get<std::string>() == name;
        if (!wanted) {
            continue;
        }
        const std::filesystem::path file(scene["file"].get<std::string>());
        for (const std::filesystem::path& step : file) {
            // Any step up is refused, even in "a/../b.json", which would stay inside the folder.
            if (step == "..") {
                return std::nullopt;
            }
        }
        if (file.empty() || file.is_absolute()) {
            return std::nullopt;
        }
        return ListedScene{scene["name"].get<std::string>(), gameFile.parent_path() / file};
    }
    return std::nullopt;
}

}  // namespace pimo
