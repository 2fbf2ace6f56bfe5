#pragma once

#include "platform/scripts/script.h"

// A button target that asks the application to quit; where the platform ignores quitting, nothing
// happens.
class Exit_script final : public platform::Script {
    PIMO_COMPONENT(Exit_script)
    static void Declare(platform::Declaration<Exit_script>& declaration);

    void ExitGame();
};
