#pragma once

#include "platform/scripts/script.h"

// A placeholder script of the feeding scenes: no settings, and first-frame and frame hooks that do nothing.
class DraggableFoodUI final : public platform::Script {
    PIMO_COMPONENT(DraggableFoodUI)
    static void Declare(platform::Declaration<DraggableFoodUI>&) {}

protected:
    void OnFirstFrame() override {}
};
