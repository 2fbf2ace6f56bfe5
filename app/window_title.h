#pragma once

#include <string>

#include "platform/scene_files/game_file.h"

namespace pimo {

// The window's title (the page's, in a browser) while a scene plays: the game's name and the scene's title,
// "Pimo - Mining"; the game's name alone when that is the scene's title already (the start menu).
inline std::string WindowTitle(const platform::GameScene& scene) {
    const std::string game = "Pimo";
    const std::string& shown = scene.ShownTitle();
    return shown == game ? game : game + " - " + shown;
}

}  // namespace pimo
