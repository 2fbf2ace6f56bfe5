#pragma once

#include "platform/scripts/script.h"

// A placeholder script of the feeding scenes: no settings, and first-frame and frame hooks that do nothing.
class Foodtest01 final : public platform::Script {
    PIMO_COMPONENT(Foodtest01)
    static void Declare(platform::Declaration<Foodtest01>&) {}

protected:
    void OnFirstFrame() override {}
};
