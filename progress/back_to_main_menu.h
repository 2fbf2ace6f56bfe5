#pragma once

#include <string>

#include "platform/scripts/script.h"

// A button target that loads a named scene in place of the current one.
class BackToMainMenu final : public platform::Script {
    PIMO_COMPONENT(BackToMainMenu)
    static void Declare(platform::Declaration<BackToMainMenu>& declaration);

    std::string sceneName;

    // A name that is not one of the game's scenes loads nothing (the platform warns).
    void OnButtonClick();
};
